// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

// A Prime run through the real window, started by its Compute click, against
// the same search with a window that does nothing and against a loop of bare
// 32-bit remainders over the same candidates, all in the same process.
// Figures carry the platform's name (offscreen, xcb or wayland) and the
// suffix given, if any. With --whole-prime it also times whole runs on the
// largest nine-digit prime, from Return to the verdict, against the division
// loop over the same candidates.
// During another such run, how late a timer and a socket notifier fire.
// Then, with the window in a process of its own (the tests' window probe),
// how long a run on that prime takes to stop after Esc and the program to
// end after a close, each the median of several runs.
#include "accessibility/accessible_factory.h"
#include "bench_common.h"
#include "divisor_search.h"
#include "event_gate.h"
#include "frm_main.h"
#include "probe_process.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include <unistd.h>

namespace {

constexpr int largestPrime = 999999937;
constexpr int repetitions = 3;
constexpr int processEventsCalls = 1000000;
constexpr int latencyRuns = 5;

using Clock = std::chrono::steady_clock;

double inMilliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The median time, in milliseconds, from `request` sent to a window probe on
// this platform in the middle of a Prime run on the largest nine-digit prime
// until `done` says it took effect; negative if it once did not.
template <typename Done>
double medianLatencyMilliseconds(const QString &request, Done done)
{
    std::vector<double> samples;
    for (int k = 0; k < latencyRuns; ++k) {
        ProbeProcess probe(QGuiApplication::platformName());
        if (probe.waitForLine("prime-option").isEmpty())
            return -1;
        probe.send("type " + QString::number(largestPrime));
        probe.send("click optAction1");
        probe.send("key Return");
        if (probe.waitForLine("running").isEmpty())
            return -1;
        const auto start = Clock::now();
        probe.send(request);
        if (!done(probe))
            return -1;
        samples.push_back(inMilliseconds(Clock::now() - start));
    }
    return median(std::move(samples));
}

// During `run`: how late a single-shot timer of a few milliseconds fires,
// and how long after a byte is written to a pipe its socket notifier fires;
// the medians in milliseconds, negative where none fired.
std::pair<double, double> wakeUpLatencies(const std::function<void()> &run)
{
    constexpr auto timerInterval = std::chrono::milliseconds(5);
    std::vector<double> timerLate;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(timerInterval);
    Clock::time_point armedAt;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        timerLate.push_back(inMilliseconds(now - armedAt - timerInterval));
        armedAt = Clock::now();
        timer.start();
    });

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {-1, -1};
    std::vector<double> socketLate;
    // In clock ticks: an atomic time point is no plain integer to clang on a
    // 32-bit PC, which then calls libatomic for it.
    std::atomic<Clock::rep> writtenAt{};
    std::atomic<bool> consumed{true}, done{false};
    QSocketNotifier notifier(pipeEnds[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        socketLate.push_back(inMilliseconds(Clock::now() - Clock::time_point(Clock::duration(writtenAt.load()))));
        char byte;
        [[maybe_unused]] const auto read = ::read(pipeEnds[0], &byte, 1);
        consumed = true;
    });
    // One byte at a time, a few milliseconds after the last was read.
    std::thread writer([&] {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(7));
            if (!consumed.exchange(false))
                continue;
            writtenAt = Clock::now().time_since_epoch().count();
            [[maybe_unused]] const auto written = write(pipeEnds[1], "x", 1);
        }
    });

    armedAt = Clock::now();
    timer.start();
    run();
    timer.stop();
    done = true;
    writer.join();
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return {timerLate.empty() ? -1 : median(timerLate), socketLate.empty() ? -1 : median(socketLate)};
}

long residentKiB()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return -1;
}

}  // namespace

