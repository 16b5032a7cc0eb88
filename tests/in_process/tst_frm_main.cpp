// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "keep_run_going.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTextBlock>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

enum class Start { Click, Enter, EnterInOutputBox, AccessKey, PressAction };
enum class StopBy { Click, Escape, ClickTwice, AccessKey, PressAction };

// A button's press action, as a screen reader calls it, and the rest of the
// pass of events that its call comes in: the call itself only queues the
// click, so that the screen reader has its answer before a run starts.
void pressAction(QAbstractButton *button)
{
    const QSignalSpy clicked(button, &QAbstractButton::clicked);
    QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    QCOMPARE(clicked.count(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(clicked.count(), 1);
}

// Calls `paint` before each paint event of the widgets it filters.
class BeforePaint : public QObject {
public:
    explicit BeforePaint(std::function<void()> paint)
        : paint(std::move(paint))
    {
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            paint();
        return false;
    }

private:
    std::function<void()> paint;
};

// The first and the last line of a plain text box that it shows whole, by
// their numbers; -1 for none.
std::pair<int, int> linesShownWhole(const QPlainTextEdit *box)
{
    int first = -1, last = -1;
    const int height = box->viewport()->height();
    for (QTextBlock block = box->document()->firstBlock(); block.isValid(); block = block.next()) {
        const QRect line = box->cursorRect(QTextCursor(block));
        if (line.top() >= 0 && line.bottom() < height) {
            if (first < 0)
                first = block.blockNumber();
            last = block.blockNumber();
        }
    }
    return {first, last};
}

// The number of the last line of a plain text box that holds text.
int lastLineWithText(const QPlainTextEdit *box)
{
    QTextBlock block = box->document()->lastBlock();
    while (block.isValid() && block.text().isEmpty())
        block = block.previous();
    return block.isValid() ? block.blockNumber() : -1;
}

// Gives a plain text box a font at which it shows `lines` lines whole, and
// leaves it empty; false where no size of the font does.
bool holdLines(QPlainTextEdit *box, int lines)
{
    box->setPlainText(QStringList(qsizetype(lines) * 4, QStringLiteral("0")).join(u'\n'));
    bool held = false;
    for (int pixels = 6; pixels < 200 && !held; ++pixels) {
        QFont font = box->font();
        font.setPixelSize(pixels);
        box->setFont(font);
        held = linesShownWhole(box) == std::pair(0, lines - 1);
    }
    box->clear();
    return held;
}

// Calls `act` before each event of the given type that the objects it
// filters receive.
class BeforeEvent : public QObject {
public:
    BeforeEvent(QEvent::Type type, std::function<void()> act)
        : type(type)
        , act(std::move(act))
    {
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == type)
            act();
        return false;
    }

private:
    QEvent::Type type;
    std::function<void()> act;
};

}  // namespace

Q_DECLARE_METATYPE(Start)
Q_DECLARE_METATYPE(StopBy)

class TestFrmMain : public QObject {
    Q_OBJECT

private slots:
    void opensIdleInFactorMode();
    void modeSwitch();
    void runs_data();
    void runs();
    void stopMidRun_data();
    void stopMidRun();
    void displaysFollowTheRunAtFrameRate();
    void displaysRepaintAtFrameRate();
    void outputFollowsTheList();
    void outputShowsTheEndOfTheList_data();
    void outputShowsTheEndOfTheList();
    void firstFrameShowsTheNewRun_data();
    void firstFrameShowsTheNewRun();
    void doubleClickIsOneClick_data();
    void doubleClickIsOneClick();
    void idleKeysChangeNothing();
    void noRunInsideARun();
    void latePressOfStopDoesNothing_data();
    void latePressOfStopDoesNothing();
    void onlyItsAccessKeyClicksAButton_data();
    void onlyItsAccessKeyClicksAButton();
    void outputCanBeCopiedFromTheKeyboard();

private:
    static void verifyIdle(WindowFixture &f);
    // Runs `check` inside the run, while the first candidate's events are processed.
    static void duringFirstCandidate(std::function<void()> check);
};

