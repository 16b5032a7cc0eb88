// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "event_gate.h"

#ifndef TRELVANE_EVENT_GATE

void EventGate::install() {}

bool EventGate::isActive()
{
    return false;
}

#else

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QSocketNotifier>
#include <QtGui/private/qgenericunixeventdispatcher_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using EventGate::detail::eventsMayBePending;

// Qt 6.8 and later identify timers by Qt::TimerId and count their time in
// nanoseconds, through a dispatcher interface that the millisecond one
// before it will make way for.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
using DispatcherBase = QAbstractEventDispatcherV2;
using TimerId = Qt::TimerId;
using TimerInterval = QAbstractEventDispatcherV2::Duration;
#else
using DispatcherBase = QAbstractEventDispatcher;
using TimerId = int;
using TimerInterval = qint64;  // milliseconds
#endif

void raiseFlag()
{
    eventsMayBePending.store(true, std::memory_order_release);
}

// What the GUI thread's loop would wake for but nobody announces: the
// moment its earliest timer is due, and its socket notifiers' descriptors.
struct Watch {
    std::optional<Clock::time_point> deadline;
    std::vector<pollfd> descriptors;
};

// Raises the flag, from a thread of its own, when the watched deadline has
// come or a watched descriptor is ready. It only watches: everything is
// still handled by the GUI thread's own loop. Where the system refuses it
// what it needs, it fails for good, with the flag raised: the gate is then
// put aside, and every candidate processes events.
class Watcher {
public:
    Watcher()
        : wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        if (wakeFd < 0)
            fail();
        else
            thread = std::thread([this] { run(); });
    }

    ~Watcher()
    {
        if (thread.joinable()) {
            {
                const std::scoped_lock lock(mutex);
                quit = true;
            }
            wake();
            thread.join();
        }
        if (wakeFd >= 0)
            close(wakeFd);
    }

    bool hasFailed() const { return failed.load(std::memory_order_acquire); }

    // Passes after which nothing changed leave the watcher asleep. The
    // deadline, recomputed from whole milliseconds, moves within one of
    // them; an earlier one kept only makes for an extra pass.
    void set(Watch next)
    {
        // One that failed cannot watch, so every pass must look; it may also
        // have raised the flag just before a pass lowered it.
        if (hasFailed()) {
            raiseFlag();
            return;
        }
        {
            const std::scoped_lock lock(mutex);
            const bool sameDeadline = next.deadline
                                          ? watch.deadline && *watch.deadline <= *next.deadline
                                                && *next.deadline - *watch.deadline < std::chrono::milliseconds(1)
                                          : !watch.deadline;
            const bool sameDescriptors =
                std::equal(next.descriptors.begin(), next.descriptors.end(), watch.descriptors.begin(),
                           watch.descriptors.end(),
                           [](const pollfd &a, const pollfd &b) { return a.fd == b.fd && a.events == b.events; });
            if (sameDeadline && sameDescriptors)
                return;
            watch = std::move(next);
            ++generation;
        }
        wake();
    }

private:
    void fail()
    {
        failed.store(true, std::memory_order_release);
        raiseFlag();
    }

    void wake() const
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wakeFd, &one, sizeof one);
    }

    void run()
    {
        std::vector<pollfd> polled;
        for (;;) {
            std::optional<Clock::time_point> deadline;
            std::uint64_t seen;
            polled.assign(1, pollfd{wakeFd, POLLIN, 0});
            {
                const std::scoped_lock lock(mutex);
                if (quit)
                    return;
                deadline = watch.deadline;
                polled.insert(polled.end(), watch.descriptors.begin(), watch.descriptors.end());
                seen = generation;
            }

            timespec timeout{};
            if (deadline) {
                const auto left = std::max(*deadline - Clock::now(), Clock::duration::zero());
                const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
                timeout.tv_sec = seconds.count();
                timeout.tv_nsec = std::chrono::nanoseconds(left - seconds).count();
            }
            if (ppoll(polled.data(), polled.size(), deadline ? &timeout : nullptr, nullptr) < 0) {
                if (errno == EINTR)
                    continue;
                fail();
                return;
            }

            if (polled.front().revents) {
                std::uint64_t count;
                [[maybe_unused]] const auto read = ::read(wakeFd, &count, sizeof count);
                continue;  // a new watch
            }
            bool descriptorReady = false;
            for (auto it = polled.begin() + 1; it != polled.end(); ++it)
                descriptorReady = descriptorReady || it->revents != 0;
            const bool due = deadline && Clock::now() >= *deadline;
            if (!descriptorReady && !due)
                continue;

            // A ready descriptor stays ready and a due timer stays due until
            // the GUI thread's loop has passed and set a new watch. What fired
            // is dropped before the flag goes up, so the pass that follows
            // never finds it still set and keeps it (set() skips a watch it
            // already has).
            {
                const std::scoped_lock lock(mutex);
                if (generation == seen) {
                    if (due)
                        watch.deadline.reset();
                    if (descriptorReady)
                        watch.descriptors.clear();
                }
            }
            raiseFlag();
        }
    }

    std::mutex mutex;
    Watch watch;
    std::uint64_t generation = 0;
    bool quit = false;
    std::atomic<bool> failed{false};
    const int wakeFd;
    std::thread thread;
};

