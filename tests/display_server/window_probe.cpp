// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

// The program's window, as main() shows it, telling on stdout what happens:
// "gate on" or "gate off" as it starts (whether the event gate decides when
// a run processes events); "entry TEXT" and "title TEXT" as the entry box's
// text and the window's title change; "running" as a run starts; "stop-pressed T P"
// and "stop-clicked T P" when Stop is pressed and clicked, by whatever
// means; "ran S E" and then "finished <output>" when the window is idle
// again after a run (CR LF written as "|"); "closed-mid-run T" when the
// window is asked to close during a run, and "went-on-after-close" should
// the program handle its events again after that; and, once shown,
// "prime-option X Y" and "buttons X Y" with the screen positions of the
// Prime radio button and of the place Compute and Stop share. S, E and T
// are seconds of the system's monotonic clock, which the tests read too:
// when the run started and ended, when Stop was pressed or clicked, and
// when the window was asked to close. P counts the passes of the event loop
// so far, so that a click that came in a later pass than its press shows.
//
// Telling changes nothing in how the program runs: a run goes at full speed,
// unless --keep-runs-going (below) is given.
//
// It also takes commands on stdin, one a line: the benchmark's way to act
// from inside the program on any platform, offscreen included, where
// nothing outside can type or click. They arrive through a socket notifier
// while a run is going, and are delivered as the platform delivers input:
//   type DIGITS   keys typed into the entry box
//   key NAME      Return or Escape, pressed and released in the window
//   click NAME    a click on the control with that object name, if shown
//   close         the window system's request to close the window
//   geometry      answered with "geometry W H OW OH": the window's size and
//                 the output box's
//
// With --keep-runs-going, every run lasts until something stops it or the
// window closes (KeepRunGoing), for tests that act in the middle of a run.
#include "accessibility/accessible_factory.h"
#include "event_gate.h"
#include "frm_main.h"
#include "keep_run_going.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

#include <chrono>
#include <cstdio>
#include <optional>

#include <unistd.h>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Seconds of the monotonic clock, as the tests read it.
QString now()
{
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    return QString::number(std::chrono::duration<double>(sinceBoot).count(), 'f', 6);
}

// Tells "closed-mid-run T" when the window is asked to close during a run,
// and queues a call that tells "went-on-after-close": a program that ends at
// the close never makes it, one that goes on with the run makes it at its
// next pass of events.
class CloseMidRun : public QObject {
public:
    explicit CloseMidRun(FrmMain &window)
        : cmdStop(window.findChild<QWidget *>("cmdStop"))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close && !cmdStop->isHidden()) {
            say("closed-mid-run " + now());
            const auto wentOn = [] { say("went-on-after-close"); };
            QMetaObject::invokeMethod(qApp, wentOn, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget *cmdStop;
};

// Tells when a run starts, as Stop is shown, before its first candidate.
class RunStart : public QObject {
public:
    QString startedAt;

    explicit RunStart(QWidget *cmdStop) { cmdStop->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            startedAt = now();
            say("running");
        }
        return false;
    }
};

// Makes the window the one with the keyboard, as the window system does.
// Newer Qt names the call for what it does; whichever this Qt has is used.
template <typename Interface = QWindowSystemInterface>
void giveKeyboard(QWindow *window)
{
    if constexpr (requires { Interface::handleFocusWindowChanged(window); })
        Interface::handleFocusWindowChanged(window);
    else
        Interface::handleWindowActivated(window);
}

void pressKey(QWindow *window, int key)
{
    // A headless compositor gives no window the keyboard: the window is
    // made active, as a focused one is, before the key arrives.
    giveKeyboard(window);
    QWindowSystemInterface::handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier);
    QWindowSystemInterface::handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier);
}

void obey(FrmMain &window, const QString &command)
{
    const QString argument = command.section(' ', 1);
    if (command.startsWith("type ")) {
        QTest::keyClicks(window.findChild<QWidget *>("txtInput"), argument);
    } else if (command == "key Return") {
        pressKey(window.windowHandle(), Qt::Key_Return);
    } else if (command == "key Escape") {
        pressKey(window.windowHandle(), Qt::Key_Escape);
    } else if (command.startsWith("click ")) {
        // Only what can be seen can be clicked.
        auto *control = window.findChild<QWidget *>(argument);
        if (control && control->isVisible())
            QTest::mouseClick(control, Qt::LeftButton);
    } else if (command == "close") {
        QWindowSystemInterface::handleCloseEvent(window.windowHandle());
    } else if (command == "geometry") {
        const QSize output = window.findChild<QWidget *>("txtOutput")->size();
        say(QStringLiteral("geometry %1 %2 %3 %4")
                .arg(window.width())
                .arg(window.height())
                .arg(output.width())
                .arg(output.height()));
    } else {
        say("unknown command " + command);
    }
}

}  // namespace

int main(int argc, char *argv[])
{
    EventGate::install();
    installAccessibleFactory();
    QApplication app(argc, argv);
    FrmMain window;
    auto *cmdStop = window.findChild<QPushButton *>("cmdStop");
    std::optional<KeepRunGoing> keepRunsGoing;
    if (QCoreApplication::arguments().contains(QStringLiteral("--keep-runs-going")))
        keepRunsGoing.emplace(cmdStop);
    const auto *primeOption = window.findChild<QRadioButton *>("optAction1");

    say(EventGate::isActive() ? "gate on" : "gate off");
    QObject::connect(window.findChild<QLineEdit *>("txtInput"), &QLineEdit::textChanged,
                     [](const QString &text) { say("entry " + text); });
    QObject::connect(&window, &QWidget::windowTitleChanged, [](const QString &title) { say("title " + title); });
    const RunStart runStart(cmdStop);
    const CloseMidRun closeMidRun(window);
    // Counted for as long as the process lives.
    static qint64 passes = 0;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [] { ++passes; });
    QObject::connect(cmdStop, &QPushButton::pressed, &window,
                     [] { say(QStringLiteral("stop-pressed %1 %2").arg(now()).arg(passes)); });
    QObject::connect(cmdStop, &QPushButton::clicked, &window,
                     [] { say(QStringLiteral("stop-clicked %1 %2").arg(now()).arg(passes)); });
    QObject::connect(&window, &FrmMain::runFinished, &window, [&] {
        say("ran " + runStart.startedAt + ' ' + now());
        say("finished " + window.outputText().replace("\r\n", "|"));
    });

    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray received;
    QObject::connect(&commands, &QSocketNotifier::activated, &window, [&] {
        char chunk[256];
        const ssize_t count = read(STDIN_FILENO, chunk, sizeof chunk);
        if (count <= 0) {
            commands.setEnabled(false);  // end of input
            return;
        }
        received.append(chunk, count);
        for (qsizetype end; (end = received.indexOf('\n')) >= 0; received.remove(0, end + 1))
            obey(window, QString::fromUtf8(received.left(end)).trimmed());
    });

    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    const QPoint centre = primeOption->mapToGlobal(primeOption->rect().center());
    say(QStringLiteral("prime-option %1 %2").arg(centre.x()).arg(centre.y()));
    const auto *cmdCompute = window.findChild<QPushButton *>("cmdCompute");
    const QPoint button = cmdCompute->mapToGlobal(cmdCompute->rect().center());
    say(QStringLiteral("buttons %1 %2").arg(button.x()).arg(button.y()));
    return QApplication::exec();
}