void TestFrmMain::verifyIdle(WindowFixture &f)
{
    QVERIFY(f.txtInput->isEnabled());
    QVERIFY(f.cmdCompute->isVisible());
    QVERIFY(f.cmdStop->isHidden());
    QVERIFY(f.factorOption->isEnabled());
    QVERIFY(f.primeOption->isEnabled());
    QVERIFY(f.factorOption->isChecked());
    QCOMPARE(f.cmdCompute->text(), "&Factor");
    QCOMPARE(f.window.windowTitle(), "Factor Trelvane");
    QCOMPARE(f.lblStatus->text(), "Ready");
    QCOMPARE(f.ProgressBar1->shownValue(), 0);
    QCOMPARE(f.lblCurrent->text(), "");
}

void TestFrmMain::duringFirstCandidate(std::function<void()> check)
{
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(check));
}

void TestFrmMain::opensIdleInFactorMode()
{
    WindowFixture f;
    verifyIdle(f);
    QCOMPARE(f.txtOutput->toPlainText(), "");
    QVERIFY(f.txtInput->hasFocus());
    // The icon has a drawing for every size a title bar or task switcher asks for.
    const QList<QSize> iconSizes = f.window.windowIcon().availableSizes();
    for (const int size : {16, 32, 48, 64, 128, 256})
        QVERIFY2(iconSizes.contains(QSize(size, size)), qPrintable(QString("no %1 px icon").arg(size)));
}

void TestFrmMain::modeSwitch()
{
    WindowFixture f;
    QTest::mouseClick(f.primeOption, Qt::LeftButton);
    QCOMPARE(f.cmdCompute->text(), "&Prime");
    QCOMPARE(f.window.windowTitle(), "Prime Trelvane");
    QTest::mouseClick(f.factorOption, Qt::LeftButton);
    QCOMPARE(f.cmdCompute->text(), "&Factor");
    QCOMPARE(f.window.windowTitle(), "Factor Trelvane");
}

void TestFrmMain::runs_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("prime");
    QTest::addColumn<Start>("start");
    QTest::addColumn<QString>("expected");

    QTest::newRow("factor 12 by click") << "12" << false << Start::Click
                                        << "Factors of 12:\r\n1\r\n2\r\n3\r\n4\r\n6\r\n";
    QTest::newRow("factor 007 by Enter") << "007" << false << Start::Enter << "Factors of 007:\r\n1\r\n";
    QTest::newRow("factor 0") << "0" << false << Start::Click << "Factors of 0:\r\n";
    QTest::newRow("prime 007 by Enter") << "007" << true << Start::Enter << "7 is prime.";
    QTest::newRow("prime 4 by click") << "4" << true << Start::Click << "4 is not prime.";
    QTest::newRow("prime 1") << "1" << true << Start::Enter << "1 is not prime.";
    QTest::newRow("prime 999999999") << "999999999" << true << Start::Click << "999999999 is not prime.";
    // Each run is over by the time the key, or the pass of events that the
    // call comes in, is over, as with Enter.
    QTest::newRow("factor 12 by Alt+F") << "12" << false << Start::AccessKey
                                        << "Factors of 12:\r\n1\r\n2\r\n3\r\n4\r\n6\r\n";
    QTest::newRow("prime 91 by Alt+P") << "91" << true << Start::AccessKey << "91 is not prime.";
    QTest::newRow("prime 97 by the press action") << "97" << true << Start::PressAction << "97 is prime.";
    // The output box keeps Enter for itself.
    QTest::newRow("Enter in the output box starts nothing") << "12" << false << Start::EnterInOutputBox << "";
}

