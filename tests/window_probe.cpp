// The program's window, as main() shows it, telling on stdout what happens:
// "running" when a run has started, "finished <output>" when the window is
// idle again after it (CR LF written as "|"), and "prime-option X Y" with the
// screen position of the Prime radio button once shown.
#include "event_gate.h"
#include "frm_main.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstdio>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char *argv[])
{
    EventGate::install();
    QApplication app(argc, argv);
    FrmMain window;
    const auto *cmdStop = window.findChild<QPushButton *>("cmdStop");
    const auto *primeOption = window.findChild<QRadioButton *>("optAction1");

    QObject::connect(&window, &FrmMain::runFinished, [&] {
        say("finished " + window.outputText().replace("\r\n", "|"));
    });
    // The run processes events after every candidate, so this timer fires during it.
    bool running = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (cmdStop->isVisible() && !running)
            say("running");
        running = cmdStop->isVisible();
    });
    poll.start(5);

    window.show();
    QTimer::singleShot(0, [&] {
        const QPoint centre = primeOption->mapToGlobal(primeOption->rect().center());
        say(QStringLiteral("prime-option %1 %2").arg(centre.x()).arg(centre.y()));
    });
    return app.exec();
}