int main(int argc, char *argv[])
{
    // [--whole-prime] [SUFFIX]: the suffix ends every figure's name.
    bool wholePrime = false;
    std::string suffix;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--whole-prime") == 0)
            wholePrime = true;
        else
            suffix = argv[k];
    }
    EventGate::install();
    installAccessibleFactory();
    QApplication app(argc, argv);
    FrmMain window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "bench_window: the window was not shown\n");
        return 1;
    }
    auto *txtInput = window.findChild<QLineEdit *>("txtInput");
    auto *primeOption = window.findChild<QRadioButton *>("optAction1");
    auto *cmdCompute = window.findChild<QPushButton *>("cmdCompute");
    const auto primeRun = [&](int number, int times) {
        txtInput->setText(QString::number(number));
        return medianNanoseconds(times, [&] {
            primeOption->setChecked(true);  // every run ends in Factor mode
            cmdCompute->click();
        });
    };

    const long residentBefore = residentKiB();
    const double gui = primeRun(benchPrime, repetitions);
    const long residentAfter = residentKiB();
    if (window.outputText() != QString::number(benchPrime) + " is prime.") {
        std::fprintf(stderr, "bench_window: unexpected output '%s'\n", qPrintable(window.outputText()));
        return 1;
    }

    IdleWindow idle;
    const std::string entry = std::to_string(benchPrime);
    const double search = medianNanoseconds(repetitions, [&] {
        trelvane::runDivisorSearch(benchPrime, entry, trelvane::Mode::Prime, idle);
    });
    const double division = divisionNanoseconds(repetitions);
    if (division < 0) {
        std::fprintf(stderr, "bench_window: the division loop found a divisor\n");
        return 1;
    }

    const double processEvents = medianNanoseconds(repetitions, [] {
        for (int k = 0; k < processEventsCalls; ++k)
            QCoreApplication::processEvents();
    });

    const auto [timerLate, socketLate] = wakeUpLatencies([&] { primeRun(largestPrime, 1); });

    const QString platformName = QGuiApplication::platformName();
    // Each figure's name ends in the platform's name and the suffix.
    const std::string platform = platformName.toStdString() + suffix;
    printFigure("gui_ns_per_candidate_" + platform, gui / benchCandidates);
    printFigure("search_ns_per_candidate_" + platform, search / benchCandidates);
    printFigure("gui_vs_search_ratio_" + platform, gui / search);
    printFigure("gui_vs_division_ratio_" + platform, gui / division);
    std::printf("event_gate_%s=%d\n", platform.c_str(), EventGate::isActive() ? 1 : 0);
    printFigure("process_events_ns_per_candidate_" + platform, processEvents / processEventsCalls);
    printFigure("timer_late_ms_" + platform, timerLate);
    printFigure("notifier_late_ms_" + platform, socketLate);
    if (platformName == "xcb")
        printFigure("gui_rss_growth_kib" + suffix, double(residentAfter - residentBefore));

    if (wholePrime) {
        // From Return, as the window gets it, to the verdict in the box. The
        // key reaches its shortcut in the active window.
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window)) {
            std::fprintf(stderr, "bench_window: the window could not be made active\n");
            return 1;
        }
        txtInput->setText(QString::number(largestPrime));
        const double whole = medianNanoseconds(repetitions, [&] {
            primeOption->setChecked(true);
            txtInput->setFocus();
            QTest::keyClick(txtInput, Qt::Key_Return);
        });
        if (window.outputText() != QString::number(largestPrime) + " is prime.") {
            std::fprintf(stderr, "bench_window: unexpected output '%s'\n", qPrintable(window.outputText()));
            return 1;
        }
        const double wholeDivision = divisionNanoseconds(repetitions, largestPrime);
        const std::string name = "prime_" + std::to_string(largestPrime);
        printFigure(name + "_seconds_" + platform, whole / 1e9);
        printFigure(name + "_vs_division_ratio_" + platform, whole / wholeDivision);
    }

    const double escape = medianLatencyMilliseconds("key Escape", [](ProbeProcess &probe) {
        return probe.waitForLine("finished") == "finished Aborted!";
    });
    const double close = medianLatencyMilliseconds("close", [](ProbeProcess &probe) {
        return probe.process.waitForFinished(30000) && probe.process.exitCode() == 0;
    });
    if (escape < 0 || close < 0) {
        std::fprintf(stderr, "bench_window: the window probe did not stop its run or end as asked\n");
        return 1;
    }
    printFigure("escape_to_idle_ms_" + platform, escape);
    printFigure("close_to_exit_ms_" + platform, close);
    return 0;
}
