// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

#include "divisor_search.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The number both benchmarks run on in Prime mode, and its candidates: 2
// up to half of it.
constexpr std::int32_t benchPrime = 99999989;
constexpr std::int32_t benchLastCandidate = benchPrime / 2;
constexpr double benchCandidates = benchLastCandidate - 1;

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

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
    return median(std::move(samples));
}

inline void printFigure(const std::string &name, double value)
{
    std::printf("%s=%.3f\n", name.c_str(), value);
    std::fflush(stdout);
}

// A window that shows nothing and has no event pending: what the search
// costs by itself. It looks at a flag at every candidate, as the real
// window's event gate does, so that no candidate can be left out.
class IdleWindow {
public:
    std::string readOutput() const { return output; }
    void writeOutput(std::string_view text) { output = text; }
    bool stopRequested() { return false; }
    bool eventsMayBePending() { return pending.load(std::memory_order_relaxed); }
    void processPendingEvents(const trelvane::RunDisplays &) {}
    std::string output;

private:
    std::atomic<bool> pending{false};
};

// The smallest divisor of n from 2 up to half of n, or 0: a 32-bit
// remainder per candidate and nothing else, four candidates a round so the
// divisions overlap and the loop costs one branch per round.
inline std::uint32_t smallestDivisor(std::uint32_t n)
{
    const std::uint32_t last = n / 2;
    std::uint32_t i = 2;
    for (; i + 3 <= last; i += 4) {
        if ((n % i == 0) | (n % (i + 1) == 0) | (n % (i + 2) == 0) | (n % (i + 3) == 0))
            break;
    }
    for (; i <= last; ++i)
        if (n % i == 0)
            return i;
    return 0;
}

// The median time of the division loop over the candidates of the prime
// `prime` (the benchmark's by default), in nanoseconds, or a negative value
// if it found a divisor.
inline double divisionNanoseconds(int times, std::uint32_t prime = benchPrime)
{
    // Read and written through volatiles, so the loop is neither folded nor
    // moved out of the timing.
    static volatile std::uint32_t number;
    static volatile std::uint32_t found;
    number = prime;
    found = 0;
    const double time = medianNanoseconds(times, [] { found = smallestDivisor(number); });
    return found == 0 ? time : -1;
}