void TestFrmMain::runs()
{
    QFETCH(QString, typed);
    QFETCH(bool, prime);
    QFETCH(Start, start);
    QFETCH(QString, expected);

    WindowFixture f;
    QTest::keyClicks(f.txtInput, typed);
    if (prime)
        QTest::mouseClick(f.primeOption, Qt::LeftButton);
    int finished = 0;
    connect(&f.window, &FrmMain::runFinished, this, [&] { ++finished; });
    switch (start) {
    case Start::Click: QTest::mouseClick(f.cmdCompute, Qt::LeftButton); break;
    case Start::Enter: QTest::keyClick(f.txtInput, Qt::Key_Return); break;
    case Start::EnterInOutputBox:
        f.txtOutput->setFocus();
        QTest::keyClick(f.txtOutput, Qt::Key_Return);
        break;
    case Start::AccessKey: QTest::keyClick(&f.window, prime ? Qt::Key_P : Qt::Key_F, Qt::AltModifier); break;
    case Start::PressAction: pressAction(f.cmdCompute); break;
    }

    QCOMPARE(finished, expected.isEmpty() ? 0 : 1);
    QCOMPARE(f.window.outputText(), expected);
    QCOMPARE(f.txtOutput->toPlainText(), QString(expected).replace("\r\n", "\n"));
    QCOMPARE(f.txtInput->text(), typed);
    verifyIdle(f);
    // The focus is back where it was when the run started: on the button
    // clicked, or on the entry box (or the Prime button clicked) for the
    // keys and the press action.
    if (start == Start::Click)
        QVERIFY(f.cmdCompute->hasFocus());
    else if (start == Start::EnterInOutputBox)
        QVERIFY(f.txtOutput->hasFocus());
    else
        QVERIFY((prime ? static_cast<QWidget *>(f.primeOption) : f.txtInput)->hasFocus());
}

void TestFrmMain::stopMidRun_data()
{
    QTest::addColumn<bool>("prime");
    QTest::addColumn<StopBy>("stopBy");
    QTest::addColumn<QString>("expected");

    // 999999937 is prime: the run goes on until it is stopped.
    QTest::newRow("factor, Stop clicked") << false << StopBy::Click << "Factors of 999999937:\r\n1\r\nAborted!";
    QTest::newRow("factor, Esc") << false << StopBy::Escape << "Factors of 999999937:\r\n1\r\nAborted!";
    QTest::newRow("prime, Stop clicked twice") << true << StopBy::ClickTwice << "Aborted!";
    QTest::newRow("prime, Esc") << true << StopBy::Escape << "Aborted!";
    QTest::newRow("factor, Alt+S") << false << StopBy::AccessKey << "Factors of 999999937:\r\n1\r\nAborted!";
    QTest::newRow("prime, Stop's press action") << true << StopBy::PressAction << "Aborted!";
}

void TestFrmMain::stopMidRun()
{
    QFETCH(bool, prime);
    QFETCH(StopBy, stopBy);
    QFETCH(QString, expected);

    WindowFixture f;
    QTest::keyClicks(f.txtInput, "999999937");
    if (prime)
        QTest::mouseClick(f.primeOption, Qt::LeftButton);

    bool checkedRunningState = false;
    duringFirstCandidate([&] {
        QVERIFY(!f.txtInput->isEnabled());
        QVERIFY(f.cmdCompute->isHidden());
        QVERIFY(f.cmdStop->isVisible());
        QCOMPARE(f.cmdStop->text(), "&Stop");
        QVERIFY(!f.factorOption->isEnabled());
        QVERIFY(!f.primeOption->isEnabled());
        static const QRegularExpression percentDone("^\\d+% done$");
        QVERIFY(percentDone.match(f.lblStatus->text()).hasMatch());
        // Enter while running starts nothing.
        QTest::keyClick(&f.window, Qt::Key_Return);

        // A click on Stop this soon after the one on Compute would be the
        // second half of a double-click.
        if (stopBy == StopBy::Click || stopBy == StopBy::ClickTwice)
            QTest::qSleep(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1);
        switch (stopBy) {
        case StopBy::Click: QTest::mouseClick(f.cmdStop, Qt::LeftButton); break;
        case StopBy::Escape: QTest::keyClick(&f.window, Qt::Key_Escape); break;
        case StopBy::ClickTwice:
            QTest::mouseClick(f.cmdStop, Qt::LeftButton);
            QTest::mouseClick(f.cmdStop, Qt::LeftButton);
            break;
        case StopBy::AccessKey: QTest::keyClick(&f.window, Qt::Key_S, Qt::AltModifier); break;
        case StopBy::PressAction: pressAction(f.cmdStop); break;
        }
        // Stopped by the time the key or the call's pass of events is over:
        // the run sees it at its next candidate.
        QCOMPARE(f.cmdStop->text(), "Aborting...");
        checkedRunningState = true;
    });
    int finished = 0;
    connect(&f.window, &FrmMain::runFinished, this, [&] { ++finished; });
    QTest::mouseClick(f.cmdCompute, Qt::LeftButton);

    QVERIFY(checkedRunningState);
    QCOMPARE(finished, 1);
    QCOMPARE(f.window.outputText(), expected);
    QCOMPARE(f.txtOutput->toPlainText(), QString(expected).replace("\r\n", "\n"));
    verifyIdle(f);
}