bool knownPlatform(const QString &name)
{
    // Platforms whose input arrives through a reader thread or the window
    // system interface, both of which wake the dispatcher.
    return name == QLatin1String("xcb") || name == QLatin1String("offscreen") || name == QLatin1String("minimal")
           || name.startsWith(QLatin1String("wayland"));
}

short pollEvents(QSocketNotifier::Type type)
{
    switch (type) {
    case QSocketNotifier::Read: return POLLIN;
    case QSocketNotifier::Write: return POLLOUT;
    case QSocketNotifier::Exception: return POLLPRI;
    }
    return POLLIN;
}

// The GUI thread's event dispatcher as the platform makes it, with every
// call passed on to it.
class ForwardingDispatcher : public DispatcherBase {
public:
    bool processEvents(QEventLoop::ProcessEventsFlags flags) override { return platform()->processEvents(flags); }

    void registerSocketNotifier(QSocketNotifier *notifier) override { platform()->registerSocketNotifier(notifier); }
    void unregisterSocketNotifier(QSocketNotifier *notifier) override
    {
        platform()->unregisterSocketNotifier(notifier);
    }

    void registerTimer(TimerId timerId, TimerInterval interval, Qt::TimerType timerType, QObject *object) override
    {
        platform()->registerTimer(timerId, interval, timerType, object);
    }
    bool unregisterTimer(TimerId timerId) override { return platform()->unregisterTimer(timerId); }
    bool unregisterTimers(QObject *object) override { return platform()->unregisterTimers(object); }

    // These come from any thread, so they never make the platform's
    // dispatcher: one woken before it exists wakes it when it is made.
    void wakeUp() override
    {
        if (QAbstractEventDispatcher *made = madeDispatcher.load())
            made->wakeUp();
    }

    void interrupt() override
    {
        if (QAbstractEventDispatcher *made = madeDispatcher.load())
            made->interrupt();
    }

    void startingUp() override { platform()->startingUp(); }
    void closingDown() override { platform()->closingDown(); }

protected:
    // The platform's dispatcher, made on the GUI thread's first call once the
    // platform integration exists; Qt's generic one where the platform makes
    // none.
    QAbstractEventDispatcher *platform()
    {
        if (dispatcher)
            return dispatcher;
        if (QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration())
            dispatcher = integration->createEventDispatcher();
        onKnownPlatform = dispatcher && knownPlatform(QGuiApplication::platformName());
        if (!dispatcher)
            dispatcher = QtGenericUnixDispatcher::createUnixEventDispatcher();
        dispatcher->setParent(this);
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &QAbstractEventDispatcher::aboutToBlock);
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, &QAbstractEventDispatcher::awake);
        madeDispatcher.store(dispatcher);
        dispatcher->wakeUp();
        return dispatcher;
    }

    // Whether the dispatcher is the platform's own, on a platform the gate
    // knows; set once it is made.
    bool madeByKnownPlatform() const { return onKnownPlatform; }

private:
    QAbstractEventDispatcher *dispatcher = nullptr;  // used on the GUI thread
    std::atomic<QAbstractEventDispatcher *> madeDispatcher{nullptr};  // the same, for any thread
    bool onKnownPlatform = false;

public:
    // What the platform's dispatcher says of the timers, in the calls each
    // Qt has. Last in the class: clang-format before 15 loses track of the
    // class after a conditional block, and formats what follows otherwise.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QList<TimerInfoV2> timersForObject(QObject *object) const override
    {
        return dispatcher ? dispatcher->timersForObject(object) : QList<TimerInfoV2>();
    }

    Duration remainingTime(Qt::TimerId timerId) const override
    {
        return dispatcher ? dispatcher->remainingTime(timerId) : Duration(-1);
    }
#else
    QList<TimerInfo> registeredTimers(QObject *object) const override
    {
        return dispatcher ? dispatcher->registeredTimers(object) : QList<TimerInfo>();
    }

    int remainingTime(int timerId) override
    {
        // Asked of the platform's dispatcher, which holds every timer.
        return platform()->remainingTime(timerId);
    }
#endif
};

// The GUI thread's timers and socket notifiers, kept for the watcher, which
// is told when the earliest timer is due and which descriptors to watch.
class WatchList {
public:
    bool watching() const { return !watcher.hasFailed(); }

    void addNotifier(QSocketNotifier *notifier) { notifiers.append(notifier); }
    void removeNotifier(QSocketNotifier *notifier) { notifiers.removeOne(notifier); }
    void addTimer(TimerId id, QObject *object) { timers.append({id, object}); }
    void removeTimer(TimerId id)
    {
        timers.removeIf([id](const Timer &timer) { return timer.id == id; });
    }
    void removeTimers(QObject *object)
    {
        timers.removeIf([object](const Timer &timer) { return timer.object == object; });
    }

