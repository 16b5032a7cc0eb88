#pragma once

#include "divisor_search.h"

#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

class NumberEntry;
class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

// A progress display's text as a run last showed it. A run shows one at
// every candidate, so it is copied into place: the texts are short ("100%
// done", ten digits at most) and a std::string would cost more than the
// search's own work for that candidate.
class DisplayText {
public:
    void assign(std::string_view text)
    {
        size = std::min(text.size(), chars.size());
        std::memcpy(chars.data(), text.data(), size);
    }
    std::string_view view() const { return {chars.data(), size}; }

private:
    std::array<char, 16> chars{};
    std::size_t size = 0;
};

// The program's only window. It starts a divisor search from the Compute
// button (or Enter), stops it from the Stop button (or Esc), and shows the
// run's progress and result. The run happens inside the Compute click on this
// thread; the window supplies the operations the run calls.
class FrmMain : public QWidget, private trelvane::WindowOps {
    Q_OBJECT

public:
    explicit FrmMain(QWidget *parent = nullptr);

    // What the run last wrote to the output box, with its CR LF line ends.
    QString outputText() const;

signals:
    // Emitted once the window is idle again after a run.
    void runFinished();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cmdCompute_Click();
    void cmdStop_Click();
    void optAction_Click(int index);
    void restoreIdleState();
    bool isRunning() const;

    // The operations a run calls.
    void showPercentage(std::string_view text) override;
    void showProgress(float value) override;
    void showPosition(std::string_view text) override;
    std::string readOutput() override;
    void writeOutput(std::string_view text) override;
    bool stopRequested() override;
    void processPendingEvents() override;

    void setProgressBar(float value);
    void setDisplays(const QString &status, float progress, const QString &position);
    void pushRunDisplays();
    void pushOutput();
    void placeControls();

    QLabel *Label1;
    NumberEntry *txtInput;
    QPushButton *cmdCompute;
    QPushButton *cmdStop;
    QButtonGroup *optAction;
    std::array<QRadioButton *, 2> optActionButtons;
    QLabel *Label3;
    QLabel *Label2;
    QPlainTextEdit *txtOutput;
    QLabel *lblStatus;
    QLabel *lblCurrent;
    QProgressBar *ProgressBar1;

    bool stoprunning = false;

    // Compute and Stop share one place and a run ends within microseconds
    // of Stop, so the second click of a double-click would land on Compute.
    QElapsedTimer sinceButtonPress;  // the last press on either button
    QElapsedTimer sinceStop;         // the last Stop, by click or key

    // A run's displays are kept here and pushed into the widgets once per
    // display frame, when this timer fires: painting after every candidate
    // would cost far more than the search itself.
    QTimer *frameTimer;
    DisplayText runPercentage;
    float runProgress = 0;
    DisplayText runPosition;
    std::string output;           // txtOutput's text as the run wrote it
    std::string shownOutput;      // the part of it the widget shows
};
