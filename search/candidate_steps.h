// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

// The pieces of a run that tell where something happens: the candidates
// whose percentage or progress differ from the one before, and the divisors.
// Between them a candidate costs a step and a look at the window's events.

#include <cstdint>
#include <string>
#include <vector>

namespace trelvane::detail {

// The percentage of candidate i, exactly as the run defines it: 2 * i,
// divided by n, times 100.
inline double percentOf(std::uint32_t i, std::int32_t n)
{
    return static_cast<double>(2 * static_cast<std::int64_t>(i)) / n * 100;
}

// The rounded percentage and progress of a stretch of candidates over which
// both stay the same, and the first candidate after it. A long run has only
// about a thousand stretches.
class ProgressDisplays {
public:
    ProgressDisplays(std::int32_t n, std::uint32_t last)
        : n(n)
        , last(last)
    {
    }

    // Takes the values of candidate i, the first of a new stretch.
    void startStretch(std::uint32_t i);

    const char *percentage() const { return percentageText.c_str(); }
    float progress() const { return progressValue; }
    // The first candidate after those that show the same values as the
    // current one.
    std::uint32_t nextChange() const { return changeAt; }

private:
    // Candidate i's percentage rounded to `decimals` places, in units of
    // the last place.
    double units(std::uint32_t i, int decimals) const;
    std::uint32_t firstChangeAfter(std::uint32_t i, int decimals) const;

    const std::int32_t n;
    const std::uint32_t last;
    std::uint32_t changeAt = 0;
    double shownWholePercent = -1;
    std::string percentageText;
    float progressValue = 0;
};

// The divisors of n from `first` up to `last`, in increasing order. Those up
// to the square root of n take a division each (some 31,600 at most); every
// one above it is n / k for a divisor k below it, so the rest take none.
std::vector<std::uint32_t> divisorsBetween(std::uint32_t n, std::uint32_t first, std::uint32_t last);

}  // namespace trelvane::detail
