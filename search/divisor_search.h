#pragma once

#include "candidate_steps.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace trelvane {

enum class Mode { Factor, Prime };

// What a run needs from the window that shows it. Every call comes from the
// window's own thread, inside the handler that started the run.
//
// The show operations come at every candidate, so their texts are passed as
// NUL-terminated strings: a window that keeps one keeps a single pointer.
// The run leaves such a text as it is until just before it calls that
// operation again, with nothing of the window's in between, and keeps it
// until it returns.
template <typename Window>
concept WindowOps = requires(Window &window, const char *display, float value, std::string_view text) {
    window.showPercentage(display);
    window.showProgress(value);  // 0 to 100, one decimal
    window.showPosition(display);
    { window.readOutput() } -> std::convertible_to<std::string>;
    window.writeOutput(text);  // replaces the whole content
    { window.stopRequested() } -> std::same_as<bool>;
    // Handles every queued event, then returns. A stop request or the
    // window's closing are handled in here.
    window.processPendingEvents();
};

// Rounds to `decimals` places, to nearest with ties to even (12.5 -> 12).
double roundHalfEven(double value, int decimals);

namespace detail {

constexpr std::string_view lineEnd = "\r\n";

template <WindowOps Window>
void appendOutput(Window &window, std::string_view text)
{
    std::string output = window.readOutput();
    output += text;
    window.writeOutput(output);
}

enum class Ending { AllExamined, DivisorInPrimeMode, Stopped };

// Examines the candidates from first to last in order, each with every step
// of its own. They fall into stretches over which the percentage and the
// progress stay the same (about a thousand in a long run), and the inner
// loop goes through one stretch.
template <WindowOps Window>
Ending examineCandidates(Window &window, std::int32_t n, Mode mode, std::uint32_t first, std::uint32_t last)
{
    ProgressDisplays displays(n, last);
    PositionText position(2 * (first - 1));
    PositionText::Tail positionTail = position.tail();
    DivisorTest test(static_cast<std::uint32_t>(n), first);

    for (std::uint32_t i = first; i <= last;) {
        displays.startStretch(i);
        const char *const percentage = displays.percentage();
        const float progress = displays.progress();
        for (const std::uint32_t end = std::min(displays.nextChange(), last + 1); i < end; ++i) {
            window.showPercentage(percentage);
            window.showProgress(progress);
            position.addTwo(positionTail);
            window.showPosition(position.text());

            if (test.divides(i)) [[unlikely]] {
                if (mode == Mode::Prime)
                    return Ending::DivisorInPrimeMode;
                appendOutput(window, std::to_string(i) + std::string(lineEnd));
            }

            if (window.stopRequested()) [[unlikely]] {
                if (mode == Mode::Factor)
                    appendOutput(window, "Aborted!");
                else
                    window.writeOutput("Aborted!");
                return Ending::Stopped;
            }

            window.processPendingEvents();
        }
    }
    return Ending::AllExamined;
}

}  // namespace detail

// Factor mode lists the divisors of n from 1 up to n/2, under the heading
// "Factors of <entryText>:"; Prime mode writes whether n is prime. Lines in
// the output end with CR LF. n is from 0 to 999999999.
template <WindowOps Window>
void runDivisorSearch(std::int32_t n, std::string_view entryText, Mode mode, Window &window)
{
    if (mode == Mode::Factor) {
        std::string heading = "Factors of ";
        heading += entryText;
        heading += ':';
        heading += detail::lineEnd;
        window.writeOutput(heading);
    } else {
        window.writeOutput({});
    }

    // Candidates run while i <= n * 0.5; as whole numbers, up to its integer part.
    const std::uint32_t first = mode == Mode::Factor ? 1 : 2;
    const auto last = static_cast<std::uint32_t>(n * 0.5);
    const detail::Ending ending = detail::examineCandidates(window, n, mode, first, last);

    if (mode == Mode::Prime && ending != detail::Ending::Stopped) {
        // Numbers below 2 have no candidate; they are not prime.
        const bool isPrime = ending == detail::Ending::AllExamined && n >= 2;
        window.writeOutput(std::to_string(n) + (isPrime ? " is prime." : " is not prime."));
    }
}

}  // namespace trelvane
