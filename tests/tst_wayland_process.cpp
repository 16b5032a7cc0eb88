// The window in a real process on a private headless Wayland compositor.
// Run under tools/with-weston. The compositor has no input device, so the
// probe delivers keys and clicks itself, as the platform would (see
// window_probe.cpp).
#include "probe_process.h"

#include <QTest>

namespace {

// Every run lasts until it is stopped or ends on a small number, so that
// each command lands where it is meant to, however fast the run.
class Probe : public ProbeProcess {
public:
    Probe() : ProbeProcess("wayland", {"--keep-runs-going"}) {}
};

}  // namespace

class TestWaylandProcess : public QObject {
    Q_OBJECT

private slots:
    void runCompletes();
    void stopFromKeyboardAndButton();
    void closingMidRunEndsAtOnce();
};

void TestWaylandProcess::runCompletes()
{
    Probe probe;
    QVERIFY(!probe.waitForLine("prime-option").isEmpty());
    probe.send("type 12");
    probe.send("key Return");
    QCOMPARE(probe.waitForLine("finished"), "finished Factors of 12:|1|2|3|4|6|");
}

void TestWaylandProcess::stopFromKeyboardAndButton()
{
    Probe probe;
    QVERIFY(!probe.waitForLine("prime-option").isEmpty());
    probe.send("type 999999937");
    probe.send("click optAction1");
    probe.send("key Return");
    QCOMPARE(probe.waitForLine("running"), "running");
    probe.send("key Escape");
    QCOMPARE(probe.waitForLine("finished"), "finished Aborted!");

    // Back in Factor mode.
    probe.send("key Return");
    QCOMPARE(probe.waitForLine("running"), "running");
    probe.send("click cmdStop");
    QCOMPARE(probe.waitForLine("finished"), "finished Factors of 999999937:|1|Aborted!");
}

void TestWaylandProcess::closingMidRunEndsAtOnce()
{
    Probe probe;
    QVERIFY(!probe.waitForLine("prime-option").isEmpty());
    probe.send("type 999999937");
    probe.send("key Return");
    QCOMPARE(probe.waitForLine("running"), "running");

    probe.send("close");
    QVERIFY(probe.process.waitForFinished(30000));
    QCOMPARE(probe.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.process.exitCode(), 0);
    // The run did not return into the window: nothing was restored or written.
    QCOMPARE(probe.process.readAllStandardOutput(), QByteArray());
}

QTEST_GUILESS_MAIN(TestWaylandProcess)
#include "tst_wayland_process.moc"
