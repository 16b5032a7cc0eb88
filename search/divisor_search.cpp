#include "divisor_search.h"

#include <array>
#include <charconv>
#include <cmath>

namespace trelvane {

namespace {

constexpr char lineEnd[] = "\r\n";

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
    std::string percentageText;
    double shownPercentage = -1;  // the rounded value percentageText holds
    std::array<char, 24> position{};

    for (std::int64_t i = factorMode ? 1 : 2; static_cast<double>(i) <= bound; ++i) {
        const double percent = static_cast<double>(2 * i) / n * 100;

        // The rounded percentage changes about a hundred times in a long run:
        // its text is made only when it does.
        const double wholePercent = roundHalfEven(percent, 0);
        if (wholePercent != shownPercentage) {
            shownPercentage = wholePercent;
            percentageText = std::to_string(static_cast<std::int64_t>(wholePercent)) + "% done";
        }
        window.showPercentage(percentageText);
        window.showProgress(static_cast<float>(roundHalfEven(percent, 1)));
        const char *positionEnd = std::to_chars(position.data(), position.data() + position.size(), 2 * i).ptr;
        window.showPosition({position.data(), static_cast<std::size_t>(positionEnd - position.data())});

        if (n % i == 0) {
            if (!factorMode) {
                isPrime = false;
                break;
            }
            appendOutput(window, std::to_string(i) + lineEnd);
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

    if (!factorMode)
        window.writeOutput(std::to_string(n) + (isPrime ? " is prime." : " is not prime."));
}

}  // namespace trelvane
