// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

// The window in a real process on a real X server, driven by real key and
// mouse input. Run under tools/with-xvfb, which supplies DISPLAY.
#include "probe_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

namespace {

// Runs a command to its end; true when it succeeded. Its stdout goes to `output`.
bool run(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool xdotool(const QStringList &arguments)
{
    return run("xdotool", arguments);
}

class Probe : public ProbeProcess {
public:
    QString window;
    QPoint primeOption;
    QPoint buttons;  // where Compute and Stop stand

    // Every run lasts until it is stopped or ends on a small number, so that
    // a key or click sent from here lands in the run, however fast it is.
    Probe()
        : ProbeProcess("xcb", {"--keep-runs-going"})
    {
    }

    // Asks the window to close, as a window manager's close button does, and
    // waits for the program to end (giving up only on a hung one).
    bool closeWindow() { return run(X_CLOSE_WINDOW, {window}) && process.waitForFinished(30000); }

    // Waits until the window is shown and has the keyboard focus.
    bool ready()
    {
        const QStringList position = waitForLine("prime-option ").split(' ');
        if (position.size() != 3)
            return false;
        primeOption = QPoint(position[1].toInt(), position[2].toInt());
        const QStringList place = waitForLine("buttons ").split(' ');
        if (place.size() != 3)
            return false;
        buttons = QPoint(place[1].toInt(), place[2].toInt());
        QString found;
        if (!run("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Factor Trelvane$"}, &found))
            return false;
        const QStringList windows = found.split('\n');
        if (windows.size() != 1) {
            qWarning() << "windows named Factor Trelvane:" << windows;
            return false;
        }
        window = windows.front();
        return xdotool({"windowfocus", "--sync", window});
    }
};

}  // namespace

class TestWindowProcess : public QObject {
    Q_OBJECT

private slots:
    void closingMidRunEndsAtOnce();
    void destroyedWindowEndsTheProgram_data();
    void destroyedWindowEndsTheProgram();
    void keysAndMouse();
    void deadKeys();
    void doubleClickOnStopIsOneClick();
    void resizedMidRun();
};

void TestWindowProcess::closingMidRunEndsAtOnce()
{
    Probe probe;
    QVERIFY(probe.ready());
    QVERIFY(xdotool({"type", "--delay", "20", "999999937"}));
    QVERIFY(xdotool({"key", "Return"}));
    QCOMPARE(probe.waitForLine("running"), "running");

    QVERIFY(probe.closeWindow());
    QCOMPARE(probe.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.process.exitCode(), 0);
    // The run did not return into the window: nothing was restored or
    // written, and nothing handled after the close that the probe told of.
    const QList<QByteArray> told = probe.process.readAllStandardOutput().split('\n');
    QCOMPARE(told.size(), 2);
    QVERIFY2(told[0].startsWith("closed-mid-run "), told[0]);
    QCOMPARE(told[1], QByteArray());
    QCOMPARE(probe.process.readAllStandardError(), QByteArray());
}

void TestWindowProcess::destroyedWindowEndsTheProgram_data()
{
    QTest::addColumn<bool>("midRun");
    QTest::newRow("idle") << false;
    QTest::newRow("mid-run") << true;
}

void TestWindowProcess::destroyedWindowEndsTheProgram()
{
    QFETCH(bool, midRun);

    Probe probe;
    QVERIFY(probe.ready());
    if (midRun) {
        QVERIFY(xdotool({"type", "--delay", "20", "999999937"}));
        QVERIFY(xdotool({"key", "Return"}));
        QCOMPARE(probe.waitForLine("running"), "running");
    }
    // Another client destroys the window, with no request to close it first.
    QVERIFY(xdotool({"windowclose", probe.window}));
    QVERIFY2(probe.process.waitForFinished(30000), "the program outlived its window by 30 s");
    QCOMPARE(probe.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.process.exitCode(), 0);
    // At once, as a close ends a run: nothing was restored or written.
    const QByteArray told = probe.process.readAllStandardOutput();
    QVERIFY2(!told.contains("finished"), told.constData());
    QCOMPARE(probe.process.readAllStandardError(), QByteArray());
}

void TestWindowProcess::keysAndMouse()
{
    Probe probe;
    QVERIFY(probe.ready());
    QVERIFY(xdotool({"type", "--delay", "20", "1x2-3"}));

    // Enter starts a Factor run on what the filter let through.
    QVERIFY(xdotool({"key", "Return"}));
    QCOMPARE(probe.waitForLine("finished"), "finished Factors of 123:|1|3|41|");

    // A click on Prime, then Alt+P starts a Prime run and Esc stops it.
    QVERIFY(xdotool({"key", "BackSpace", "BackSpace", "BackSpace"}));
    QVERIFY(xdotool({"type", "--delay", "20", "999999937"}));
    QVERIFY(xdotool(
        {"mousemove", QString::number(probe.primeOption.x()), QString::number(probe.primeOption.y()), "click", "1"}));
    QVERIFY(xdotool({"key", "alt+p"}));
    QCOMPARE(probe.waitForLine("running"), "running");
    // Esc ends the run on the largest nine-digit prime before its verdict.
    QVERIFY(xdotool({"key", "Escape"}));
    QCOMPARE(probe.waitForLine("finished"), "finished Aborted!");

    // Back in Factor mode: Alt+F starts, Alt+S stops.
    QVERIFY(xdotool({"key", "alt+f"}));
    QCOMPARE(probe.waitForLine("running"), "running");
    QVERIFY(xdotool({"key", "alt+s"}));
    QCOMPARE(probe.waitForLine("finished"), "finished Factors of 999999937:|1|Aborted!");

    // Esc while idle leaves the window open; closing it then ends the program.
    QVERIFY(xdotool({"key", "Escape"}));
    QVERIFY(!probe.process.waitForFinished(300));
    QVERIFY(probe.closeWindow());
    const QByteArray errors = probe.process.readAllStandardError();
    QVERIFY2(probe.process.exitCode() == 0, errors.constData());
    QCOMPARE(errors, QByteArray());
}

