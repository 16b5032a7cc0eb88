// A Prime run through the real window, started by its Compute click, against
// bare event processing, one call per candidate, with the same window shown.
// Figures carry the platform's name (offscreen or xcb).
#include "bench_common.h"
#include "frm_main.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

constexpr int primeNumber = 9999991;
constexpr int candidates = primeNumber / 2 - 1;  // 2 up to half the number
constexpr int repetitions = 3;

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
    QApplication app(argc, argv);
    FrmMain window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "bench_window: the window was not shown\n");
        return 1;
    }
    window.findChild<QLineEdit *>("txtInput")->setText(QString::number(primeNumber));
    auto *primeOption = window.findChild<QRadioButton *>("optAction1");
    auto *cmdCompute = window.findChild<QPushButton *>("cmdCompute");

    const long residentBefore = residentKiB();
    const double gui = medianNanoseconds(repetitions, [&] {
        primeOption->setChecked(true);  // every run ends in Factor mode
        cmdCompute->click();
    });
    const long residentAfter = residentKiB();
    if (window.outputText() != QString::number(primeNumber) + " is prime.") {
        std::fprintf(stderr, "bench_window: unexpected output '%s'\n", qPrintable(window.outputText()));
        return 1;
    }

    const double processEvents = medianNanoseconds(repetitions, [] {
        for (int k = 0; k < candidates; ++k)
            QCoreApplication::processEvents();
    });

    const std::string platform = QGuiApplication::platformName().toStdString();
    printFigure("gui_ns_per_candidate_" + platform, gui / candidates);
    printFigure("process_events_ns_per_candidate_" + platform, processEvents / candidates);
    printFigure("gui_vs_process_events_ratio_" + platform, gui / processEvents);
    if (platform == "xcb")
        printFigure("gui_rss_growth_kib", double(residentAfter - residentBefore));
    return 0;
}
