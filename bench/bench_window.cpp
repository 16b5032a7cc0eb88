// A Prime run through the real window, started by its Compute click, against
// the same search with a window that does nothing, in the same process.
// Figures carry the platform's name (offscreen, xcb or wayland). With
// --whole-prime it also times one whole run on the largest nine-digit prime.
#include "bench_common.h"
#include "divisor_search.h"
#include "event_gate.h"
#include "frm_main.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstring>

namespace {

constexpr int primeNumber = 99999989;
constexpr int candidates = primeNumber / 2 - 1;  // 2 up to half the number
constexpr int largestPrime = 999999937;
constexpr int repetitions = 3;
constexpr int processEventsCalls = 1000000;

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
    const bool wholePrime = argc > 1 && std::strcmp(argv[1], "--whole-prime") == 0;
    EventGate::install();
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
    const double gui = primeRun(primeNumber, repetitions);
    const long residentAfter = residentKiB();
    if (window.outputText() != QString::number(primeNumber) + " is prime.") {
        std::fprintf(stderr, "bench_window: unexpected output '%s'\n", qPrintable(window.outputText()));
        return 1;
    }

    IdleWindow idle;
    const std::string entry = std::to_string(primeNumber);
    const double search = medianNanoseconds(repetitions, [&] {
        trelvane::runDivisorSearch(primeNumber, entry, trelvane::Mode::Prime, idle);
    });

    const double processEvents = medianNanoseconds(repetitions, [] {
        for (int k = 0; k < processEventsCalls; ++k)
            QCoreApplication::processEvents();
    });

    const std::string platform = QGuiApplication::platformName().toStdString();
    printFigure("gui_ns_per_candidate_" + platform, gui / candidates);
    printFigure("search_ns_per_candidate_" + platform, search / candidates);
    printFigure("gui_vs_search_ratio_" + platform, gui / search);
    std::printf("event_gate_%s=%d\n", platform.c_str(), EventGate::isActive() ? 1 : 0);
    printFigure("process_events_ns_per_candidate_" + platform, processEvents / processEventsCalls);
    if (platform == "xcb")
        printFigure("gui_rss_growth_kib", double(residentAfter - residentBefore));

    if (wholePrime) {
        const double whole = primeRun(largestPrime, 1);
        if (window.outputText() != QString::number(largestPrime) + " is prime.") {
            std::fprintf(stderr, "bench_window: unexpected output '%s'\n", qPrintable(window.outputText()));
            return 1;
        }
        printFigure("prime_" + std::to_string(largestPrime) + "_seconds_" + platform, whole / 1e9);
    }
    return 0;
}
