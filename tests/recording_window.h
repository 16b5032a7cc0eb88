#pragma once

#include "divisor_search.h"

#include <string>
#include <vector>

// A window that records what a run shows and writes, and can ask for a stop
// while a given candidate's events are processed.
class RecordingWindow {
public:
    struct Display {
        std::string percentage;
        float progress = -1;
        std::string position;
    };

    std::vector<Display> displays;   // one per candidate shown
    std::vector<std::string> calls;  // every operation in order, by name
    std::string output;
    bool stop = false;
    int stopDuringEvents = 0;        // 1-based candidate whose events set the stop flag; 0: never
    int eventsProcessed = 0;

    void showPercentage(const char *text)
    {
        calls.push_back("percentage");
        displays.push_back({std::string(text), -1, {}});
    }
    void showProgress(float value)
    {
        calls.push_back("progress");
        displays.back().progress = value;
    }
    void showPosition(const char *text)
    {
        calls.push_back("position");
        displays.back().position = text;
    }
    std::string readOutput()
    {
        calls.push_back("read");
        return output;
    }
    void writeOutput(std::string_view text)
    {
        calls.push_back("write");
        output = text;
    }
    bool stopRequested()
    {
        calls.push_back("stop?");
        return stop;
    }
    void processPendingEvents()
    {
        calls.push_back("events");
        if (++eventsProcessed == stopDuringEvents)
            stop = true;
    }
};