    // Tells the watcher, from the time each timer has left on the platform's
    // dispatcher. Where Qt counts timers in milliseconds, the time left is
    // rounded up to a whole one, so the deadline is at most a millisecond
    // late; taking off a tenth leaves room for the watcher's own wake-up.
    void rewatch(QAbstractEventDispatcher &platform)
    {
        std::optional<Clock::duration> earliest;
        for (const Timer &timer : std::as_const(timers)) {
            const Clock::duration left = timeLeft(platform, timer.id);
            if (left >= Clock::duration::zero() && (!earliest || left < *earliest))
                earliest = left;
        }
        Watch next;
        if (earliest && *earliest == Clock::duration::zero())
            raiseFlag();  // due now: the next pass handles it
        else if (earliest)
            next.deadline = Clock::now() + *earliest - std::chrono::microseconds(100);
        for (const QSocketNotifier *notifier : std::as_const(notifiers))
            next.descriptors.push_back({int(notifier->socket()), pollEvents(notifier->type()), 0});
        watcher.set(std::move(next));
    }

private:
    struct Timer {
        TimerId id;
        QObject *object;
    };

    // Time left until the timer is due; negative for one that is not running.
    static Clock::duration timeLeft(QAbstractEventDispatcher &platform, TimerId id)
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        return std::chrono::duration_cast<Clock::duration>(platform.remainingTime(id));
#else
        return std::chrono::milliseconds(platform.remainingTime(id));
#endif
    }

    QList<Timer> timers;
    QList<QSocketNotifier *> notifiers;
    Watcher watcher;
};

// The GUI thread's event dispatcher: the platform's own, with every call
// passed on to it. On the way it lowers the flag before a whole pass and
// raises it on every wake-up, and keeps the watcher told about the thread's
// timers and socket notifiers.
class GateDispatcher final : public ForwardingDispatcher {
public:
    bool isActive() { return platform() && gating(); }

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override
    {
        // A pass that leaves some kinds of event out leaves the flag raised.
        const bool whole = isActive()
                           && !(flags
                                & (QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers
                                   | QEventLoop::X11ExcludeTimers));
        // Lowered before the pass, so a wake-up during it is not lost.
        if (whole)
            eventsMayBePending.exchange(false, std::memory_order_acq_rel);
        const bool handled = ForwardingDispatcher::processEvents(flags);
        if (whole) {
            rewatch();
            // Wayland sends what the pass painted when the loop is about to
            // block; a run goes back to its search instead, so say so here.
            if (!(flags & QEventLoop::WaitForMoreEvents))
                emit aboutToBlock();
        }
        return handled;
    }

    void registerSocketNotifier(QSocketNotifier *notifier) override
    {
        ForwardingDispatcher::registerSocketNotifier(notifier);
        watched.addNotifier(notifier);
        rewatch();
    }

    void unregisterSocketNotifier(QSocketNotifier *notifier) override
    {
        ForwardingDispatcher::unregisterSocketNotifier(notifier);
        watched.removeNotifier(notifier);
        rewatch();
    }

    void registerTimer(TimerId timerId, TimerInterval interval, Qt::TimerType timerType, QObject *object) override
    {
        ForwardingDispatcher::registerTimer(timerId, interval, timerType, object);
        watched.addTimer(timerId, object);
        rewatch();
    }

    bool unregisterTimer(TimerId timerId) override
    {
        watched.removeTimer(timerId);
        return ForwardingDispatcher::unregisterTimer(timerId);
    }

    bool unregisterTimers(QObject *object) override
    {
        watched.removeTimers(object);
        return ForwardingDispatcher::unregisterTimers(object);
    }

    // Passed on first, so that the pass the flag sets off finds what woke it.
    void wakeUp() override
    {
        ForwardingDispatcher::wakeUp();
        raiseFlag();
    }

    void interrupt() override
    {
        ForwardingDispatcher::interrupt();
        raiseFlag();
    }

private:
    bool gating() const { return madeByKnownPlatform() && watched.watching(); }

    void rewatch()
    {
        if (madeByKnownPlatform())
            watched.rewatch(*platform());
    }

    WatchList watched;
};

// The gate once installed, until the application that owns it deletes it;
// made when first asked for rather than as the program loads.
QPointer<GateDispatcher> &installedGate()
{
    static QPointer<GateDispatcher> gate;
    return gate;
}

}  // namespace

void EventGate::install()
{
    Q_ASSERT(!QCoreApplication::instance());
    QPointer<GateDispatcher> &gate = installedGate();
    if (gate)
        return;
    gate = new GateDispatcher;
    QCoreApplication::setEventDispatcher(gate);
}

bool EventGate::isActive()
{
    const QPointer<GateDispatcher> &gate = installedGate();
    return gate && gate->isActive();
}

#endif
