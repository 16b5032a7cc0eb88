#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

// Keeps an event queued for the window's thread from the moment a run shows
// its Stop button until it hides it: each one handled posts the next. The
// run then processes events after every candidate, as it does without the
// event gate, so a run on a nine-digit number lasts many minutes on any
// machine, however fast, and a test ends it once it has what it needs.
// Nothing is queued while the window is idle, which stays idle.
class KeepRunGoing : public QObject {
public:
    explicit KeepRunGoing(QWidget *cmdStop)
        : cmdStop(cmdStop)
    {
        // Shown synchronously, before the run's first candidate.
        cmdStop->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            post();
        return false;
    }

    void customEvent(QEvent *) override
    {
        if (!cmdStop->isHidden())
            post();
    }

private:
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }

    QWidget *cmdStop;
};