void TestFrmMain::displaysFollowTheRunAtFrameRate()
{
    // Factor on 12. Each frame shows the displays and the output of the
    // candidate whose events are being processed, all four of one candidate.
    struct Shown {
        QString status;
        int progress;  // in tenths
        QString output;
    };
    const QString heading = "Factors of 12:\n";
    const QMap<QString, Shown> byPosition{
        {"2", {"17% done", 167, heading + "1\n"}},           {"4", {"33% done", 333, heading + "1\n2\n"}},
        {"6", {"50% done", 500, heading + "1\n2\n3\n"}},     {"8", {"67% done", 667, heading + "1\n2\n3\n4\n"}},
        {"10", {"83% done", 833, heading + "1\n2\n3\n4\n"}}, {"12", {"100% done", 1000, heading + "1\n2\n3\n4\n6\n"}},
    };
    WindowFixture f;
    QTest::keyClicks(f.txtInput, "12");
    QString firstStatus;
    QStringList frames;
    // After the window's own handler, which pushes the displays.
    connect(f.window.findChild<QTimer *>("frameTimer"), &QTimer::timeout, this, [&] {
        frames << QString("%1|%2|%3|%4")
                      .arg(f.lblStatus->text())
                      .arg(f.ProgressBar1->shownValue())
                      .arg(f.lblCurrent->text(), f.txtOutput->toPlainText());
    });
    // Candidate 1's events wait out a frame, so at least one is painted.
    duringFirstCandidate([&] {
        firstStatus = f.lblStatus->text();
        QTest::qSleep(40);
    });
    QTest::mouseClick(f.cmdCompute, Qt::LeftButton);

    // Until the first frame, the run's start.
    QCOMPARE(firstStatus, "0% done");
    QVERIFY(!frames.isEmpty());
    for (const QString &frame : std::as_const(frames)) {
        const QString position = frame.section('|', 2, 2);
        QVERIFY2(byPosition.contains(position), qPrintable(frame));
        const Shown &expected = byPosition[position];
        QCOMPARE(frame,
                 QString("%1|%2|%3|%4").arg(expected.status).arg(expected.progress).arg(position, expected.output));
    }
    verifyIdle(f);
}

void TestFrmMain::displaysRepaintAtFrameRate()
{
    // Painting is far dearer than a candidate, so the displays are repainted
    // once a display frame, with what the run has reached by then; and they
    // keep being repainted while the run lasts. The run on the largest
    // nine-digit prime, kept going, is stopped at its fifth new position shown.
    WindowFixture f;
    KeepRunGoing keep(f.cmdStop);
    auto *frameTimer = f.window.findChild<QTimer *>("frameTimer");
    QVERIFY(frameTimer);
    int frames = 0, paints = 0;
    // The timer and the counts end with the test, and so does the window.
    connect(frameTimer, &QTimer::timeout, &f.window, [&] { ++frames; });  // clazy:exclude=lambda-in-connect
    QList<qint64> shown;  // each new position painted during the run
    BeforePaint recordPosition([&] {
        if (!f.cmdStop->isVisible())
            return;
        ++paints;
        const qint64 position = f.lblCurrent->text().toLongLong();
        if (shown.isEmpty() || shown.last() != position) {
            shown << position;
            if (shown.size() == 5)
                QTimer::singleShot(0, f.cmdStop, &QPushButton::click);
        }
    });
    f.lblCurrent->installEventFilter(&recordPosition);
    QTest::keyClicks(f.txtInput, "999999937");
    QTest::mouseClick(f.primeOption, Qt::LeftButton);
    QTest::mouseClick(f.cmdCompute, Qt::LeftButton);

    QCOMPARE(f.window.outputText(), "Aborted!");
    QVERIFY(shown.size() >= 5);
    // No more than once a frame, besides the run's first display.
    QVERIFY2(paints <= frames + 1, qPrintable(QString("%1 paints in %2 frames").arg(paints).arg(frames)));
    for (qsizetype k = 1; k < shown.size(); ++k)
        QVERIFY2(shown[k] > shown[k - 1], qPrintable(QString("position %1 after %2").arg(shown[k]).arg(shown[k - 1])));
}

