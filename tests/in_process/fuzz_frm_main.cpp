// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

// A coverage-guided fuzz target for the whole window. Each input is a
// sequence of a user's actions on one FrmMain, shown on the offscreen
// platform: keys and clicks delivered through the platform window as a
// desktop delivers them, typing and pastes in the entry box, the mode
// chosen by click, key and code, Compute and Stop by click, double-click,
// Enter, Esc, their access keys and their press action as a screen reader
// calls it, passes of the event loop, waits, focus moves, resizes and the
// close. Actions happen while idle and in the middle of runs: a run is kept
// going by an event always queued for the window's thread, and the input
// says at which candidates it acts, so a run is stopped at the candidate
// the input chose on any machine. Some runs go at full speed instead, with
// nothing queued but what the input queued before them, which the event
// gate must let in at the first candidate.
//
// After every action the window must keep its state table, and after every
// run the output must be exactly the run's; an action that breaks the model
// prints what was done and aborts, so that libFuzzer keeps the input and
// the replay test fails on it.
//
// The model:
// - idle: the entry enabled, Compute shown with "&Factor" or "&Prime" by
//   the mode, Stop hidden, both mode buttons enabled and one selected, the
//   title by the mode, the displays "Ready", 0 and empty, and the output
//   box as the last run left it;
// - running: the entry disabled and its text as the run started, Compute
//   hidden, Stop shown with "&Stop", or "Aborting..." once clicked, both
//   mode buttons disabled, and neither the mode nor the title changes;
// - a run starts from a Compute click while idle with a number in the
//   entry (a click, Space on it, Enter anywhere but in the output box, its
//   access key, its press action), and from nothing else;
// - a Stop click (a click, Space, Esc, Alt+S while its caption has it, its
//   press action) at candidate k's events ends the run at candidate k + 1,
//   which is still examined: the whole output of Factor mode, its list to
//   k + 1 then "Aborted!", a Prime verdict found at k + 1, or "Aborted!";
//   one at the last candidate's events lets the run end as it would;
// - 0 and 1 are not prime;
// - after every run the window is idle in Factor mode;
// - a press action clicks in the next pass of events, on its button as it
//   was shown when pressed: one on a hidden button, or whose button has
//   been hidden or shown since (a run started or ended), does nothing;
// - a second press on Compute or Stop within the double-click interval of
//   the last one taken is dropped, and so is a press on Compute within it
//   of a Stop; a double-click's second press always is;
// - the close ends the program, at once during a run.
//
// The close is observed in a child process: the target forks, the child
// closes the window and reports by its exit status what the close did, and
// the parent, whose program has then ended, goes no further with the input.

#include "accessibility/accessible_factory.h"
#include "event_gate.h"
#include "frm_main.h"
#include "fuzz_input.h"
#include "number_entry.h"
#include "progress_bar.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleHints>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

// libFuzzer counts each of these that a run raises as a feature of the
// input, so inputs that reach new states of the window are kept.
__attribute__((section("__libfuzzer_extra_counters"))) uint8_t stateCounters[1 << 14];

// Short, so that the fuzzer can wait it out often; long enough that most
// actions after a press come well within it, even on a loaded machine.
constexpr int doubleClickInterval = 15;
constexpr qint64 nanosPerMilli = 1000000;
// Runs let go at full speed with nothing queued to stop them are kept to
// numbers whose run is over in moments.
constexpr qint32 largestFullSpeedRun = 200000;
constexpr int actionsPerInput = 40;

// The window, built as the program builds it.
std::unique_ptr<FrmMain> makeWindow()
{
    return std::make_unique<FrmMain>();
}

using Input = FuzzInput;

// The monotonic clock that QElapsedTimer reads too.
qint64 now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString quoted(const QString &s)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : s) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f && c != u'"' && c != u'\\')
            out += c;
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else
            out += QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QChar(u'0'));
    }
    return out + u'"';
}

// A Factor run's heading and the divisors it has found up to a candidate.
QString factorList(qint32 n, const QString &text, uint32_t upTo)
{
    QString out = QStringLiteral("Factors of %1:\r\n").arg(text);
    for (uint32_t i = 1; i <= upTo; ++i) {
        if (uint32_t(n) % i == 0)
            out += QStringLiteral("%1\r\n").arg(i);
    }
    return out;
}

// The output of a run of n, typed as text, in the mode: one stopped while
// it handled its events at candidate stoppedAt, or one that nothing stopped.
QString expectedOutput(qint32 n, const QString &text, bool prime, std::optional<uint32_t> stoppedAt)
{
    const auto last = uint32_t(n / 2);
    if (!prime) {
        const bool aborted = stoppedAt && *stoppedAt < last;
        const QString out = factorList(n, text, aborted ? *stoppedAt + 1 : last);
        return aborted ? out + QStringLiteral("Aborted!") : out;
    }
    QString notPrime = QStringLiteral("%1 is not prime.").arg(n);
    if (n < 2)
        return notPrime;
    const bool aborted = stoppedAt && *stoppedAt < last;
    const uint32_t examined = aborted ? *stoppedAt + 1 : last;
    for (uint32_t i = 2; i <= examined; ++i) {
        if (uint32_t(n) % i == 0)
            return notPrime;
    }
    return aborted ? QStringLiteral("Aborted!") : QStringLiteral("%1 is prime.").arg(n);
}

