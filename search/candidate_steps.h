#pragma once

// The pieces of a run's per-candidate work, kept cheap: a candidate usually
// costs a few compares and stores, and no division.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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
    ProgressDisplays(std::int32_t n, std::uint32_t last) : n(n), last(last) {}

    // Takes the values of candidate i, the first of a new stretch.
    void startStretch(std::uint32_t i);

    const char *percentage() const { return percentageText.c_str(); }
    float progress() const { return progressValue; }
    // The first candidate after those that show the same values as the
    // current one.
    std::uint32_t nextChange() const { return changeAt; }

private:
    double rounded(std::uint32_t i, int decimals) const;
    std::uint32_t firstChangeAfter(std::uint32_t i, int decimals, double value) const;

    const std::int32_t n;
    const std::uint32_t last;
    std::uint32_t changeAt = 0;
    double shownWholePercent = -1;
    std::string percentageText;
    float progressValue = 0;
};

// The decimal text of the position, advanced in place by two at a time:
// formatting it anew would cost more than the rest of a candidate. The text
// stays in memory, where the window can read it while it processes events;
// its last two digits, which change most, are also kept by the run in a
// Tail of its own, which can stay in registers.
class PositionText {
public:
    struct Tail {
        char ones;
        char tens;
    };

    explicit PositionText(std::uint32_t value);

    const char *text() const { return first; }
    Tail tail() const { return {end()[-1], end()[-2]}; }

    void addTwo(Tail &tail)
    {
        tail.ones = static_cast<char>(tail.ones + 2);
        if (tail.ones > '9') {
            tail.ones = static_cast<char>(tail.ones - 10);
            tail.tens = static_cast<char>(tail.tens + 1);
            if (tail.tens > '9') {
                tail.tens = '0';
                carryFrom(end() - 3);
            }
            end()[-2] = tail.tens;
            first = std::min(first, end() - 2);
        }
        end()[-1] = tail.ones;
    }

private:
    char *end() { return digits.end() - 1; }  // where the NUL stands
    const char *end() const { return digits.end() - 1; }
    void carryFrom(char *digit);

    // Zeros ahead of the first digit, so that a carry can always move on,
    // and a NUL after the last.
    std::array<char, 13> digits{'0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '\0'};
    char *first = end();  // the first digit that is not a leading zero
};

// The smallest i with i * (i + 1) > n: the last candidate whose remainder
// may need a division.
std::uint32_t lastDividedCandidate(std::uint32_t n);

// Tells for i = first, first + 1, ... in that order whether i divides n,
// with exactly the result of n % i == 0, from the remainder r and the
// quotient q of the candidate before.
//
// n - i * q is r - q. The quotient of i is at most q (that of i - 1), so
// where r - q is not negative the two quotients are equal and r - q is the
// remainder. Where it is negative, the quotient has fallen: once
// i * (i - 1) > n by exactly one, since n / (i - 1) - n / i < 1, and adding
// i gives the remainder; before that (up to about the square root of n, at
// most some 31,600 candidates) it takes a division. Most candidates
// therefore cost a subtraction.
class DivisorTest {
public:
    DivisorTest(std::uint32_t n, std::uint32_t first)
        : n(n), lastDivided(std::max(first, lastDividedCandidate(n)))
    {
    }

    bool divides(std::uint32_t i)
    {
        remainder -= quotient;
        if (remainder < 0) [[unlikely]] {
            if (i > lastDivided) {
                remainder += static_cast<std::int32_t>(i);
                --quotient;
            } else {
                quotient = static_cast<std::int32_t>(n / i);
                remainder = static_cast<std::int32_t>(n % i);
            }
        }
        return remainder == 0;
    }

private:
    const std::uint32_t n;
    const std::uint32_t lastDivided;
    // n is below 2^31 and i at most n, so both fit, and r - q stays above
    // -q. The first candidate always takes a division.
    std::int32_t quotient = 1;
    std::int32_t remainder = 0;
};

}  // namespace trelvane::detail
