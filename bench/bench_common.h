#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

// Runs `body` `times` times and returns the median wall time in nanoseconds.
template <typename Body>
double medianNanoseconds(int times, Body body)
{
    std::vector<double> samples;
    for (int k = 0; k < times; ++k) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const auto end = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::nano>(end - start).count());
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

inline void printFigure(const std::string &name, double value)
{
    std::printf("%s=%.3f\n", name.c_str(), value);
    std::fflush(stdout);
}