// A moment known to lie between two readings of the clock.
struct Span {
    qint64 from;
    qint64 to;
};

enum class Within { No, Yes, Maybe };

// One of the window's double-click timers, as far as the model knows when
// it was started. Whether it has its interval left at a check made in a
// span: QElapsedTimer counts whole milliseconds, and has expired once past
// the interval.
struct Clock {
    std::optional<Span> started;
    bool optional = false;  // the window may not have started it at all

    Within at(Span check) const
    {
        if (!started)
            return Within::No;
        const qint64 limit = (doubleClickInterval + 1) * nanosPerMilli;
        if (check.from - started->to >= limit)
            return Within::No;
        if (check.to - started->from < limit && !optional)
            return Within::Yes;
        return Within::Maybe;
    }
};

Within either(Within a, Within b)
{
    if (a == Within::Yes || b == Within::Yes)
        return Within::Yes;
    return a == Within::Maybe || b == Within::Maybe ? Within::Maybe : Within::No;
}

// A click queued by a press action, not yet handled.
struct QueuedClick {
    int serial;
    bool stop;
    int run;  // the run it was queued in, or 0 while idle
    uint32_t pass;  // the candidate of the pass it was queued in
    bool live;  // its button shown when pressed, and neither hidden nor shown since
};

class Session;
bool trace = false;

// The event that keeps one run going.
class KeepGoing : public QEvent {
public:
    explicit KeepGoing(int run)
        : QEvent(QEvent::User)
        , run(run)
    {
    }
    const int run;
};

// Watches the window's buttons ahead of the window's own filter, keeps a run
// going, and carries actions queued for the next pass of events.
class Observer : public QObject {
public:
    explicit Observer(Session &s)
        : s(s)
    {
    }

    static constexpr QEvent::Type queuedAction = QEvent::Type(QEvent::User + 1);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    Session &s;
};

class Session {
public:
    explicit Session(Input &in)
        : in(in)
    {
        window->show();
        window->activateWindow();
        // The offscreen platform activates it in the next pass or so;
        // QTest's wait would sleep ten milliseconds at a time.
        QDeadlineTimer giveUp(5000);
        while (!window->isActiveWindow() && !giveUp.hasExpired())
            QCoreApplication::processEvents();
        if (!window->isActiveWindow())
            fail(QStringLiteral("the window never became active"));
        for (QPushButton *button : {compute, stop})
            button->installEventFilter(&observer);
        // Compute's released comes just before its click, which is the whole
        // run; Stop's click is over at once.
        QObject::connect(compute, &QAbstractButton::released, &observer, [this] { clicked(false); });
        QObject::connect(stop, &QAbstractButton::clicked, &observer, [this] { clicked(true); });
        QObject::connect(compute, &QAbstractButton::pressed, &observer, [this] { pressed(false); });
        QObject::connect(stop, &QAbstractButton::pressed, &observer, [this] { pressed(true); });
        QGuiApplication::clipboard()->clear();
        checkState();
    }

