// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

// The search through its window interface, against a loop of bare 32-bit
// remainders over the same candidates. Each measurement runs in a process
// of its own, ten of them, so that where code and data land in memory
// varies; the figures are the median and the worst.
//
// Usage: bench_search [SUFFIX]   (SUFFIX is appended to every figure's name)
#include "bench_common.h"
#include "divisor_search.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int processes = 10;
constexpr int repetitions = 5;

// One measurement: prints "SEARCH_NS DIVISION_NS" per candidate.
int measure()
{
    const std::string entry = std::to_string(benchPrime);
    IdleWindow window;
    const double search = medianNanoseconds(repetitions, [&] {
        trelvane::runDivisorSearch(benchPrime, entry, trelvane::Mode::Prime, window);
    });
    if (window.output != entry + " is prime.") {
        std::fprintf(stderr, "bench_search: unexpected output '%s'\n", window.output.c_str());
        return 1;
    }
    const double division = divisionNanoseconds(repetitions);
    if (division < 0) {
        std::fprintf(stderr, "bench_search: the division loop found a divisor\n");
        return 1;
    }
    std::printf("%.6f %.6f\n", search / benchCandidates, division / benchCandidates);
    return 0;
}

// Runs this program again with --measure-once and reads what it prints.
bool measureInChild(double &searchNs, double &divisionNs)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    char self[] = "/proc/self/exe";
    char argument[] = "--measure-once";
    char *arguments[] = {self, argument, nullptr};
    pid_t child;
    const bool started = posix_spawn(&child, self, &actions, nullptr, arguments, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    FILE *output = fdopen(pipeEnds[0], "r");
    // The child prints the two figures itself; fscanf's count of them is enough.
    const bool read = output && std::fscanf(output, "%lf %lf", &searchNs, &divisionNs) == 2;  // NOLINT(cert-err34-c)
    if (output)
        std::fclose(output);
    else
        close(pipeEnds[0]);
    int status = 0;
    const bool exited = started && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return read && exited;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--measure-once") == 0)
        return measure();
    const std::string suffix = argc > 1 ? argv[1] : "";

    std::vector<double> search, division, ratio;
    for (int k = 0; k < processes; ++k) {
        double searchNs = 0, divisionNs = 0;
        if (!measureInChild(searchNs, divisionNs)) {
            std::fprintf(stderr, "bench_search: measurement %d failed\n", k + 1);
            return 1;
        }
        search.push_back(searchNs);
        division.push_back(divisionNs);
        ratio.push_back(searchNs / divisionNs);
    }

    printFigure("core_ns_per_candidate" + suffix, median(search));
    printFigure("division_ns_per_candidate" + suffix, median(division));
    printFigure("search_vs_division_ratio" + suffix, median(ratio));
    printFigure("search_vs_division_ratio_min" + suffix, *std::min_element(ratio.begin(), ratio.end()));
    printFigure("search_vs_division_ratio_max" + suffix, *std::max_element(ratio.begin(), ratio.end()));
    return 0;
}
