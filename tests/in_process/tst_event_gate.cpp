// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

// The event gate during a run: what is queued for the GUI thread, from
// whatever source, is still handled. A posted event is handled at the next
// candidate at the latest; a timer or a socket notifier once the gate's
// watcher has seen it due or ready, which the benchmark times.
#include "divisor_search.h"
#include "event_gate.h"
#include "window_fixture.h"

#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Runs on the largest nine-digit prime, one after another, whose events go
// through the gate as the window's do. It counts the candidates it visits
// and stops when asked, or after ten seconds whatever happens.
class GatedRun {
public:
    std::atomic<long> candidate{0};  // the step at which it last asked about events
    std::atomic<bool> stop{false};

    void start()
    {
        std::thread watchdog([this] {
            const auto giveUp = Clock::now() + std::chrono::seconds(10);
            while (!stop.load() && Clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            stop.store(true);
        });
        // A run takes under a second; the tests may need longer.
        while (!stop.load())
            trelvane::runDivisorSearch(999999937, "999999937", trelvane::Mode::Prime, *this);
        watchdog.join();
    }

    std::string readOutput() const { return {}; }
    void writeOutput(std::string_view) {}
    bool stopRequested() const { return stop.load(std::memory_order_relaxed); }
    bool eventsMayBePending()
    {
        candidate.store(++steps, std::memory_order_relaxed);
        // The step is seen by other threads before this step looks at the
        // gate's flag; see eventPostedFromAnotherThread.
        std::atomic_thread_fence(std::memory_order_seq_cst);
        return EventGate::eventsMayBePending();
    }
    void processPendingEvents(const trelvane::RunDisplays &)
    {
        ++passes;
        QCoreApplication::processEvents();
    }

    long passes = 0;  // candidates whose events were processed

private:
    long steps = 0;
};

class Posted : public QEvent {
public:
    Posted()
        : QEvent(QEvent::User)
    {
    }
};

// Calls `handle` for every event posted to it.
class Receiver : public QObject {
public:
    std::function<void()> handle;
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        handle();
        return true;
    }
};

// Starts `run` with a 16 ms timer that stops it at its tenth timeout, and
// gives the number of timeouts.
int timeoutsDuringARun(GatedRun &run)
{
    int fired = 0;
    QTimer timer;
    timer.setInterval(16);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++fired == 10)
            run.stop = true;
    });
    timer.start();
    run.start();
    return fired;
}

}  // namespace

class TestEventGate : public QObject {
    Q_OBJECT

private slots:
    void isActive();
    void eventPostedFromAnotherThread();
    void zeroTimerQueuedDuringEvents();
    void timerFiresDuringARun();
    void socketNotifierFires_data();
    void socketNotifierFires();
    // Last: it puts the gate aside for good.
    void failedWatcherLeavesNothingUnhandled();
};

void TestEventGate::isActive()
{
    // The suite runs on a platform the gate knows; otherwise the tests
    // below would pass without it.
    QVERIFY(EventGate::isActive());
}

void TestEventGate::eventPostedFromAnotherThread()
{
    GatedRun run;
    Receiver receiver;
    long handledAt = -1;
    receiver.handle = [&] {
        handledAt = run.candidate.load();
        run.stop = true;
    };
    std::atomic<long> postedAt{-1};
    std::thread poster([&] {
        while (run.candidate.load() < 100000 && !run.stop.load())
            std::this_thread::yield();
        QCoreApplication::postEvent(&receiver, new Posted);
        // A fence on each side: this thread raises the flag and then reads
        // the step, the run stores the step and then reads the flag. Either
        // the step read here is the one at which the run saw the flag, or an
        // earlier one, so the run sees it at the step after at the latest.
        // Without the fences a store may wait in its core's store buffer
        // while the other core reads the old value: the run then passed up
        // to 16 more steps here, and 4 during a package build's tests.
        std::atomic_thread_fence(std::memory_order_seq_cst);
        postedAt = run.candidate.load();
    });
    run.start();
    poster.join();

    QVERIFY2(handledAt > 0, "the posted event was not handled during the run");
    QVERIFY2(handledAt <= postedAt + 1,
             qPrintable(QString("posted at %1, handled at %2").arg(postedAt.load()).arg(handledAt)));
}