    ~Session()
    {
        for (QPushButton *button : {compute, stop})
            button->removeEventFilter(&observer);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void actions()
    {
        while (!ended && !in.atEnd() && steps < actionsPerInput) {
            // Clicks queued in a run that came after it are handled before
            // the user's next action, as the event loop handles them.
            if (std::any_of(queue.cbegin(), queue.cend(), [](auto &q) { return q.run != 0; }))
                pass();
            else
                action();
        }
        // What is still queued is handled, as the event loop would.
        for (int k = 0; k < 3 && !ended && !queue.empty(); ++k)
            pass();
    }

    // --- what the observer reports ---

    void runStarts()
    {
        log << QStringLiteral("    (a run starts)");
        if (!runExpected)
            fail(QStringLiteral("a run started without a Compute click while idle with a number"));
        runExpected = false;
        run.running = true;
        ++run.id;
        buttonsShownAnew();
        run.text = entry->text();
        run.n = numberFromText(run.text).value_or(0);  // a number: runExpected says so
        run.prime = mode == 1;
        run.first = run.prime ? 2 : 1;
        run.last = uint32_t(run.n / 2);
        run.passes = 0;
        run.candidate = 0;
        run.stoppedAt.reset();
        run.stopClicked = false;
        run.keptGoing = !fullSpeedNext || (!actionQueued && run.n > largestFullSpeedRun);
        fullSpeedNext = false;
        // Clicks queued before the run come in its first pass, before the
        // actions there.
        run.outer = context;
        context = nullptr;
        if (run.keptGoing) {
            wait = readWait();
            postKeepGoing();
        }
        countState(QStringLiteral("run starts"));
    }

    void runEnds()
    {
        log << QStringLiteral("    (the run ends)");
        if (!run.running)
            fail(QStringLiteral("Stop was hidden while idle"));
        run.running = false;
        buttonsShownAnew();
        // Where a run kept going ended by itself, its events were handled at
        // every candidate up to its last; one stopped had them at its stop.
        if (run.keptGoing && run.first <= run.last) {
            uint32_t lastPass = run.last;
            if (run.stoppedAt)
                lastPass = *run.stoppedAt;
            else if (run.prime)
                lastPass = std::min(run.last, smallestDivisor(run.n, run.last) - 1);
            const uint32_t reached = run.passes == 0 ? run.first - 1 : run.candidate;
            if (reached != lastPass)
                fail(QStringLiteral("the run's events were last handled at candidate %1, not %2")
                         .arg(reached)
                         .arg(lastPass));
        }
        output = expectedOutput(run.n, run.text, run.prime, run.stoppedAt);
        mode = 0;
        context = run.outer;
        countState(QStringLiteral("run ends"));
    }

    // A pass of the run's events, at its next candidate.
    void keepGoing(int runId)
    {
        if (!run.running || !run.keptGoing || runId != run.id)
            return;
        postKeepGoing();
        run.candidate = run.passes == 0 ? run.first : run.candidate + 1;
        ++run.passes;
        const uint32_t c = run.candidate;
        if (c > run.last)
            fail(QStringLiteral("events were handled at candidate %1, past the last, %2").arg(c).arg(run.last));
        if (run.prime && uint32_t(run.n) % c == 0)
            fail(QStringLiteral("events were handled at candidate %1, which divides %2").arg(c).arg(run.n));
        if (run.stoppedAt && *run.stoppedAt < c)
            fail(QStringLiteral("events were handled at candidate %1 after a stop at %2").arg(c).arg(*run.stoppedAt));
        // A click queued before this pass has come in an earlier one; one
        // whose button has been hidden or shown since did nothing there.
        for (auto q = queue.begin(); q != queue.end();) {
            if (q->run == run.id && q->pass + 1 >= c) {
                ++q;
            } else if (!q->live) {
                q = queue.erase(q);
            } else {
                fail(QStringLiteral("a click queued at candidate %1 was not handled in the next pass").arg(q->pass));
            }
        }
        if (ended) {
            stopByCode();
            return;
        }
        if (wait > 0) {
            --wait;
            return;
        }
        if (in.atEnd() || steps >= actionsPerInput) {
            stopByCode();
            return;
        }
        action();
        wait = readWait();
        context = nullptr;
    }

    void queuedActionComes()
    {
        log << QStringLiteral("    (the queued action comes)");
        actionQueued = false;
        act(
            QStringLiteral("(queued) Esc"), [this] { sendKey(Qt::Key_Escape, Qt::NoModifier); },
            run.running ? Allow{Click::None, Click::Must} : Allow{});
        context = nullptr;
    }

    // A press or a double-click's second press arriving at a button, or a
    // release.
    bool buttonEvent(QPushButton *button, QEvent *event)
    {
        const bool isStop = button == stop;
        const qint64 t = now();
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            resolvePress(t);
            if (isStop != run.running)
                fail(QStringLiteral("a press came to %1, which should be hidden").arg(button->objectName()));
            if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
                return false;
            press = PressSeen{isStop, event->type() == QEvent::MouseButtonDblClick, t};
            return false;
        }
        case QEvent::MouseButtonRelease:
            resolvePress(t);
            // A button held down by its press clicks on the release.
            if (button->isDown())
                expectClick(isStop);
            return false;
        default: return false;
        }
    }

    void pressed(bool isStop)
    {
        if (!press || press->stop != isStop)
            return;
        const qint64 t = now();
        if (dropped(*press, t) == Within::Yes)
            fail(QStringLiteral("a press within the double-click interval went to the button"));
        pressClock = Clock{Span{press->at, t}};
        press.reset();
    }