void TestFrmMain::outputFollowsTheList()
{
    // 735134400 has 1343 divisors, which turn up all through the run. The
    // run, kept going, is stopped once the view has followed the growing
    // list for some frames, and stayed where the user scrolled for as many.
    WindowFixture f;
    KeepRunGoing keep(f.cmdStop);
    QScrollBar *scrollBar = f.txtOutput->verticalScrollBar();
    int framesFollowed = 0, framesHeld = 0;  // frames in which the list grew
    int heldAt = -1;
    int lines = 0;
    QString failure;
    BeforePaint check([&] {
        if (f.cmdStop->isHidden() || !failure.isEmpty())
            return;
        const bool grew = f.txtOutput->blockCount() > lines;
        lines = f.txtOutput->blockCount();
        if (heldAt < 0) {
            // The last line that holds text is shown whole, and it is the
            // last shown whole unless the list shows from its first line.
            const auto [first, last] = linesShownWhole(f.txtOutput);
            const int lastText = lastLineWithText(f.txtOutput);
            if (last < lastText || (last > lastText && first != 0))
                failure = QString("lines %1 to %2 of %3 shown while following")
                              .arg(first)
                              .arg(last)
                              .arg(f.txtOutput->blockCount());
            framesFollowed += grew;
            // Then the user scrolls up, half way.
            if (framesFollowed > 3 && scrollBar->maximum() > 0) {
                heldAt = scrollBar->maximum() / 2;
                scrollBar->setValue(heldAt);
            }
        } else {
            if (scrollBar->value() != heldAt)
                failure = QString("view moved to %1 from %2").arg(scrollBar->value()).arg(heldAt);
            framesHeld += grew;
            if (framesHeld > 3)
                QTimer::singleShot(0, f.cmdStop, &QPushButton::click);
        }
        // Nothing else would end the run.
        if (!failure.isEmpty())
            QTimer::singleShot(0, f.cmdStop, &QPushButton::click);
    });
    f.txtOutput->viewport()->installEventFilter(&check);

    QTest::keyClicks(f.txtInput, "735134400");
    QTest::mouseClick(f.cmdCompute, Qt::LeftButton);
    QApplication::processEvents();

    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY2(framesFollowed > 3 && framesHeld > 3,
             qPrintable(QString("%1 frames followed, %2 held").arg(framesFollowed).arg(framesHeld)));
    QVERIFY(f.window.outputText().endsWith("\r\nAborted!"));
    QCOMPARE(scrollBar->value(), heldAt);
}

void TestFrmMain::outputShowsTheEndOfTheList_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("boxLines");  // how many lines the box shows whole
    QTest::addColumn<int>("firstShown");  // the first line shown whole

    // A Factor run's list ends with a line end, so an empty line follows it.
    QTest::newRow("12, a list of six lines in a box of six, from its heading") << "12" << 6 << 0;
    QTest::newRow("12 in a box of five, one line too short") << "12" << 5 << 1;
}

