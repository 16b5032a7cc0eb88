// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

#include "divisor_search.h"
#include "event_gate.h"
#include "window_gone_watch.h"

#include <QElapsedTimer>
#include <QWidget>

#include <array>
#include <string>
#include <string_view>

class Announcer;
class CommandButton;
class DisplayLabel;
class ModeGroup;
class NumberEntry;
class OutputBox;
class ProgressBar;
class QButtonGroup;
class QLabel;
class QRadioButton;
class QTimer;

// The program's only window. It starts a divisor search from the Compute
// button (or Enter), stops it from the Stop button (or Esc), and shows the
// run's progress and result. The run happens inside the Compute click on this
// thread; the window supplies the operations the run calls.
class FrmMain : public QWidget {
    Q_OBJECT

public:
    explicit FrmMain(QWidget *parent = nullptr);

    // What the run last wrote to the output box, with its CR LF line ends.
    QString outputText() const;

    // The operations a run calls, from inside the Compute click.
    std::string readOutput() const { return output; }
    void writeOutput(std::string_view text);
    bool stopRequested() const { return stoprunning; }
    bool eventsMayBePending() const { return EventGate::eventsMayBePending(); }
    void processPendingEvents(const trelvane::RunDisplays &displays);

signals:
    // Emitted once the window is idle again after a run.
    void runFinished();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cmdCompute_Click();
    void cmdStop_Click();
    void optAction_Click(int index);
    void restoreIdleState();
    bool isRunning() const;

    void setProgressBar(float value);
    void setDisplays(const QString &status, float progress, const QString &position);
    void pushRunDisplays();
    void pushOutput();
    void placeControls();

    double layoutScale = 1;  // the design's, fitted to the fonts

    QLabel *Label1;
    NumberEntry *txtInput;
    CommandButton *cmdCompute;
    CommandButton *cmdStop;
    ModeGroup *fraAction;  // holds the mode buttons, and names them as a group
    QButtonGroup *optAction;
    std::array<QRadioButton *, 2> optActionButtons;
    QLabel *Label3;
    QLabel *Label2;
    OutputBox *txtOutput;
    DisplayLabel *lblStatus;
    DisplayLabel *lblCurrent;
    ProgressBar *ProgressBar1;
    Announcer *announcer;

    bool stoprunning = false;

    // Compute and Stop share one place and a run ends within microseconds
    // of Stop, so the second click of a double-click would land on Compute.
    QElapsedTimer sinceButtonPress;  // the last press on either button
    QElapsedTimer sinceStop;  // the last Stop, by click or key

    // A run's displays are pushed into the widgets once per display frame,
    // when this timer fires: painting after every candidate would cost far
    // more than the search itself. The timer fires while the run has events
    // processed, which is when the window may read the run's displays.
    QTimer *frameTimer;
    QElapsedTimer sinceRunStart;
    const trelvane::RunDisplays *runDisplays = nullptr;
    std::string output;  // txtOutput's text as the run wrote it
    std::string shownOutput;  // the part of it the widget shows
    bool runHasWritten = false;  // whether the run has written the output yet

    WindowGoneWatch windowGoneWatch;
};