private:
    enum class Click { None, Must };
    struct Allow {
        Click compute = Click::None;
        Click stop = Click::None;
        bool text = false;  // the entry's text may change
        bool mode = false;  // the mode may change to either
    };
    struct Context {
        Allow allow;
        bool computeClicked = false;
        bool stopClicked = false;
    };
    struct PressSeen {
        bool stop;
        bool secondOfDoubleClick;
        qint64 at;  // before the window's filter saw it
    };
    struct RunModel {
        bool running = false;
        int id = 0;
        QString text;
        qint32 n = 0;
        bool prime = false;
        uint32_t first = 1;
        uint32_t last = 0;
        uint32_t passes = 0;
        uint32_t candidate = 0;  // of the last pass
        std::optional<uint32_t> stoppedAt;
        bool stopClicked = false;
        bool keptGoing = true;
        struct Context *outer = nullptr;  // the action that started it
    };

    Input &in;
    std::unique_ptr<FrmMain> window = makeWindow();
    Observer observer{*this};
    NumberEntry *entry = window->findChild<NumberEntry *>(QStringLiteral("txtInput"));
    QPushButton *compute = window->findChild<QPushButton *>(QStringLiteral("cmdCompute"));
    QPushButton *stop = window->findChild<QPushButton *>(QStringLiteral("cmdStop"));
    QRadioButton *factor = window->findChild<QRadioButton *>(QStringLiteral("optAction0"));
    QRadioButton *prime = window->findChild<QRadioButton *>(QStringLiteral("optAction1"));
    QPlainTextEdit *outputBox = window->findChild<QPlainTextEdit *>(QStringLiteral("txtOutput"));
    QLabel *status = window->findChild<QLabel *>(QStringLiteral("lblStatus"));
    QLabel *position = window->findChild<QLabel *>(QStringLiteral("lblCurrent"));
    ProgressBar *bar = window->findChild<ProgressBar *>(QStringLiteral("ProgressBar1"));

    QStringList log;
    int steps = 0;
    bool ended = false;  // the window was closed: the program has ended
    int mode = 0;
    QString output;
    RunModel run;
    bool runExpected = false;
    bool fullSpeedNext = false;
    bool actionQueued = false;
    std::deque<QueuedClick> queue;
    int serials = 0;
    Context *context = nullptr;  // the action under way, or none for queued clicks
    Clock pressClock;
    Clock stopClock;
    std::optional<PressSeen> press;
    qint64 actionStart = 0;
    int wait = 0;
    static inline int mouseTime = 0;

    QWindow *handle() const { return window->windowHandle(); }

    // Keys and clicks as the platform delivers them, one event at a time;
    // QTest's own functions handle the queued events after each one, which
    // would put a pass of events where the user made none.
    static QString keyText(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
            return key >= Qt::Key_A && key <= Qt::Key_Z && modifiers == Qt::ControlModifier
                       ? QString(QChar(char16_t(key - Qt::Key_A + 1)))
                       : QString();
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return QString(QChar(char16_t(u'0' + key - Qt::Key_0)));
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return QString(QChar(char16_t(u'a' + key - Qt::Key_A)));
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return QStringLiteral("\r");
        case Qt::Key_Escape: return QStringLiteral("\x1b");
        case Qt::Key_Space: return QStringLiteral(" ");
        case Qt::Key_Tab: return QStringLiteral("\t");
        case Qt::Key_Backspace: return QStringLiteral("\b");
        case Qt::Key_Delete: return QStringLiteral("\x7f");
        default: return {};
        }
    }

    void sendKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        const QString text = keyText(key, modifiers);
        qt_handleKeyEvent(handle(), QEvent::KeyPress, key, modifiers, text);
        if (!ended)
            qt_handleKeyEvent(handle(), QEvent::KeyRelease, key, modifiers, text);
    }

    void sendClick(const QPoint &at, bool twice)
    {
        const QPointF global = handle()->mapToGlobal(QPointF(at));
        // Far enough from the last click that the platform does not make a
        // double-click of the two.
        mouseTime += 1000;
        for (int k = 0; k < (twice ? 2 : 1) && !ended; ++k) {
            qt_handleMouseEvent(handle(), at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                                Qt::NoModifier, ++mouseTime);
            if (!ended)
                qt_handleMouseEvent(handle(), at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                                    Qt::NoModifier, ++mouseTime);
        }
    }

    int readWait()
    {
        const uint8_t b = in.byte();
        return b < 240 ? b % 24 : (b - 239) * 200;
    }

    // The first candidate of Prime mode that divides n, or the one past the last.
    static uint32_t smallestDivisor(qint32 n, uint32_t last)
    {
        for (uint32_t i = 2; i <= last; ++i) {
            if (uint32_t(n) % i == 0)
                return i;
        }
        return last + 1;
    }

    void postKeepGoing() { QCoreApplication::postEvent(&observer, new KeepGoing(run.id)); }

    uint32_t candidateNow() const { return run.passes == 0 ? run.first : run.candidate; }

    // Whether the window drops a press that its filter checked between the
    // press's arrival and t.
    Within dropped(const PressSeen &p, qint64 t) const
    {
        if (p.secondOfDoubleClick)
            return Within::Yes;
        const Span check{p.at, t};
        const Within drop = pressClock.at(check);
        return p.stop ? drop : either(drop, stopClock.at(check));
    }

    // A press whose fate is known by now: it went to the button or not.
    void resolvePress(qint64 t)
    {
        if (!press)
            return;
        if (dropped(*press, t) == Within::No)
            fail(QStringLiteral("a press on %1 was dropped outside the double-click interval")
                     .arg(press->stop ? QStringLiteral("Stop") : QStringLiteral("Compute")));
        press.reset();
    }

    void expectClick(bool isStop)
    {
        if (context) {
            (isStop ? context->allow.stop : context->allow.compute) = Click::Must;
        }
    }

    // A click of Compute (just before it acts) or of Stop (just after).
    void clicked(bool isStop)
    {
        log << (isStop ? QStringLiteral("    (Stop clicked)") : QStringLiteral("    (Compute clicked)"));
        if (context) {
            Click &allowed = isStop ? context->allow.stop : context->allow.compute;
            if (allowed == Click::None)
                fail(QStringLiteral("%1 was clicked by an action that does not click it")
                         .arg(isStop ? QStringLiteral("Stop") : QStringLiteral("Compute")));
            (isStop ? context->stopClicked : context->computeClicked) = true;
        } else {
            // A queued click, in the order queued; those before it whose
            // button has been hidden or shown since did nothing.
            while (!queue.empty() && !queue.front().live)
                queue.pop_front();
            if (queue.empty() || queue.front().stop != isStop)
                fail(QStringLiteral("%1 was clicked with no click of it queued next")
                         .arg(isStop ? QStringLiteral("Stop") : QStringLiteral("Compute")));
            queue.pop_front();
        }
        if (isStop) {
            // Handled while idle, it may or may not have acted.
            stopClock = Clock{Span{actionStart, now()}, !run.running};
            if (run.running) {
                run.stopClicked = true;
                if (!run.stoppedAt)
                    run.stoppedAt = candidateNow();
            }
        } else if (!run.running) {
            runExpected = numberFromText(entry->text()).has_value();
        }
    }

    // A run's start hides Compute and shows Stop, and its end does the
    // reverse: no click queued before then acts.
    void buttonsShownAnew()
    {
        for (QueuedClick &q : queue)
            q.live = false;
    }

    // An action that the state makes nothing of, said in the steps.
    void nothingHappens(const QString &what)
    {
        const std::function<void()> nothing = [] {};
        act(what, nothing, Allow{});
    }

    void stopByCode()
    {
        const auto click = [this] { stop->click(); };
        act(QStringLiteral("Stop clicked by code"), click, Allow{Click::None, Click::Must});
        context = nullptr;
    }

    // Runs one action and checks the window after it.
    void act(const QString &what, const std::function<void()> &action, const Allow &allow)
    {
        ++steps;
        log << what;
        if (trace)
            std::fprintf(stderr, "%s\n", qPrintable(what));
        Context here{allow};
        Context *outer = context;
        context = &here;
        const QString textBefore = entry->text();
        const int modeBefore = mode;
        actionStart = now();
        action();
        if (ended)
            return;
        resolvePress(now());
        context = outer;
        if (here.allow.compute == Click::Must && !here.computeClicked)
            fail(QStringLiteral("Compute was not clicked"));
        if (here.allow.stop == Click::Must && !here.stopClicked)
            fail(QStringLiteral("Stop was not clicked"));
        if (runExpected)
            fail(QStringLiteral("Compute was clicked with a number while idle, and no run started"));
        // The mode follows what the action chose.
        if (allow.mode && !run.running && mode == modeBefore)
            mode = prime->isChecked() ? 1 : 0;
        if (!allow.text && entry->text() != textBefore)
            fail(QStringLiteral("the entry's text changed from %1 to %2")
                     .arg(quoted(textBefore), quoted(entry->text())));
        checkState();
        countState(what.section(u' ', 0, 1));
    }

    void checkState()
    {
        const bool running = run.running;
        const auto expect = [this](bool holds, const QString &why) {
            if (!holds)
                fail(why);
        };
        expect(stop->isHidden() != running && compute->isHidden() == running,
               running ? QStringLiteral("running, and Stop is not shown in Compute's place")
                       : QStringLiteral("idle, and Compute is not shown in Stop's place"));
        expect(entry->isEnabled() != running,
               QStringLiteral("the entry is %1 while %2")
                   .arg(entry->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"),
                        running ? QStringLiteral("running") : QStringLiteral("idle")));
        expect(factor->isEnabled() != running && prime->isEnabled() != running,
               QStringLiteral("the mode buttons are %1 while %2")
                   .arg(factor->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"),
                        running ? QStringLiteral("running") : QStringLiteral("idle")));
        expect(factor->isChecked() != prime->isChecked(), QStringLiteral("not exactly one mode is selected"));
        const int shownMode = prime->isChecked() ? 1 : 0;
        expect(shownMode == mode, QStringLiteral("%1 mode is selected, not %2")
                                      .arg(shownMode ? QStringLiteral("Prime") : QStringLiteral("Factor"),
                                           mode ? QStringLiteral("Prime") : QStringLiteral("Factor")));
        const QString caption = mode ? QStringLiteral("&Prime") : QStringLiteral("&Factor");
        expect(compute->text() == caption,
               QStringLiteral("Compute reads %1, not %2").arg(quoted(compute->text()), quoted(caption)));
        const QString title = mode ? QStringLiteral("Prime Trelvane") : QStringLiteral("Factor Trelvane");
        expect(window->windowTitle() == title,
               QStringLiteral("the title is %1, not %2").arg(quoted(window->windowTitle()), quoted(title)));
        const QString text = entry->text();
        expect(text.isEmpty() || numberFromText(text).has_value(),
               QStringLiteral("the entry holds %1").arg(quoted(text)));
        if (running) {
            const QString stopCaption = run.stopClicked ? QStringLiteral("Aborting...") : QStringLiteral("&Stop");
            expect(stop->text() == stopCaption,
                   QStringLiteral("Stop reads %1, not %2").arg(quoted(stop->text()), quoted(stopCaption)));
            expect(text == run.text, QStringLiteral("the entry's text changed during the run"));
            // The output so far, while the run handles its events at a
            // candidate: nothing in Prime mode, the divisors up to it in
            // Factor mode. The box shows it as of the last display frame.
            const QString sofar = run.prime ? QString() : factorList(run.n, run.text, candidateNow());
            expect(window->outputText() == sofar, QStringLiteral("at candidate %1 the output is %2, not %3")
                                                      .arg(candidateNow())
                                                      .arg(quoted(window->outputText()), quoted(sofar)));
            const QString shown = outputBox->toPlainText();
            const QString sofarShown = QString(sofar).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            const QString heading = sofarShown.section(u'\n', 0, 0);
            expect(sofarShown.left(shown.size()) == shown && shown.left(heading.size()) == heading,
                   QStringLiteral("at candidate %1 the output box shows %2, which is not a part of %3 from its start")
                       .arg(candidateNow())
                       .arg(quoted(shown), quoted(sofarShown)));
            return;
        }
        expect(status->text() == QLatin1String("Ready") && bar->shownValue() == 0 && position->text().isEmpty(),
               QStringLiteral("idle, and the displays show %1, %2 and %3")
                   .arg(quoted(status->text()))
                   .arg(bar->shownValue())
                   .arg(quoted(position->text())));
        expect(window->outputText() == output,
               QStringLiteral("the output is %1, not %2").arg(quoted(window->outputText()), quoted(output)));
        const QString shown = QString(output).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        expect(outputBox->toPlainText() == shown,
               QStringLiteral("the output box shows %1, not %2").arg(quoted(outputBox->toPlainText()), quoted(shown)));
    }

    void countState(const QString &what)
    {
        uint32_t h = qHash(what);
        const auto mix = [&h](uint32_t v) { h = (h ^ v) * 16777619u; };
        mix(uint32_t(run.running) | uint32_t(mode) << 1 | uint32_t(run.stopClicked) << 2 | uint32_t(!queue.empty()) << 3
            | uint32_t(entry->text().isEmpty()) << 4 | uint32_t(pressClock.at(Span{now(), now()}) == Within::Yes) << 5
            | uint32_t(stopClock.at(Span{now(), now()}) == Within::Yes) << 6 | uint32_t(run.keptGoing) << 7);
        const QWidget *focus = QApplication::focusWidget();
        mix(qHash(focus ? focus->objectName() : QString()));
        ++stateCounters[h % std::size(stateCounters)];
    }

    [[noreturn]] void fail(const QString &why)
    {
        std::fprintf(stderr, "The window broke its model: %s\nSteps, from a new window:\n", qPrintable(why));
        for (const QString &step : std::as_const(log))
            std::fprintf(stderr, "  %s\n", qPrintable(step));
        std::abort();
    }

    // --- the actions ---

    void action()
    {
        switch (in.choice(14)) {
        case 0:
        case 1: key(); break;
        case 2: digits(); break;
        case 3: paste(); break;
        case 4: click(false); break;
        case 5: click(true); break;
        case 6: modeByCode(); break;
        case 7: pressAction(); break;
        case 8: pass(); break;
        case 9: waitOutInterval(); break;
        case 10: focus(); break;
        case 11: resize(); break;
        case 12: fullSpeed(); break;
        default: close(); break;  // 13
        }
    }

    // The Compute click that a key or action brings while idle.
    Allow computeIf(bool clicks) const
    {
        Allow allow;
        if (clicks && !run.running)
            allow.compute = Click::Must;
        return allow;
    }

    void key()
    {
        struct Key {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        };
        static const Key keys[] = {
            {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::NoModifier},     {Qt::Key_Escape, Qt::NoModifier},
            {Qt::Key_Space, Qt::NoModifier},  {Qt::Key_F, Qt::AltModifier},        {Qt::Key_P, Qt::AltModifier},
            {Qt::Key_S, Qt::AltModifier},     {Qt::Key_Tab, Qt::NoModifier},       {Qt::Key_Backtab, Qt::ShiftModifier},
            {Qt::Key_Up, Qt::NoModifier},     {Qt::Key_Down, Qt::NoModifier},      {Qt::Key_Left, Qt::NoModifier},
            {Qt::Key_Right, Qt::NoModifier},  {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Delete, Qt::NoModifier},
            {Qt::Key_Home, Qt::NoModifier},   {Qt::Key_End, Qt::NoModifier},       {Qt::Key_A, Qt::ControlModifier},
            {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_X, Qt::ControlModifier},    {Qt::Key_A, Qt::NoModifier},
            {Qt::Key_O, Qt::AltModifier},
        };
        const Key k = keys[in.choice(int(std::size(keys)))];
        QWidget *focus = QApplication::focusWidget();
        Allow allow;
        switch (k.key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The output box keeps Enter for itself.
            allow = computeIf(focus != outputBox);
            break;
        case Qt::Key_Escape:
            if (run.running)
                allow.stop = Click::Must;
            break;
        case Qt::Key_Space:
            if (focus == compute)
                allow = computeIf(true);
            else if (focus == stop && run.running)
                allow.stop = Click::Must;
            else if ((focus == factor || focus == prime) && !run.running)
                allow.mode = true;
            break;
        case Qt::Key_F: allow = computeIf(mode == 0); break;
        case Qt::Key_P: allow = computeIf(mode == 1); break;
        case Qt::Key_S:
            if (run.running && !run.stopClicked)
                allow.stop = Click::Must;
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right: allow.mode = focus == factor || focus == prime; break;
        default: break;
        }
        // Only the editing keys change the entry's text; Enter, Esc, the
        // access keys and the moves leave it as it was.
        const bool edits = k.key == Qt::Key_Backspace || k.key == Qt::Key_Delete
                           || (k.modifiers == Qt::ControlModifier && (k.key == Qt::Key_Z || k.key == Qt::Key_X));
        allow.text = focus == entry && edits;
        act(
            QStringLiteral("key %1").arg(QKeySequence(k.key | k.modifiers).toString()),
            [&] { sendKey(k.key, k.modifiers); }, allow);
    }

    void digits()
    {
        const int count = 1 + in.choice(10);
        QString typed;
        for (int k = 0; k < count; ++k)
            typed += QChar(u'0' + in.choice(10));
        QWidget *focus = QApplication::focusWidget();
        QString expected = entry->text();
        if (focus == entry && entry->isEnabled()) {
            // Typed at the cursor over the selection, as far as there is room.
            int at = entry->hasSelectedText() ? entry->selectionStart() : entry->cursorPosition();
            if (entry->hasSelectedText())
                expected.remove(at, entry->selectedText().size());
            for (const QChar c : std::as_const(typed)) {
                if (expected.size() < NumberEntry::maxDigits)
                    expected.insert(at++, c);
            }
        }
        Allow allow;
        allow.text = true;
        act(
            QStringLiteral("type %1").arg(typed),
            [&] {
                for (const QChar c : std::as_const(typed))
                    sendKey(Qt::Key(Qt::Key_0 + c.digitValue()), Qt::NoModifier);
            },
            allow);
        if (entry->text() != expected)
            fail(QStringLiteral("typing gave %1, not %2").arg(quoted(entry->text()), quoted(expected)));
    }

    void paste()
    {
        static const char *const texts[] = {"12", "999999937", "007", "4", "735134400", "1", "0", "97", "x1", " 5"};
        const QString text = QString::fromLatin1(texts[in.choice(int(std::size(texts)))]);
        Allow allow;
        allow.text = true;
        act(
            QStringLiteral("paste %1").arg(quoted(text)),
            [&] {
                QGuiApplication::clipboard()->setText(text);
                sendKey(Qt::Key_V, Qt::ControlModifier);
            },
            allow);
    }

    // A place in the window: the buttons' shared place, each mode button,
    // the entry, the output box, or nowhere in particular.
    QPoint place(int which) const
    {
        const auto centre = [this](QWidget *w) { return w->mapTo(window.get(), w->rect().center()); };
        switch (which) {
        case 0:
        case 1: return centre(compute->isHidden() ? stop : compute);
        // Near the left, on the indicator and the caption.
        case 2: return factor->mapTo(window.get(), QPoint(std::min(8, factor->width() / 2), factor->height() / 2));
        case 3: return prime->mapTo(window.get(), QPoint(std::min(8, prime->width() / 2), prime->height() / 2));
        case 4: return centre(entry);
        case 5: return centre(outputBox);
        default: return QPoint(2, window->height() - 2);
        }
    }

    void click(bool twice)
    {
        const int which = in.choice(7);
        const QPoint at = place(which);
        Allow allow;
        // What a click on a mode button does while idle; what one on the
        // buttons' place does is told by the presses that arrive there.
        if ((which == 2 || which == 3) && !run.running) {
            if (window->childAt(at) == (which == 2 ? factor : prime))
                mode = which - 2;
            else
                allow.mode = true;
        }
        act(
            QStringLiteral("%1 at %2,%3")
                .arg(twice ? QStringLiteral("double-click") : QStringLiteral("click"))
                .arg(at.x())
                .arg(at.y()),
            [&] { sendClick(at, twice); }, allow);
    }

    void modeByCode()
    {
        const int index = in.choice(2);
        if (run.running) {
            // The program itself selects a mode only while idle.
            nothingHappens(QStringLiteral("(no mode by code during a run)"));
            return;
        }
        mode = index;
        QRadioButton *option = index ? prime : factor;
        const bool click = in.byte() & 1;
        act(
            QStringLiteral("%1 mode %2 by code")
                .arg(click ? QStringLiteral("click") : QStringLiteral("select"))
                .arg(index),
            [&] {
                if (click)
                    option->click();
                else
                    option->setChecked(true);
            },
            Allow{});
    }

    // A screen reader's press: the click is queued for the next pass.
    void pressAction()
    {
        const bool onStop = in.byte() & 1;
        const bool thenPass = in.byte() & 1;
        QPushButton *button = onStop ? stop : compute;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
        QAccessibleActionInterface *actions = accessible ? accessible->actionInterface() : nullptr;
        if (!actions)
            fail(QStringLiteral("%1 has no press action").arg(button->objectName()));
        act(
            QStringLiteral("press action of %1").arg(button->objectName()),
            [&] {
                actions->doAction(QAccessibleActionInterface::pressAction());
                queue.push_back({++serials, onStop, run.running ? run.id : 0, run.running ? candidateNow() : 0,
                                 onStop == run.running});
            },
            Allow{});
        // A screen reader presses Stop only while it is shown; one pressed
        // while idle is handled before anything else happens.
        if ((thenPass || onStop) && !run.running)
            pass();
    }

    void pass()
    {
        if (run.running) {
            nothingHappens(QStringLiteral("(the run's passes come by themselves)"));
            return;
        }
        const int before = serials;
        act(
            QStringLiteral("a pass of events"),
            [this] {
                context = nullptr;
                QCoreApplication::processEvents();
            },
            Allow{});
        // What was queued before is handled; a click whose button was hidden
        // when pressed, or has been hidden or shown since, did nothing.
        for (auto q = queue.begin(); q != queue.end();) {
            if (q->serial > before) {
                ++q;
            } else if (!q->live) {
                q = queue.erase(q);
            } else {
                fail(QStringLiteral("a queued click of %1 was not handled in the pass")
                         .arg(q->stop ? QStringLiteral("Stop") : QStringLiteral("Compute")));
            }
        }
    }

    void waitOutInterval()
    {
        act(
            QStringLiteral("wait out the double-click interval"), [] { QTest::qSleep(doubleClickInterval + 2); },
            Allow{});
    }

    void focus()
    {
        QWidget *const targets[] = {entry, compute, stop, factor, prime, outputBox};
        QWidget *target = targets[in.choice(int(std::size(targets)))];
        if (target->isHidden() || !target->isEnabled()) {
            nothingHappens(QStringLiteral("(no focus to %1, hidden or disabled)").arg(target->objectName()));
            return;
        }
        act(
            QStringLiteral("focus to %1").arg(target->objectName()),
            [target] { target->setFocus(Qt::OtherFocusReason); }, Allow{});
    }

    void resize()
    {
        static const QSize sizes[] = {{660, 210}, {200, 80}, {1200, 700}, {400, 400}, {30, 30}};
        const QSize size = sizes[in.choice(int(std::size(sizes)))];
        act(
            QStringLiteral("resize to %1x%2").arg(size.width()).arg(size.height()), [&] { window->resize(size); },
            Allow{});
    }

    // Enter, with a run let go at full speed; a stop may be queued first,
    // which the run's first pass of events must handle.
    void fullSpeed()
    {
        const bool queueStop = in.byte() & 1;
        if (run.running) {
            nothingHappens(QStringLiteral("(no full speed during a run)"));
            return;
        }
        const QWidget *focus = QApplication::focusWidget();
        act(
            QStringLiteral("%1Enter, the run at full speed")
                .arg(queueStop ? QStringLiteral("Esc queued, then ") : QString()),
            [&] {
                fullSpeedNext = true;
                if (queueStop) {
                    actionQueued = true;
                    QCoreApplication::postEvent(&observer, new QEvent(Observer::queuedAction));
                }
                sendKey(Qt::Key_Return, Qt::NoModifier);
            },
            computeIf(focus != outputBox));
        fullSpeedNext = false;
    }

    // The close, made in a child process, which reports by its exit status
    // what it did: 0, ended at once (as during a run); 3, the window closed
    // and hidden, which ends the program's event loop and with it the
    // program; anything else is a fault.
    void close()
    {
        const bool running = run.running;
        log << QStringLiteral("close the window");
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child < 0)
            fail(QStringLiteral("cannot fork to close the window"));
        if (child == 0) {
            std::signal(SIGALRM, SIG_DFL);
            alarm(30);
            const bool closed = window->close();
            std::_Exit(closed && !window->isVisible() ? 3 : 4);
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0) {
            if (errno != EINTR)
                fail(QStringLiteral("cannot wait for the child that closed the window"));
        }
        if (!WIFEXITED(status))
            fail(QStringLiteral("the close ended the program by signal %1").arg(WTERMSIG(status)));
        const int code = WEXITSTATUS(status);
        if (running && code != 0)
            fail(QStringLiteral("the close during a run did not end the program at once (status %1)").arg(code));
        if (!running && code != 0 && code != 3)
            fail(QStringLiteral("the close while idle neither ended the program nor closed the window (status %1)")
                     .arg(code));
        countState(QStringLiteral("close"));
        ended = true;
    }
};

bool Observer::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = static_cast<QPushButton *>(watched);
    if (button->objectName() == QLatin1String("cmdStop")) {
        if (event->type() == QEvent::Show)
            s.runStarts();
        else if (event->type() == QEvent::Hide)
            s.runEnds();
    }
    return s.buttonEvent(button, event);
}

void Observer::customEvent(QEvent *event)
{
    if (event->type() == QEvent::User)
        s.keepGoing(static_cast<KeepGoing *>(event)->run);
    else if (event->type() == queuedAction)
        s.queuedActionComes();
}

}  // namespace

// libFuzzer's own signature, which lets the target change its arguments.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)  // NOLINT(readability-non-const-parameter)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietFuzzMessages);
    trace = qEnvironmentVariableIsSet("TRELVANE_FUZZ_TRACE");
    // As the program starts; the application lasts as long as the process.
    EventGate::install();
    installAccessibleFactory();
    new QApplication(*argc, *argv);
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(doubleClickInterval);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in(data, size);
    {
        Session s(in);
        s.actions();
    }
    QCoreApplication::processEvents();
    return 0;
}