void TestFrmMain::outputShowsTheEndOfTheList()
{
    QFETCH(QString, typed);
    QFETCH(int, boxLines);
    QFETCH(int, firstShown);

    WindowFixture f;
    QVERIFY2(holdLines(f.txtOutput, boxLines), "no size of the font makes the box show that many lines");
    QTest::keyClicks(f.txtInput, typed);
    QTest::keyClick(f.txtInput, Qt::Key_Return);
    const int lastText = lastLineWithText(f.txtOutput);
    QCOMPARE(lastText + 2, f.txtOutput->blockCount());
    // The box shows as much of the list as it can, down to its last line.
    const auto [first, last] = linesShownWhole(f.txtOutput);
    QCOMPARE(first, firstShown);
    QVERIFY2(last >= lastText, qPrintable(QString("lines %1 to %2 shown of %3").arg(first).arg(last).arg(lastText)));
}

void TestFrmMain::firstFrameShowsTheNewRun_data()
{
    QTest::addColumn<bool>("prime");
    QTest::addColumn<QString>("start");

    QTest::newRow("prime after prime") << true << "";
    QTest::newRow("factor after prime") << false << "Factors of 999999937:\n";
}

void TestFrmMain::firstFrameShowsTheNewRun()
{
    QFETCH(bool, prime);
    QFETCH(QString, start);

    WindowFixture f;
    QTest::keyClicks(f.txtInput, "4");
    QTest::mouseClick(f.primeOption, Qt::LeftButton);
    QTest::mouseClick(f.cmdCompute, Qt::LeftButton);
    QCOMPARE(f.txtOutput->toPlainText(), "4 is not prime.");

    // What the output box shows when the status is first painted as "0% done";
    // then the run, kept going, is stopped.
    KeepRunGoing keep(f.cmdStop);
    QString shownBesideStart;
    bool painted = false;
    BeforePaint check([&] {
        if (!painted && f.lblStatus->text() == "0% done") {
            painted = true;
            shownBesideStart = f.txtOutput->toPlainText();
            QTimer::singleShot(0, f.cmdStop, &QPushButton::click);
        }
    });
    f.lblStatus->installEventFilter(&check);
    QTest::keyClick(f.txtInput, Qt::Key_Backspace);
    QTest::keyClicks(f.txtInput, "999999937");
    if (prime)
        QTest::mouseClick(f.primeOption, Qt::LeftButton);
    QTest::keyClick(f.txtInput, Qt::Key_Return);

    QVERIFY(painted);
    QCOMPARE(shownBesideStart, start);
}

void TestFrmMain::doubleClickIsOneClick_data()
{
    QTest::addColumn<StopBy>("stopBy");
    QTest::addColumn<bool>("waitOutTheInterval");
    QTest::addColumn<int>("runs");

    // The run on the largest nine-digit prime is stopped; then Compute,
    // back in Stop's place, is clicked.
    QTest::newRow("double-click on Stop") << StopBy::Click << false << 1;
    QTest::newRow("Esc, then a click on Stop's place") << StopBy::Escape << false << 1;
    QTest::newRow("Stop, then a separate click") << StopBy::Click << true << 2;
}

void TestFrmMain::doubleClickIsOneClick()
{
    QFETCH(StopBy, stopBy);
    QFETCH(bool, waitOutTheInterval);
    QFETCH(int, runs);

    WindowFixture f;
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    int finished = 0;
    connect(&f.window, &FrmMain::runFinished, this, [&] { ++finished; });
    // Compute and Stop share one place; clicks there arrive through the
    // window, as the platform delivers them, to whichever button is shown.
    const QPoint buttonPlace = f.cmdCompute->geometry().center();
    QWindow *window = f.window.windowHandle();

    // A double-click on Compute starts one run.
    QTest::keyClicks(f.txtInput, "12");
    QTest::mouseDClick(window, Qt::LeftButton, {}, buttonPlace);
    QCOMPARE(finished, 1);

    QTest::keyClick(f.txtInput, Qt::Key_Backspace);
    QTest::keyClick(f.txtInput, Qt::Key_Backspace);
    QTest::keyClicks(f.txtInput, "999999937");
    QTest::qSleep(interval + 1);
    duringFirstCandidate([&] {
        QTest::qSleep(interval + 1);
        if (stopBy == StopBy::Escape)
            QTest::keyClick(&f.window, Qt::Key_Escape);
        else
            QTest::mouseClick(f.cmdStop, Qt::LeftButton);
    });
    QTest::mouseClick(window, Qt::LeftButton, {}, buttonPlace);
    QCOMPARE(finished, 2);
    QCOMPARE(f.window.outputText(), "Factors of 999999937:\r\n1\r\nAborted!");

    // The next click in that place starts a run only as a click of its own.
    if (waitOutTheInterval)
        QTest::qSleep(interval + 1);
    duringFirstCandidate([&] { QTest::keyClick(&f.window, Qt::Key_Escape); });
    QTest::mouseClick(window, Qt::LeftButton, {}, buttonPlace);
    QCOMPARE(finished, 1 + runs);
    verifyIdle(f);
}

