// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "divisor_search.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace trelvane {

namespace {

double scaleOf(int decimals)
{
    double scale = 1;
    for (int k = 0; k < decimals; ++k)
        scale *= 10;
    return scale;
}

// `value` rounded to `decimals` places, to nearest with ties to even, in
// units of the last place (tenths for one place): a whole number.
double roundedUnits(double value, int decimals)
{
    const double scale = scaleOf(decimals);
    const double scaled = value * scale;
    double rounded = std::rint(scaled);  // the default rounding mode: nearest, ties to even
    // The product may have landed on a tie that the exact value is not on;
    // the product's own rounding error says which way the exact value lies.
    if (std::fabs(scaled - rounded) == 0.5) {
        const double error = std::fma(value, scale, -scaled);
        if (error > 0)
            rounded = std::floor(scaled) + 1;
        else if (error < 0)
            rounded = std::floor(scaled);
    }
    return rounded;
}

}  // namespace

double roundHalfEven(double value, int decimals)
{
    return roundedUnits(value, decimals) / scaleOf(decimals);
}

namespace detail {

void ProgressDisplays::startStretch(std::uint32_t i)
{
    const double percent = percentOf(i, n);
    const double wholePercent = roundHalfEven(percent, 0);
    if (wholePercent != shownWholePercent) {
        shownWholePercent = wholePercent;
        percentageText = std::to_string(static_cast<std::int64_t>(wholePercent)) + "% done";
    }
    const double progress = roundHalfEven(percent, 1);
    progressValue = static_cast<float>(progress);
    changeAt = std::min(firstChangeAfter(i, 0), firstChangeAfter(i, 1));
}

// Whole numbers, so that they compare exactly whatever precision the
// processor computes in. The x87 unit of 32-bit PCs keeps a quotient in more
// bits than a double has until it is stored, and a rounded percentage such
// as 12.3, computed twice, then compares unequal to itself.
double ProgressDisplays::units(std::uint32_t i, int decimals) const
{
    return roundedUnits(percentOf(i, n), decimals);
}

// The first candidate after i whose value rounded to `decimals` places
// differs from i's, or last + 1. The rounded value never falls as i rises,
// so a walk from an estimate finds it.
std::uint32_t ProgressDisplays::firstChangeAfter(std::uint32_t i, int decimals) const
{
    const double value = units(i, decimals);
    // The exact percentage passes the next rounding boundary, half a unit
    // on, about here.
    const double unit = decimals == 0 ? 1 : 0.1;
    const double estimate = std::ceil((value + 0.5) * unit / 200 * n);
    std::uint32_t j = static_cast<std::uint32_t>(std::clamp(estimate, i + 1.0, last + 1.0));
    while (j > i + 1 && units(j - 1, decimals) != value)
        --j;
    while (j <= last && units(j, decimals) == value)
        ++j;
    return j;
}

std::vector<std::uint32_t> divisorsBetween(std::uint32_t n, std::uint32_t first, std::uint32_t last)
{
    const auto inRange = [=](std::uint32_t d) { return d >= first && d <= last; };
    std::vector<std::uint32_t> divisors, aboveRoot;  // the latter falling
    for (std::uint32_t k = 1; k <= n / k; ++k) {
        if (n % k != 0)
            continue;
        if (inRange(k))
            divisors.push_back(k);
        if (n / k != k && inRange(n / k))
            aboveRoot.push_back(n / k);
    }
    divisors.insert(divisors.end(), aboveRoot.rbegin(), aboveRoot.rend());
    return divisors;
}

}  // namespace detail

const char *RunDisplays::position() const
{
    if (positionOf != candidate) {
        positionOf = candidate;
        // Twice a candidate has at most ten digits: the text and its NUL fit.
        *std::to_chars(positionText.begin(), positionText.end() - 1, 2 * std::uint64_t(candidate)).ptr = '\0';
    }
    return positionText.data();
}

}  // namespace trelvane
