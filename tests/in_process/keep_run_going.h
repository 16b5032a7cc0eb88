// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>

// Keeps an event queued for the window's thread from the moment a run shows
// its Stop button until it hides it: each one handled posts the next. The
// run then processes events after every candidate, as it does without the
// event gate, so a run on a nine-digit number lasts many minutes on any
// machine, however fast, and a test ends it once it has what it needs.
// Nothing is queued while the window is idle, which stays idle.
//
// A run that nothing has ended after three minutes ends the process, which
// says that it gave up: a test that never reaches what it waits for fails,
// rather than hangs, and cannot take the end of the run for a stop. Every
// wait of the tests is shorter.
class KeepRunGoing : public QObject {
public:
    explicit KeepRunGoing(QAbstractButton *cmdStop)
        : cmdStop(cmdStop)
    {
        // Shown synchronously, before the run's first candidate.
        cmdStop->installEventFilter(this);
        giveUpTimer.setSingleShot(true);
        giveUpTimer.setInterval(giveUpAfter);
        connect(&giveUpTimer, &QTimer::timeout, [] {
            qFatal("KeepRunGoing: nothing stopped the run in %d minutes; gave up", int(giveUpAfter.count()));
        });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            giveUpTimer.start();
            post();
        }
        return false;
    }

    void customEvent(QEvent *) override
    {
        if (cmdStop->isHidden())
            giveUpTimer.stop();
        else
            post();
    }

private:
    static constexpr std::chrono::minutes giveUpAfter{3};

    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }

    QAbstractButton *cmdStop;
    QTimer giveUpTimer;
};
