// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

#include "candidate_steps.h"

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trelvane {

enum class Mode { Factor, Prime };

// What a stopped run writes: after the list in Factor mode, as the whole
// output in Prime mode. The window recognises it to say it at the run's end.
inline constexpr std::string_view abortedText = "Aborted!";

// What a run shows at its current candidate: the percentage, the progress
// and the position. The window reads them when it looks, while the run has
// it process its events; they belong to the run and are valid for as long as
// that lasts.
class RunDisplays {
public:
    RunDisplays(std::int32_t n, std::uint32_t last)
        : stretches(n, last)
    {
    }

    const char *percentage() const { return stretches.percentage(); }
    float progress() const { return stretches.progress(); }  // 0 to 100, one decimal
    const char *position() const;  // the decimal text of twice the candidate

    // The run is at candidate i. It steps on by at most one stretch at a
    // time: i is never past the first candidate of the next one.
    void moveTo(std::uint32_t i)
    {
        if (i >= stretches.nextChange())
            stretches.startStretch(i);
        candidate = i;
    }
    // The first candidate whose percentage or progress differs from the current one's.
    std::uint32_t nextChange() const { return stretches.nextChange(); }

private:
    detail::ProgressDisplays stretches;
    std::uint32_t candidate = 0;
    // The position's text, made when it is asked for: the window looks at
    // it far less often than the run moves on.
    mutable std::array<char, 12> positionText{};
    mutable std::uint32_t positionOf = UINT32_MAX;  // the candidate it is the text of
};

// What a run needs from the window that shows it. Every call comes from the
// window's own thread, inside the handler that started the run.
// clang-format before version 15 breaks a requires expression's braces apart.
// clang-format off
template <typename Window>
concept WindowOps = requires(Window &window, const RunDisplays &displays, std::string_view text) {
    { window.readOutput() } -> std::convertible_to<std::string>;
    window.writeOutput(text);  // replaces the whole content
    { window.stopRequested() } -> std::same_as<bool>;
    // Asked at every candidate, so it must cost next to nothing: whether
    // anything may be queued for the window's thread.
    { window.eventsMayBePending() } -> std::same_as<bool>;
    // Handles every queued event, then returns; called at a candidate where
    // eventsMayBePending() said so. The displays are that candidate's. A
    // stop request or the window's closing are handled in here.
    window.processPendingEvents(displays);
};
// clang-format on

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
// of its own: its displays, the divisor test, the stop check and the events.
// Most candidates show what the one before showed, do not divide n, find
// the stop flag as it was (it changes only while events are handled) and
// find no event queued: for them the run steps on and asks whether events
// are pending, and nothing else. The window reads the displays when it
// looks.
template <WindowOps Window>
Ending examineCandidates(Window &window, std::int32_t n, Mode mode, std::uint32_t first, std::uint32_t last)
{
    if (first > last)
        return Ending::AllExamined;
    const std::vector<std::uint32_t> divisors = divisorsBetween(static_cast<std::uint32_t>(n), first, last);
    auto divisor = divisors.begin();
    std::uint32_t nextDivisor = divisor != divisors.end() ? *divisor : last + 1;
    RunDisplays displays(n, last);

    std::uint32_t i = first;
    bool pending = window.eventsMayBePending();
    bool stopMayBeSet = true;  // at the first candidate, and at each one after events
    for (;;) {
        // Candidate i, where something may happen; it has been asked about events.
        displays.moveTo(i);
        if (i == nextDivisor) [[unlikely]] {
            if (mode == Mode::Prime)
                return Ending::DivisorInPrimeMode;
            appendOutput(window, std::to_string(i) + std::string(lineEnd));
            ++divisor;
            nextDivisor = divisor != divisors.end() ? *divisor : last + 1;
        }
        if (stopMayBeSet) {
            stopMayBeSet = false;
            if (window.stopRequested()) {
                if (mode == Mode::Factor)
                    appendOutput(window, abortedText);
                else
                    window.writeOutput(abortedText);
                return Ending::Stopped;
            }
        }
        if (pending) {
            window.processPendingEvents(displays);
            stopMayBeSet = true;
        }
        if (i == last)
            return Ending::AllExamined;
        ++i;
        pending = window.eventsMayBePending();
        if (pending || stopMayBeSet)
            continue;
        // Candidate i and those after it up to the next where something
        // happens are done once they find no event pending.
        const std::uint32_t end = std::min({nextDivisor, displays.nextChange(), last});
        const auto stepAndAsk = [&] {
            ++i;
            return window.eventsMayBePending();
        };
        // Sixteen a round, each asked in its turn with a branch of its own
        // that is almost never taken, and the loop's own test once for all.
        // A round this long spans several of the processor's fetch lines
        // wherever the compiler puts it, so its cost is set by those
        // branches (a core predicts one or two a cycle) rather than by where
        // the loop starts: a round of two fitted in one line or straddled
        // two, by the luck of the build, and cost twice as much when it
        // straddled. Written out, since a compiler need not inline a helper
        // that repeats the call, and i then lives in memory.
        // stepAndAsk() steps i, which clang-tidy does not see through.
        while (end - i >= 16) {  // NOLINT(bugprone-infinite-loop)
            if (stepAndAsk() || stepAndAsk() || stepAndAsk() || stepAndAsk() || stepAndAsk() || stepAndAsk()
                || stepAndAsk() || stepAndAsk() || stepAndAsk() || stepAndAsk() || stepAndAsk() || stepAndAsk()
                || stepAndAsk() || stepAndAsk() || stepAndAsk() || stepAndAsk()) [[unlikely]] {
                pending = true;
                break;
            }
        }
        while (!pending && i < end)
            pending = stepAndAsk();
    }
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
