// The search through its window interface, against the same per-candidate
// arithmetic and formatting written inline with no interface at all.
#include "bench_common.h"
#include "divisor_search.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string>

namespace {

constexpr std::int32_t primeNumber = 99999989;
constexpr int repetitions = 5;

class IdleWindow : public trelvane::WindowOps {
public:
    void showPercentage(std::string_view) override {}
    void showProgress(float) override {}
    void showPosition(std::string_view) override {}
    std::string readOutput() override { return output; }
    void writeOutput(std::string_view text) override { output = text; }
    bool stopRequested() override { return false; }
    void processPendingEvents() override {}
    std::string output;
};

volatile float progressSink;
volatile char textSink;

void referenceRun(std::int32_t n)
{
    const double bound = n * 0.5;
    std::array<char, 24> position{};
    std::string percentageText;
    double shown = -1;
    bool isPrime = true;
    for (std::int64_t i = 2; static_cast<double>(i) <= bound; ++i) {
        const double percent = static_cast<double>(2 * i) / n * 100;
        const double whole = trelvane::roundHalfEven(percent, 0);
        if (whole != shown) {
            shown = whole;
            percentageText = std::to_string(static_cast<std::int64_t>(whole)) + "% done";
        }
        textSink = percentageText[0];
        progressSink = static_cast<float>(trelvane::roundHalfEven(percent, 1));
        std::to_chars(position.data(), position.data() + position.size(), 2 * i);
        textSink = position[0];
        if (n % i == 0) {
            isPrime = false;
            break;
        }
    }
    textSink = isPrime ? 'p' : 'n';
}

}  // namespace

int main()
{
    const double candidates = primeNumber / 2 - 1;  // 2 up to half the number
    const std::string entry = std::to_string(primeNumber);

    IdleWindow window;
    const double core = medianNanoseconds(repetitions, [&] {
        trelvane::runDivisorSearch(primeNumber, entry, trelvane::Mode::Prime, window);
    });
    if (window.output != entry + " is prime.") {
        std::fprintf(stderr, "bench_search: unexpected output '%s'\n", window.output.c_str());
        return 1;
    }
    const double reference = medianNanoseconds(repetitions, [] { referenceRun(primeNumber); });

    printFigure("core_ns_per_candidate", core / candidates);
    printFigure("reference_ns_per_candidate", reference / candidates);
    printFigure("core_vs_reference_ratio", core / reference);
    return 0;
}