void TestEventGate::zeroTimerQueuedDuringEvents()
{
    GatedRun run;
    long queuedAt = -1, handledAt = -1;
    QTimer::singleShot(0, this, [&] {
        queuedAt = run.candidate.load();
        QTimer::singleShot(0, this, [&] {
            handledAt = run.candidate.load();
            run.stop = true;
        });
    });
    run.start();

    QVERIFY(queuedAt > 0);
    QCOMPARE(handledAt, queuedAt + 1);
}

// How soon timers and notifiers fire during a run is a matter of the
// machine's load; the benchmark measures it. Here they must fire at all: a
// run only looks at the thread's events once the gate's watcher has raised
// its flag for them.
void TestEventGate::timerFiresDuringARun()
{
    // Every firing sets the next deadline; a watcher that missed one would
    // leave the run to its ten seconds.
    GatedRun run;
    QCOMPARE(timeoutsDuringARun(run), 10);
}

void TestEventGate::socketNotifierFires_data()
{
    QTest::addColumn<QSocketNotifier::Type>("type");
    // A pipe that another thread writes into, or empties once it was full.
    QTest::newRow("read") << QSocketNotifier::Read;
    QTest::newRow("write") << QSocketNotifier::Write;
}

void TestEventGate::socketNotifierFires()
{
    QFETCH(QSocketNotifier::Type, type);
    const bool reading = type == QSocketNotifier::Read;
    int pipeEnds[2];
    QCOMPARE(pipe(pipeEnds), 0);
    if (!reading) {
        QCOMPARE(fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK), 0);
        char block[4096] = {};
        while (write(pipeEnds[1], block, sizeof block) > 0) {}
    }
    GatedRun run;
    QSocketNotifier notifier(pipeEnds[reading ? 0 : 1], type);
    std::atomic<long> readyAt{-1};
    std::atomic<bool> made{false};
    long handledAt = -1;
    QObject::connect(&notifier, &QSocketNotifier::activated, &notifier, [&] {
        handledAt = run.candidate.load();
        notifier.setEnabled(false);
        run.stop = true;
    });
    // Made ready in the middle of the run: a byte to read, or room to write.
    std::thread other([&] {
        while (run.candidate.load() < 100000 && !run.stop.load())
            std::this_thread::yield();
        readyAt = run.candidate.load();
        char block[65536];
        made = reading ? write(pipeEnds[1], "x", 1) == 1 : read(pipeEnds[0], block, sizeof block) > 0;
    });
    run.start();
    other.join();
    close(pipeEnds[0]);
    close(pipeEnds[1]);

    QVERIFY(made.load());
    QVERIFY2(readyAt >= 100000 && handledAt >= readyAt,
             qPrintable(QString("ready at %1, handled at %2").arg(readyAt.load()).arg(handledAt)));
}

void TestEventGate::failedWatcherLeavesNothingUnhandled()
{
    // The watcher polls its wake-up descriptor and the notifiers'. With the
    // process allowed fewer descriptors than that, the system refuses the
    // poll, as it may refuse any call: the gate must then step aside rather
    // than leave timers and descriptors unwatched.
    QVERIFY(EventGate::isActive());
    int pipeEnds[2];
    QCOMPARE(pipe(pipeEnds), 0);
    rlimit limit{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlimit tooFew{1, limit.rlim_max};
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &tooFew), 0);
    bool failed = false;
    {
        QSocketNotifier notifier(pipeEnds[0], QSocketNotifier::Read);  // the watcher polls again
        // Waiting without handling events, which the same limit would upset.
        const auto giveUp = Clock::now() + std::chrono::seconds(30);
        while (!(failed = !EventGate::isActive()) && Clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &limit), 0);
    }
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    QVERIFY2(failed, "the watcher's poll was refused, yet the gate says it is active");

    // Every candidate now processes events, and timers fire as before.
    GatedRun run;
    QCOMPARE(timeoutsDuringARun(run), 10);
    // All but the last candidate, where the run saw the stop.
    QCOMPARE(run.passes + 1, run.candidate.load());
}

WINDOW_TEST_MAIN(TestEventGate)
#include "tst_event_gate.moc"