void TestFrmMain::idleKeysChangeNothing()
{
    WindowFixture f;
    QTest::keyClicks(f.txtInput, "6");
    QTest::keyClick(f.txtInput, Qt::Key_Return);
    const QString afterRun = f.window.outputText();
    QCOMPARE(afterRun, "Factors of 6:\r\n1\r\n2\r\n3\r\n");

    int finished = 0;
    connect(&f.window, &FrmMain::runFinished, this, [&] { ++finished; });
    QTest::keyClick(f.txtInput, Qt::Key_Backspace);
    QCOMPARE(f.txtInput->text(), "");
    QTest::keyClick(f.txtInput, Qt::Key_Return);
    QTest::mouseClick(f.cmdCompute, Qt::LeftButton);
    QTest::keyClick(&f.window, Qt::Key_Escape);

    QCOMPARE(finished, 0);
    QVERIFY(f.window.isVisible());
    QCOMPARE(f.window.outputText(), afterRun);
    QCOMPARE(f.txtOutput->toPlainText(), "Factors of 6:\n1\n2\n3\n");
    verifyIdle(f);
}

void TestFrmMain::outputCanBeCopiedFromTheKeyboard()
{
    WindowFixture f;
    QTest::keyClicks(f.txtInput, "4");
    QTest::keyClick(f.txtInput, Qt::Key_Return);
    f.txtOutput->setFocus();
    QTest::keyClick(f.txtOutput, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.txtOutput, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), "Factors of 4:\n1\n2\n");
    // Typing into it changes nothing.
    QTest::keyClicks(f.txtOutput, "x");
    QCOMPARE(f.txtOutput->toPlainText(), "Factors of 4:\n1\n2\n");
}

void TestFrmMain::noRunInsideARun()
{
    // Compute is hidden during a run, not disabled: a click from code still
    // reaches it, and the run goes on alone. Its accessible press action (a
    // click queued for the next pass of events) is dropped before it
    // clicks, Compute being hidden when it was pressed. A Prime run on the
    // largest nine-digit prime, stopped once both came.
    WindowFixture f;
    int finished = 0, clickedInRun = 0;
    connect(&f.window, &FrmMain::runFinished, this, [&] { ++finished; });
    // Connected after the window's own handler, so the click that starts
    // the run is counted after the run.
    connect(f.cmdCompute, &QPushButton::clicked, this, [&] { clickedInRun += !f.cmdStop->isHidden(); });
    QTest::keyClicks(f.txtInput, "999999937");
    QTest::mouseClick(f.primeOption, Qt::LeftButton);
    duringFirstCandidate([&] {
        f.cmdCompute->click();
        QAccessibleInterface *compute = QAccessible::queryAccessibleInterface(f.cmdCompute);
        compute->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Queued after the action's click, so handled after it; then the run stops.
        QMetaObject::invokeMethod(f.cmdStop, &QPushButton::click, Qt::QueuedConnection);
    });
    QTest::mouseClick(f.cmdCompute, Qt::LeftButton);

    QCOMPARE(finished, 1);
    QCOMPARE(clickedInRun, 1);
    QCOMPARE(f.window.outputText(), "Aborted!");
    verifyIdle(f);
}

void TestFrmMain::latePressOfStopDoesNothing_data()
{
    QTest::addColumn<bool>("nextRunAtOnce");  // started as the run ends, before the press is handled
    QTest::addColumn<QString>("nextOutput");

    QTest::newRow("handled once the run is over") << false << "Factors of 2:\r\n1\r\n";
    QTest::newRow("handled in the next run's first pass") << true << "Factors of 12:\r\n1\r\n2\r\n3\r\n4\r\n6\r\n";
}