void TestWindowProcess::deadKeys()
{
    // Qt's compose input turns a dead key and the key after it into one
    // character, which reaches the entry from the input method rather than
    // as a key. A composed character that is not a digit is dropped like a
    // typed one; a sequence that composes nothing types its second key.
    QFile composeTables("/usr/share/X11/locale/compose.dir");
    if (!composeTables.open(QIODevice::ReadOnly) || !composeTables.readAll().contains("\tC.UTF-8\n"))
        QSKIP("the system has no compose table for the probe's locale (C.UTF-8)");
    // The dead keys are on the keyboard (US international), as they are for
    // a user who types them. Otherwise xdotool binds each to a spare key
    // for the moment of its press, and a busy program that reads the
    // keyboard map later finds nothing there.
    QVERIFY(run("setxkbmap", {"-layout", "us", "-variant", "intl"}));
    Probe probe;
    QVERIFY(probe.ready());
    QVERIFY(xdotool({"type", "--delay", "20", "123"}));
    for (const QStringList &keys :
         {QStringList{"dead_circumflex", "1"}, QStringList{"dead_acute", "e"}, QStringList{"dead_grave", "4"}})
        QVERIFY(xdotool(QStringList{"key", "--delay", "50"} + keys));
    QVERIFY(xdotool({"key", "Return"}));
    QCOMPARE(probe.waitForLine("finished"), "finished Factors of 1234:|1|2|617|");
    QVERIFY(probe.closeWindow());
    QVERIFY(run("setxkbmap", {"-layout", "us"}));
}

void TestWindowProcess::doubleClickOnStopIsOneClick()
{
    Probe probe;
    QVERIFY(probe.ready());
    QVERIFY(xdotool({"type", "--delay", "20", "999999937"}));
    QVERIFY(xdotool({"key", "Return"}));
    QCOMPARE(probe.waitForLine("running"), "running");

    // The second click lands on Compute, back in Stop's place.
    QVERIFY(xdotool({"mousemove", QString::number(probe.buttons.x()), QString::number(probe.buttons.y()), "click",
                     "--repeat", "2", "--delay", "100", "1"}));
    QCOMPARE(probe.waitForLine("finished"), "finished Factors of 999999937:|1|Aborted!");
    QCOMPARE(probe.waitForLine("running", 500), QString());
    QVERIFY(probe.closeWindow());
    QCOMPARE(probe.process.exitCode(), 0);
}

void TestWindowProcess::resizedMidRun()
{
    Probe probe;
    QVERIFY(probe.ready());
    const auto geometry = [&] {
        probe.send("geometry");
        return probe.waitForLine("geometry ").split(' ');
    };
    const QStringList before = geometry();
    QCOMPARE(before.size(), 5);

    // 735134400 has 1343 divisors, which turn up all through the run.
    QVERIFY(xdotool({"type", "--delay", "20", "735134400"}));
    QVERIFY(xdotool({"key", "Return"}));
    QCOMPARE(probe.waitForLine("running"), "running");
    const int wider = 300, taller = 200;
    QVERIFY(xdotool({"windowsize", probe.window, QString::number(before[1].toInt() + wider),
                     QString::number(before[2].toInt() + taller)}));

    // The output box takes all the room the window is given, once the
    // window has heard of its new size.
    const QStringList expected{"geometry", QString::number(before[1].toInt() + wider),
                               QString::number(before[2].toInt() + taller), QString::number(before[3].toInt() + wider),
                               QString::number(before[4].toInt() + taller)};
    QStringList after;
    QElapsedTimer clock;
    clock.start();
    while ((after = geometry()) != expected && clock.elapsed() < 30000)
        QTest::qWait(50);
    QCOMPARE(after, expected);

    // All of that happened in the middle of the run, which only Esc ended.
    QVERIFY(xdotool({"key", "Escape"}));
    const QString finished = probe.waitForLine("finished");
    QVERIFY2(finished.startsWith("finished Factors of 735134400:|1|") && finished.endsWith("|Aborted!"),
             qPrintable(finished));
    QVERIFY(probe.closeWindow());
}

QTEST_GUILESS_MAIN(TestWindowProcess)
#include "tst_window_process.moc"
