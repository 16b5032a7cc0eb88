#include "divisor_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace trelvane {

namespace {

constexpr char lineEnd[] = "\r\n";

void appendOutput(WindowOps& window, std::string_view text)
{
    std::string output = window.readOutput();
    output += text;
    window.writeOutput(output);
}

// The percentage of candidate i, exactly as the run defines it.
double percentOf(std::int64_t i, std::int32_t n)
{
    return static_cast<double>(2 * i) / n * 100;
}

// The decimal text of 2 * i, advanced in place as i rises: a candidate
// usually changes only the last digit, which is cheaper than formatting.
class PositionText {
public:
    explicit PositionText(std::int64_t i)
    {
        std::int64_t value = 2 * i;
        do {
            *--first = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
    }

    std::string_view view() const { return {first, static_cast<std::size_t>(digits.end() - first)}; }

    void addTwo()
    {
        char *digit = digits.end() - 1;
        if (*digit < '8') [[likely]]
            *digit = static_cast<char>(*digit + 2);
        else
            carry();
    }

private:
    [[gnu::noinline]] void carry()
    {
        char *digit = digits.end() - 1;
        *digit = static_cast<char>(*digit - 8);
        for (--digit; digit >= first && *digit == '9'; --digit)
            *digit = '0';
        if (digit < first)
            *--first = '1';
        else
            ++*digit;
    }

    std::array<char, 24> digits{};
    char *first = digits.end();
};

// The rounded percentage and progress of the current candidate, and the
// first candidate at which either of them changes. A long run changes them
// only about a thousand times; between changes a candidate costs a compare.
class ProgressDisplays {
public:
    ProgressDisplays(std::int32_t n, std::int64_t last) : n(n), last(last) {}

    // Brings the values up to candidate i.
    void reach(std::int64_t i)
    {
        if (i >= nextChange) [[unlikely]]
            change(i);
    }

    std::string_view percentage() const { return percentageText; }
    float progress() const { return static_cast<float>(progressValue); }

private:
    [[gnu::noinline]] void change(std::int64_t i)
    {
        const double percent = percentOf(i, n);
        const double wholePercent = roundHalfEven(percent, 0);
        if (wholePercent != shownWholePercent) {
            shownWholePercent = wholePercent;
            percentageText = std::to_string(static_cast<std::int64_t>(wholePercent)) + "% done";
        }
        progressValue = roundHalfEven(percent, 1);
        nextChange = std::min(firstChangeAfter(i, 0, wholePercent), firstChangeAfter(i, 1, progressValue));
    }

    double rounded(std::int64_t i, int decimals) const { return roundHalfEven(percentOf(i, n), decimals); }

    // The first candidate after i whose value rounded to `decimals` places
    // differs from `value` (the one at i), or last + 1. The rounded value
    // never falls as i rises, so a walk from an estimate finds it.
    std::int64_t firstChangeAfter(std::int64_t i, int decimals, double value) const
    {
        // The exact percentage passes the next rounding boundary, value plus
        // half a step, about here.
        const double step = decimals == 0 ? 1 : 0.1;
        std::int64_t j = static_cast<std::int64_t>(std::ceil((value + step / 2) / 200 * n));
        j = std::clamp(j, i + 1, last + 1);
        while (j > i + 1 && rounded(j - 1, decimals) != value)
            --j;
        while (j <= last && rounded(j, decimals) == value)
            ++j;
        return j;
    }

    const std::int32_t n;
    const std::int64_t last;
    std::int64_t nextChange = 0;
    double shownWholePercent = -1;
    std::string percentageText;
    double progressValue = 0;
};

// The per-candidate operations of one window, looked up once for the run
// (a g++ extension: the function a bound pointer to member resolves to).
// Calling through the vtable reloads the window's vtable pointer after every
// call; measured here, those reloads stalled in about half of all processes
// (by where the window lay in memory), making a candidate 40 % dearer. The
// cost still moves a little with code layout. The window's type does not
// change during a run.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
class CandidateOps {
public:
    explicit CandidateOps(WindowOps& window)
        : window(&window)
        , percentage(reinterpret_cast<ShowText>(window.*(&WindowOps::showPercentage)))
        , progress(reinterpret_cast<ShowValue>(window.*(&WindowOps::showProgress)))
        , position(reinterpret_cast<ShowText>(window.*(&WindowOps::showPosition)))
        , stop(reinterpret_cast<Ask>(window.*(&WindowOps::stopRequested)))
        , events(reinterpret_cast<Act>(window.*(&WindowOps::processPendingEvents)))
    {
    }

    void showPercentage(std::string_view text) const { percentage(window, text); }
    void showProgress(float value) const { progress(window, value); }
    void showPosition(std::string_view text) const { position(window, text); }
    bool stopRequested() const { return stop(window); }
    void processPendingEvents() const { events(window); }

private:
    using ShowText = void (*)(WindowOps *, std::string_view);
    using ShowValue = void (*)(WindowOps *, float);
    using Ask = bool (*)(WindowOps *);
    using Act = void (*)(WindowOps *);

    WindowOps *const window;
    const ShowText percentage;
    const ShowValue progress;
    const ShowText position;
    const Ask stop;
    const Act events;
};
#pragma GCC diagnostic pop

}  // namespace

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

void runDivisorSearch(std::int32_t n, std::string_view entryText, Mode mode, WindowOps& window)
{
    const bool factorMode = mode == Mode::Factor;
    // Numbers below 2 have no candidate; they are not prime.
    bool isPrime = n >= 2;

    if (factorMode) {
        std::string heading = "Factors of ";
        heading += entryText;
        heading += ':';
        heading += lineEnd;
        window.writeOutput(heading);
    } else {
        window.writeOutput({});
    }

    // Candidates run while i <= n * 0.5; as whole numbers, up to its integer part.
    const std::int64_t first = factorMode ? 1 : 2;
    const std::int64_t last = static_cast<std::int64_t>(std::floor(n * 0.5));
    ProgressDisplays displays(n, last);
    PositionText position(first);
    // A candidate is at most half of n, so both fit in 32 bits, where the
    // remainder is cheapest.
    const auto dividend = static_cast<std::uint32_t>(n);

    const CandidateOps candidate(window);

    for (std::int64_t i = first; i <= last; ++i) {
        displays.reach(i);
        candidate.showPercentage(displays.percentage());
        candidate.showProgress(displays.progress());
        candidate.showPosition(position.view());

        if (dividend % static_cast<std::uint32_t>(i) == 0) {
            if (!factorMode) {
                isPrime = false;
                break;
            }
            appendOutput(window, std::to_string(i) + lineEnd);
        }

        if (candidate.stopRequested()) {
            if (factorMode)
                appendOutput(window, "Aborted!");
            else
                window.writeOutput("Aborted!");
            return;
        }

        candidate.processPendingEvents();
        position.addTwo();
    }

    if (!factorMode)
        window.writeOutput(std::to_string(n) + (isPrime ? " is prime." : " is not prime."));
}

}  // namespace trelvane