void TestFrmMain::latePressOfStopDoesNothing()
{
    // A screen reader presses Stop during a Factor run on 2, whose one
    // candidate's events are the run's last: the press is handled once the
    // run is over, with Stop hidden again, or, when a run on 12 starts as
    // that one ends, with the new run's Stop shown. It stops nothing, and
    // the click on Compute that comes right after it is a click of its own.
    QFETCH(bool, nextRunAtOnce);
    QFETCH(QString, nextOutput);

    WindowFixture f;
    int finished = 0;
    connect(&f.window, &FrmMain::runFinished, this, [&] {
        if (++finished == 1 && nextRunAtOnce) {
            f.txtInput->setText(QStringLiteral("12"));
            f.cmdCompute->click();
        }
    });
    bool pressed = false;
    int handledWhileShown = 0, handledWhileHidden = 0;
    // The queued press reaches Stop as a call of its own.
    BeforeEvent handled(QEvent::MetaCall, [&] { ++(f.cmdStop->isHidden() ? handledWhileHidden : handledWhileShown); });
    f.cmdStop->installEventFilter(&handled);
    QTest::keyClicks(f.txtInput, "2");
    duringFirstCandidate([&] {
        QAccessible::queryAccessibleInterface(f.cmdStop)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        pressed = true;
    });
    QTest::keyClick(f.txtInput, Qt::Key_Return);
    QVERIFY2(pressed, "the run processed no events");
    const int runs = nextRunAtOnce ? 2 : 1;
    QCOMPARE(finished, runs);
    QCoreApplication::processEvents();
    QCOMPARE(handledWhileShown, nextRunAtOnce ? 1 : 0);
    QCOMPARE(handledWhileHidden, nextRunAtOnce ? 0 : 1);

    QCOMPARE(f.window.outputText(), nextOutput);
    QVERIFY(!f.window.stopRequested());
    QCOMPARE(f.cmdStop->text(), "&Stop");
    QTest::mouseClick(f.window.windowHandle(), Qt::LeftButton, {}, f.cmdCompute->geometry().center());
    QCOMPARE(finished, runs + 1);
    verifyIdle(f);
}

void TestFrmMain::onlyItsAccessKeyClicksAButton_data()
{
    QTest::addColumn<QKeySequence>("grabbed");  // grabbed on Compute as well as its access key
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("focused");  // whether Compute took the focus

    const QKeySequence ctrlK(Qt::ControlModifier | Qt::Key_K);
    QTest::newRow("its access key, Alt+F")
        << ctrlK << Qt::Key_F << Qt::KeyboardModifiers(Qt::AltModifier) << 1 << false;
    QTest::newRow("the other shortcut, Ctrl+K")
        << ctrlK << Qt::Key_K << Qt::KeyboardModifiers(Qt::ControlModifier) << 0 << false;
    // Two shortcuts on one key: Qt's button only takes the focus.
    QTest::newRow("its access key grabbed twice, Alt+F") << QKeySequence(Qt::AltModifier | Qt::Key_F) << Qt::Key_F
                                                         << Qt::KeyboardModifiers(Qt::AltModifier) << 0 << true;
}

void TestFrmMain::onlyItsAccessKeyClicksAButton()
{
    QFETCH(QKeySequence, grabbed);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, clicks);
    QFETCH(bool, focused);

    WindowFixture f;
    const int other = f.cmdCompute->grabShortcut(grabbed);
    QVERIFY(other != 0);
    const QSignalSpy clicked(f.cmdCompute, &QPushButton::clicked);
    QTest::keyClick(&f.window, key, modifiers);
    QCOMPARE(clicked.count(), clicks);
    QCOMPARE(f.cmdCompute->hasFocus(), focused);
    f.cmdCompute->releaseShortcut(other);
}

WINDOW_TEST_MAIN(TestFrmMain)
#include "tst_frm_main.moc"
