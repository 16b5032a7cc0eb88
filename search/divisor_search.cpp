#include "divisor_search.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace trelvane {

double roundHalfEven(double value, int decimals)
{
    double scale = 1;
    for (int k = 0; k < decimals; ++k)
        scale *= 10;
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
    return rounded / scale;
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
    changeAt = std::min(firstChangeAfter(i, 0, wholePercent), firstChangeAfter(i, 1, progress));
}

double ProgressDisplays::rounded(std::uint32_t i, int decimals) const
{
    return roundHalfEven(percentOf(i, n), decimals);
}

// The first candidate after i whose value rounded to `decimals` places
// differs from `value` (the one at i), or last + 1. The rounded value never
// falls as i rises, so a walk from an estimate finds it.
std::uint32_t ProgressDisplays::firstChangeAfter(std::uint32_t i, int decimals, double value) const
{
    // The exact percentage passes the next rounding boundary, value plus
    // half a step, about here.
    const double step = decimals == 0 ? 1 : 0.1;
    const double estimate = std::ceil((value + step / 2) / 200 * n);
    std::uint32_t j = static_cast<std::uint32_t>(std::clamp(estimate, i + 1.0, last + 1.0));
    while (j > i + 1 && rounded(j - 1, decimals) != value)
        --j;
    while (j <= last && rounded(j, decimals) == value)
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
