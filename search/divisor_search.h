#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trelvane {

enum class Mode { Factor, Prime };

// What a run needs from the window that shows it. Every call comes from the
// window's own thread, inside the handler that started the run.
class WindowOps {
public:
    virtual ~WindowOps() = default;

    virtual void showPercentage(std::string_view text) = 0;
    virtual void showProgress(float value) = 0;  // 0 to 100, one decimal
    virtual void showPosition(std::string_view text) = 0;
    virtual std::string readOutput() = 0;
    virtual void writeOutput(std::string_view text) = 0;  // replaces the whole content
    virtual bool stopRequested() = 0;
    // Handles every queued event, then returns. A stop request or the
    // window's closing are handled in here.
    virtual void processPendingEvents() = 0;
};

// Factor mode lists the divisors of n from 1 up to n/2, under the heading
// "Factors of <entryText>:"; Prime mode writes whether n is prime. Lines in
// the output end with CR LF.
void runDivisorSearch(std::int32_t n, std::string_view entryText, Mode mode, WindowOps& window);

// Rounds to `decimals` places, to nearest with ties to even (12.5 -> 12).
double roundHalfEven(double value, int decimals);

}  // namespace trelvane
