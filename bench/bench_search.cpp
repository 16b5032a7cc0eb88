// The search through its window interface, against the bare divisor test
// over the same candidates: the least any search over them can cost.
#include "bench_common.h"
#include "divisor_search.h"

#include <cstdint>
#include <string>

namespace {

constexpr std::int32_t primeNumber = 99999989;
constexpr int repetitions = 5;

// Kept in each benchmark rather than shared: where its functions land in
// the binary has been seen to move the search's figure by 40 %.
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

// The smallest divisor of n from 2 up to half of n, or 0: a 32-bit
// remainder per candidate and nothing else, four candidates a round so the
// divisions overlap and the loop costs one branch per round.
[[gnu::noinline]] std::uint32_t smallestDivisor(std::uint32_t n)
{
    const std::uint32_t last = n / 2;
    std::uint32_t i = 2;
    for (; i + 3 <= last; i += 4) {
        if ((n % i == 0) | (n % (i + 1) == 0) | (n % (i + 2) == 0) | (n % (i + 3) == 0))
            break;
    }
    for (; i <= last; ++i)
        if (n % i == 0)
            return i;
    return 0;
}

}  // namespace

int main()
{
    const double candidates = primeNumber / 2 - 1;  // 2 up to half the number
    const std::string entry = std::to_string(primeNumber);

    IdleWindow window;
    const double search = medianNanoseconds(repetitions, [&] {
        trelvane::runDivisorSearch(primeNumber, entry, trelvane::Mode::Prime, window);
    });
    if (window.output != entry + " is prime.") {
        std::fprintf(stderr, "bench_search: unexpected output '%s'\n", window.output.c_str());
        return 1;
    }
    std::uint32_t divisor = 1;
    const double floor = medianNanoseconds(repetitions, [&] {
        // Opaque to the compiler, so the loop is neither folded nor moved out of the timing.
        std::uint32_t number = primeNumber;
        asm volatile("" : "+r"(number));
        divisor = smallestDivisor(number);
        asm volatile("" : "+r"(divisor));
    });
    if (divisor != 0) {
        std::fprintf(stderr, "bench_search: the floor loop found divisor %u\n", divisor);
        return 1;
    }

    printFigure("core_ns_per_candidate", search / candidates);
    printFigure("floor_ns_per_candidate", floor / candidates);
    printFigure("search_vs_floor_ratio", search / floor);
    return 0;
}
