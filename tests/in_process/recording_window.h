// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

#include "divisor_search.h"

#include <string>
#include <vector>

// A window that follows every candidate: it has events processed at each
// one, records the displays it finds there, and can ask for a stop while a
// given candidate's events are processed.
class RecordingWindow {
public:
    struct Display {
        std::string percentage;
        float progress = -1;
        std::string position;
    };

    std::vector<Display> displays;  // one per candidate whose events were processed
    std::vector<std::string> calls;  // every operation in order, by name
    std::string output;
    bool stop = false;
    int stopDuringEvents = 0;  // 1-based candidate whose events set the stop flag; 0: never
    int eventsProcessed = 0;

    std::string readOutput()
    {
        calls.emplace_back("read");
        return output;
    }
    void writeOutput(std::string_view text)
    {
        calls.emplace_back("write");
        output = text;
    }
    bool stopRequested()
    {
        calls.emplace_back("stop?");
        return stop;
    }
    bool eventsMayBePending()
    {
        calls.emplace_back("pending?");
        return true;
    }
    void processPendingEvents(const trelvane::RunDisplays &shown)
    {
        calls.emplace_back("events");
        displays.push_back({shown.percentage(), shown.progress(), shown.position()});
        if (++eventsProcessed == stopDuringEvents)
            stop = true;
    }
};
