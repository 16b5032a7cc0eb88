#include "divisor_search.h"

#include <array>
#include <charconv>
#include <cmath>

namespace trelvane {

namespace {

constexpr std::string_view lineEnd = "\r\n";

// Decimal digits of a whole number, no grouping; the view lives as long as `buffer`.
std::string_view decimalText(std::int64_t value, std::array<char, 24>& buffer)
{
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())};
}

void appendOutput(WindowOps& window, std::string_view text)
{
    std::string output = window.readOutput();
    output += text;
    window.writeOutput(output);
}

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

    const double bound = n * 0.5;
    std::array<char, 24> percentageBuffer{};
    std::array<char, 24> positionBuffer{};
    std::string percentageText;
    double shownPercentage = -1;  // the rounded value percentageText holds

    for (std::int64_t i = factorMode ? 1 : 2; static_cast<double>(i) <= bound; ++i) {
        const double percent = static_cast<double>(2 * i) / n * 100;

        // The rounded percentage changes about a hundred times in a long run:
        // its text is made only when it does.
        const double wholePercent = roundHalfEven(percent, 0);
        if (wholePercent != shownPercentage) {
            shownPercentage = wholePercent;
            percentageText = decimalText(static_cast<std::int64_t>(wholePercent), percentageBuffer);
            percentageText += "% done";
        }
        window.showPercentage(percentageText);
        window.showProgress(static_cast<float>(roundHalfEven(percent, 1)));
        window.showPosition(decimalText(2 * i, positionBuffer));

        if (n % i == 0) {
            if (!factorMode) {
                isPrime = false;
                break;
            }
            std::array<char, 24> divisorBuffer{};
            std::string line{decimalText(i, divisorBuffer)};
            line += lineEnd;
            appendOutput(window, line);
        }

        if (window.stopRequested()) {
            if (factorMode)
                appendOutput(window, "Aborted!");
            else
                window.writeOutput("Aborted!");
            return;
        }

        window.processPendingEvents();
    }

    if (!factorMode) {
        std::array<char, 24> numberBuffer{};
        std::string verdict{decimalText(n, numberBuffer)};
        verdict += isPrime ? " is prime." : " is not prime.";
        window.writeOutput(verdict);
    }
}

}  // namespace trelvane
