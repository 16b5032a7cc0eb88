// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "announcer.h"
#include "keep_run_going.h"
#include "progress_bar.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QSet>
#include <QTimer>

#include <climits>
#include <cmath>

namespace {

QAccessibleInterface *accessible(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// The messages the window announces to assistive technology.
struct AnnouncementRecorder {
    QStringList messages;

    explicit AnnouncementRecorder(FrmMain &window)
    {
        auto *announcer = window.findChild<Announcer *>();
        QObject::connect(announcer, &Announcer::announced, announcer,
                         [this](const QString &message) { messages << message; });
    }
};

}  // namespace

Q_DECLARE_METATYPE(QAccessible::Role)
Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void namesAndRoles_data();
    void namesAndRoles();
    void tabOrder_data();
    void tabOrder();
    void modeGroup();
    void arrowsMoveBetweenModes_data();
    void arrowsMoveBetweenModes();
    void announcesRunEnd_data();
    void announcesRunEnd();
    void announcesStop();
    void progressDuringRun();
    void displaysReadAsShown();
    void progressReported_data();
    void progressReported();
    void entryText_data();
    void entryText();
    void entryTextAroundTheCursor_data();
    void entryTextAroundTheCursor();
    void entrySelection();
    void buttonActions_data();
    void buttonActions();
    void progressBarRange();
    void outputBoxReadsItsText();
    void outputBoxRefusesChanges_data();
    void outputBoxRefusesChanges();
};

void TestAccessibility::namesAndRoles_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");

    QTest::newRow("entry box") << "txtInput"
                               << "Enter number:" << QAccessible::EditableText;
    QTest::newRow("compute") << "cmdCompute"
                             << "Factor" << QAccessible::Button;
    QTest::newRow("factor mode") << "optAction0"
                                 << "Factor" << QAccessible::RadioButton;
    QTest::newRow("prime mode") << "optAction1"
                                << "Prime" << QAccessible::RadioButton;
    QTest::newRow("output box") << "txtOutput"
                                << "Output:" << QAccessible::EditableText;
    QTest::newRow("status") << "lblStatus"
                            << "Ready" << QAccessible::StaticText;
    QTest::newRow("position") << "lblCurrent"
                              << "" << QAccessible::StaticText;
    QTest::newRow("progress bar") << "ProgressBar1"
                                  << "Progress" << QAccessible::ProgressBar;
}

void TestAccessibility::namesAndRoles()
{
    QFETCH(QString, objectName);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);

    WindowFixture f;
    auto *widget = f.window.findChild<QWidget *>(objectName);
    QVERIFY(widget);
    QAccessibleInterface *iface = accessible(widget);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->role(), role);
}

void TestAccessibility::tabOrder_data()
{
    QTest::addColumn<bool>("afterPrimeRun");
    QTest::newRow("as the window opens") << false;
    QTest::newRow("after a Prime run") << true;
}

void TestAccessibility::tabOrder()
{
    // The mode buttons take one stop: Tab reaches the selected one, also
    // after a run has put the window back in Factor mode from Prime, chosen
    // from the keyboard.
    QFETCH(bool, afterPrimeRun);
    WindowFixture f;
    if (afterPrimeRun) {
        QTest::keyClicks(f.txtInput, "91");
        f.factorOption->setFocus();
        QTest::keyClick(f.factorOption, Qt::Key_Down);
        QVERIFY(f.primeOption->isChecked());
        f.txtInput->setFocus();
        QTest::keyClick(f.txtInput, Qt::Key_Return);
        QCOMPARE(f.window.outputText(), "91 is not prime.");
        QVERIFY(f.factorOption->isChecked());
    }
    QStringList visited;
    for (int k = 0; k < 5; ++k) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, (QStringList{"txtInput", "cmdCompute", "optAction0", "txtOutput", "txtInput"}));
}

void TestAccessibility::modeGroup()
{
    // Screen readers name a radio button's group after the named panel around it.
    WindowFixture f;
    for (QRadioButton *option : {f.factorOption, f.primeOption}) {
        QAccessibleInterface *group = accessible(option)->parent();
        QCOMPARE(group->role(), QAccessible::Grouping);
        QCOMPARE(group->text(QAccessible::Name), "Mode");
    }
}

void TestAccessibility::arrowsMoveBetweenModes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");

    QTest::newRow("Down") << int(Qt::Key_Down) << "optAction0"
                          << "optAction1";
    QTest::newRow("Right") << int(Qt::Key_Right) << "optAction0"
                           << "optAction1";
    QTest::newRow("Up") << int(Qt::Key_Up) << "optAction1"
                        << "optAction0";
    QTest::newRow("Left") << int(Qt::Key_Left) << "optAction1"
                          << "optAction0";
}

void TestAccessibility::arrowsMoveBetweenModes()
{
    QFETCH(int, key);
    QFETCH(QString, from);
    QFETCH(QString, to);

    WindowFixture f;
    auto *start = f.window.findChild<QRadioButton *>(from);
    auto *target = f.window.findChild<QRadioButton *>(to);
    start->setChecked(true);
    start->setFocus();
    QTest::keyClick(start, Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), target);
    QVERIFY(target->isChecked());
    // The mode follows, as it does for a click.
    QCOMPARE(f.cmdCompute->text(), target->text().prepend('&'));
}

void TestAccessibility::announcesRunEnd_data()
{
    QTest::addColumn<bool>("prime");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("announcement");

    QTest::newRow("factors") << false << "12"
                             << "Factors of 12: 5 found. Ready, in Factor mode.";
    QTest::newRow("leading zero") << false << "012"
                                  << "Factors of 012: 5 found. Ready, in Factor mode.";
    QTest::newRow("no candidate") << false << "1"
                                  << "Factors of 1: 0 found. Ready, in Factor mode.";
    QTest::newRow("prime") << true << "999999937"
                           << "999999937 is prime. Ready, in Factor mode.";
    QTest::newRow("not prime") << true << "91"
                               << "91 is not prime. Ready, in Factor mode.";
}

void TestAccessibility::announcesRunEnd()
{
    QFETCH(bool, prime);
    QFETCH(QString, number);
    QFETCH(QString, announcement);

    WindowFixture f;
    AnnouncementRecorder recorder(f.window);
    if (prime)
        f.primeOption->click();
    QTest::keyClicks(f.txtInput, number);
    QTest::keyClick(f.txtInput, Qt::Key_Return);
    QCOMPARE(recorder.messages, QStringList{announcement});
}

void TestAccessibility::announcesStop()
{
    // Stopped in either mode, the run is announced as the output box ends.
    for (const bool prime : {false, true}) {
        WindowFixture f;
        AnnouncementRecorder recorder(f.window);
        if (prime)
            f.primeOption->click();
        QTest::keyClicks(f.txtInput, "999999937");
        QTimer::singleShot(0, &f.window, [&] { QTest::keyClick(&f.window, Qt::Key_Escape); });
        QTest::keyClick(f.txtInput, Qt::Key_Return);
        QVERIFY(f.window.outputText().endsWith("Aborted!"));
        QCOMPARE(recorder.messages, QStringList{"Aborted! Ready, in Factor mode."});
    }
}

void TestAccessibility::progressDuringRun()
{
    // Factor on 12. Each frame shows one candidate's displays, read by
    // assistive technology as they are painted: the bar as a share of its
    // maximum, which is how screen readers speak it.
    struct Shown {
        QString status;
        double share;
    };
    const QMap<QString, Shown> byPosition{
        {"2", {"17% done", 0.167}}, {"4", {"33% done", 0.333}},  {"6", {"50% done", 0.5}},
        {"8", {"67% done", 0.667}}, {"10", {"83% done", 0.833}}, {"12", {"100% done", 1.0}},
    };
    WindowFixture f;
    QTest::keyClicks(f.txtInput, "12");
    QString stopName;
    QStringList read;  // what each frame read: status, share of the bar, position
    // After the window's own handler, which pushes the displays.
    connect(f.window.findChild<QTimer *>("frameTimer"), &QTimer::timeout, this, [&] {
        QAccessibleInterface *bar = accessible(f.ProgressBar1);
        const double share =
            bar->valueInterface()->currentValue().toDouble() / bar->valueInterface()->maximumValue().toDouble();
        read << QString("%1 %2 %3")
                    .arg(accessible(f.lblStatus)->text(QAccessible::Name))
                    .arg(share)
                    .arg(accessible(f.lblCurrent)->text(QAccessible::Name));
    });
    // Candidate 1's events wait out a frame, so at least one is painted.
    QTimer::singleShot(0, &f.window, [&] {
        stopName = accessible(f.cmdStop)->text(QAccessible::Name);
        QTest::qSleep(40);
    });
    QTest::mouseClick(f.cmdCompute, Qt::LeftButton);

    QCOMPARE(stopName, "Stop");
    QVERIFY(!read.isEmpty());
    for (const QString &frame : std::as_const(read)) {
        const QString position = frame.section(' ', -1);
        QVERIFY2(byPosition.contains(position), qPrintable(frame));
        const Shown expected = byPosition[position];
        QCOMPARE(frame, QString("%1 %2 %3").arg(expected.status).arg(expected.share).arg(position));
    }
}

void TestAccessibility::displaysReadAsShown()
{
    // A run on an eight-digit prime, kept going, whose percentage moves
    // every few tenths of a second. Every 100 ms the three displays are read
    // as assistive technology reads them: each as shown, all three at one
    // candidate, moving on from one display frame to the next. The run is
    // stopped once twelve reads have seen three percentages, or after a
    // minute. How often assistive technology is told of their changes is
    // checked over the accessibility bus, where it is told.
    constexpr qint64 n = 59999999;
    constexpr int wantedReads = 12, wantedPercentages = 3, mostReads = 600;
    WindowFixture f;
    KeepRunGoing keep(f.cmdStop);
    QTest::keyClicks(f.txtInput, QString::number(n));
    QTest::mouseClick(f.primeOption, Qt::LeftButton);

    QStringList failures;
    QList<qint64> positions;
    QList<int> frames;  // the display frames shown before each read
    int framesShown = 0;
    // After the window's own handler, which shows the frame.
    connect(f.window.findChild<QTimer *>("frameTimer"), &QTimer::timeout, this, [&] { ++framesShown; });
    QSet<QString> percentages;
    QTimer reads;
    connect(&reads, &QTimer::timeout, this, [&] {
        const QString status = accessible(f.lblStatus)->text(QAccessible::Name);
        const QString position = accessible(f.lblCurrent)->text(QAccessible::Name);
        const int bar = accessible(f.ProgressBar1)->valueInterface()->currentValue().toInt();
        if (status != f.lblStatus->text() || position != f.lblCurrent->text() || bar != f.ProgressBar1->shownValue())
            failures << QString("read %1, %2, %3 where the screen shows %4, %5, %6")
                            .arg(status, position)
                            .arg(bar)
                            .arg(f.lblStatus->text(), f.lblCurrent->text())
                            .arg(f.ProgressBar1->shownValue());
        const qint64 p = position.toLongLong();
        const double percent = static_cast<double>(p) / static_cast<double>(n) * 100;
        const QString expectedStatus = QString("%1% done").arg(std::rint(percent));
        const int expectedBar = int(std::rint(percent * 10));
        if (p > 0 && (status != expectedStatus || bar != expectedBar))
            failures << QString("%1 and a bar at %2 beside position %3").arg(status).arg(bar).arg(p);
        positions << p;
        frames << framesShown;
        percentages << status;
        const bool enough = positions.size() >= wantedReads && percentages.size() >= wantedPercentages;
        if (enough || positions.size() == mostReads) {
            reads.stop();
            QTimer::singleShot(0, &f.window, [&] { QTest::keyClick(&f.window, Qt::Key_Escape); });
        }
    });
    reads.start(100);
    QTest::keyClick(f.txtInput, Qt::Key_Return);
    reads.stop();

    QCOMPARE(f.window.outputText(), "Aborted!");
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    QVERIFY2(percentages.size() >= wantedPercentages,
             qPrintable(QString("%1 reads saw only %2")
                            .arg(positions.size())
                            .arg(QStringList(percentages.cbegin(), percentages.cend()).join(", "))));
    // A busy machine may hold the window back until both timers are due,
    // and the read may come first: two reads of one frame read the same.
    for (qsizetype k = 1; k < positions.size(); ++k) {
        const bool newFrame = frames[k] > frames[k - 1];
        QVERIFY2(newFrame ? positions[k] > positions[k - 1] : positions[k] == positions[k - 1],
                 qPrintable(QString("position %1 after %2, %3 frames later")
                                .arg(positions[k])
                                .arg(positions[k - 1])
                                .arg(frames[k] - frames[k - 1])));
    }
}

void TestAccessibility::progressReported_data()
{
    QTest::addColumn<int>("pauseMilliseconds");
    QTest::newRow("nothing told in the first two seconds") << 0;
    QTest::newRow("past two seconds, told at once, then once a second") << 2100;
}

void TestAccessibility::progressReported()
{
    // Qt tells assistive technology of each new value of the bar as it is
    // set, if the bar has a value to give at that moment. A short run's
    // figures would be spoken after its result; a long run's are worth
    // hearing, though not at every frame, which would flood a screen reader.
    // The bar's return to zero after a run is never news. The run, kept
    // going, is stopped with Esc once it has shown enough frames.
    QFETCH(int, pauseMilliseconds);
    constexpr qint64 quietMilliseconds = 2000;  // told of nothing for that long

    // The run processes events at every candidate, and the bar, in tenths of
    // a percent, moves every 50,000 candidates on this eight-digit prime.
    WindowFixture f;
    KeepRunGoing keep(f.cmdStop);
    QTest::keyClicks(f.txtInput, "99999989");
    ProgressBar *bar = f.ProgressBar1;
    QElapsedTimer sinceStart, sincePause;
    QList<int> reported;  // the values Qt was given to report
    QList<qint64> reportedAt;
    connect(f.ProgressBar1, &QProgressBar::valueChanged, &f.window, [&](int value) {
        reported << value;
        reportedAt << sinceStart.elapsed();
    });
    QList<int> shown;
    int framesAfterPause = 0;
    int shownAtPause = -1, firstNewAfterPause = -1;
    bool stopping = false;
    // After the window's own handler, which shows the frame's value.
    connect(f.window.findChild<QTimer *>("frameTimer"), &QTimer::timeout, this, [&] {
        if (shown.isEmpty() || shown.last() != bar->shownValue())
            shown << bar->shownValue();
        if (sincePause.isValid()) {
            ++framesAfterPause;
            if (firstNewAfterPause < 0 && bar->shownValue() != shownAtPause)
                firstNewAfterPause = bar->shownValue();
        }
        const bool seen =
            shown.size() > 3 && (pauseMilliseconds == 0 || (!reported.isEmpty() && framesAfterPause >= 8));
        if (seen && !stopping) {
            stopping = true;
            QTimer::singleShot(0, &f.window, [&] { QTest::keyClick(&f.window, Qt::Key_Escape); });
        }
    });
    QTimer::singleShot(0, &f.window, [&] {
        QTest::qSleep(pauseMilliseconds);
        shownAtPause = bar->shownValue();
        sincePause.start();
    });
    sinceStart.start();
    QTest::keyClick(f.txtInput, Qt::Key_Return);

    QVERIFY(f.window.outputText().endsWith("\r\nAborted!"));
    QVERIFY(shown.size() > 3);
    QVERIFY2(!reported.contains(0), "the return to zero was reported");
    if (pauseMilliseconds == 0) {
        // However many frames came, none of the run's first seconds is told.
        for (const qint64 at : std::as_const(reportedAt))
            QVERIFY2(at >= quietMilliseconds, qPrintable(QString("a value reported %1 ms into the run").arg(at)));
    } else {
        // The first new value shown after the pause is reported, then at
        // most one a second.
        QVERIFY(!reported.isEmpty());
        QCOMPARE(reported.first(), firstNewAfterPause);
        const qint64 seconds = sincePause.elapsed() / 1000;
        QVERIFY2(reported.size() <= 1 + seconds + 1,
                 qPrintable(
                     QString("%1 reports in %2 frames, %3 s").arg(reported.size()).arg(framesAfterPause).arg(seconds)));
    }

    // Asked, the bar gives the value it shows, and that value as text.
    QAccessibleInterface *barInterface = accessible(bar);
    QCOMPARE(bar->shownValue(), 0);
    QCOMPARE(barInterface->valueInterface()->currentValue().toInt(), 0);
    QCOMPARE(barInterface->text(QAccessible::Value), "0%");
    bar->showValue(bar->maximum() / 3);
    QCOMPARE(barInterface->valueInterface()->currentValue().toInt(), bar->maximum() / 3);
    QCOMPARE(barInterface->text(QAccessible::Value), "33%");
}

void TestAccessibility::entryText_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    // Every request a screen reader makes as the user moves through the
    // number, at its start, inside, at its last digit and past it.
    const QString number = "999999937";
    for (const int offset : {0, 4, 8, 9, -2}) {
        const bool atEnd = offset == 9 || offset == -2;  // the cursor stands at the end
        const QString place = QString::number(offset);
        QTest::newRow(qPrintable("word at " + place))
            << offset << QAccessible::WordBoundary << (atEnd ? QString() : number) << (atEnd ? -1 : 0)
            << (atEnd ? -1 : 9);
        QTest::newRow(qPrintable("sentence at " + place))
            << offset << QAccessible::SentenceBoundary << (atEnd ? QString() : number) << (atEnd ? -1 : 0)
            << (atEnd ? -1 : 9);
        QTest::newRow(qPrintable("line at " + place)) << offset << QAccessible::LineBoundary << number << 0 << 9;
        QTest::newRow(qPrintable("character at " + place))
            << offset << QAccessible::CharBoundary << (atEnd ? QString() : number.mid(offset, 1))
            << (atEnd ? -1 : offset) << (atEnd ? -1 : offset + 1);
    }
}

void TestAccessibility::entryText()
{
    QFETCH(int, offset);
    QFETCH(QAccessible::TextBoundaryType, boundary);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, end);

    WindowFixture f;
    QTest::keyClicks(f.txtInput, "999999937");
    QAccessibleTextInterface *entry = accessible(f.txtInput)->textInterface();
    QVERIFY(entry);
    QCOMPARE(entry->characterCount(), 9);
    QCOMPARE(entry->text(0, 9), "999999937");
    int first = -3, last = -3;
    QCOMPARE(entry->textAtOffset(offset, boundary, &first, &last), text);
    QCOMPARE(first, start);
    QCOMPARE(last, end);

    // One run of text attributes covers the whole number, wherever asked.
    entry->attributes(offset == -2 ? 9 : offset, &first, &last);
    QCOMPARE(first, 0);
    QCOMPARE(last, 9);
}

void TestAccessibility::entryTextAroundTheCursor_data()
{
    QTest::addColumn<int>("where");  // before, at or after the cursor: -1, 0, 1
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");

    // With the cursor after "12" of "12345": offset -2 stands for it.
    QTest::newRow("character before") << -1 << "2" << 1;
    QTest::newRow("character at") << 0 << "3" << 2;
    QTest::newRow("character after") << 1 << "4" << 3;
}

void TestAccessibility::entryTextAroundTheCursor()
{
    QFETCH(int, where);
    QFETCH(QString, text);
    QFETCH(int, start);

    WindowFixture f;
    QTest::keyClicks(f.txtInput, "12345");
    f.txtInput->setCursorPosition(2);
    QAccessibleTextInterface *entry = accessible(f.txtInput)->textInterface();
    int first = -3, last = -3;
    const auto boundary = QAccessible::CharBoundary;
    QString read;
    if (where < 0)
        read = entry->textBeforeOffset(-2, boundary, &first, &last);
    else if (where > 0)
        read = entry->textAfterOffset(-2, boundary, &first, &last);
    else
        read = entry->textAtOffset(-2, boundary, &first, &last);
    QCOMPARE(read, text);
    QCOMPARE(first, start);
    QCOMPARE(last, start + 1);
}

void TestAccessibility::entrySelection()
{
    // What a screen reader reads and sets of the selection and the
    // characters' places, as it does while the user edits the number.
    WindowFixture f;
    QTest::keyClicks(f.txtInput, "12345");
    QAccessibleInterface *iface = accessible(f.txtInput);
    QAccessibleTextInterface *entry = iface->textInterface();
    QVERIFY(iface->state().editable);
    QVERIFY(!iface->state().readOnly);
    QVERIFY(iface->state().selectableText);

    int start = -3, end = -3;
    QCOMPARE(entry->selectionCount(), 0);
    entry->selection(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, 0);
    f.txtInput->setSelection(1, 3);
    QCOMPARE(entry->selectionCount(), 1);
    entry->selection(0, &start, &end);
    QCOMPARE(start, 1);
    QCOMPARE(end, 4);
    entry->removeSelection(1);  // there is no second selection
    QCOMPARE(entry->selectionCount(), 1);
    entry->removeSelection(0);
    QCOMPARE(entry->selectionCount(), 0);
    QCOMPARE(f.txtInput->text(), "12345");
    entry->addSelection(2, 5);
    QCOMPARE(f.txtInput->selectedText(), "345");

    // Each digit's rectangle is where a point finds it again.
    for (int offset = 0; offset < 5; ++offset) {
        const QRect digit = entry->characterRect(offset);
        QVERIFY2(digit.width() > 0 && digit.height() > 0, qPrintable(QString("digit %1").arg(offset)));
        QCOMPARE(entry->offsetAtPoint(digit.topLeft() + QPoint(1, digit.height() / 2)), offset);
    }
    QVERIFY(!entry->characterRect(5).isValid());
    entry->scrollToSubstring(1, 3);
    QCOMPARE(entry->cursorPosition(), 1);
}

void TestAccessibility::buttonActions_data()
{
    QTest::addColumn<bool>("prime");
    QTest::addColumn<QString>("keys");
    QTest::newRow("Factor") << false << "Alt+F";
    QTest::newRow("Prime") << true << "Alt+P";
}

void TestAccessibility::buttonActions()
{
    // The access key is read as the button's shortcut and as the key of its
    // press action, which a disabled button does not offer.
    QFETCH(bool, prime);
    QFETCH(QString, keys);

    WindowFixture f;
    if (prime)
        f.primeOption->click();
    QAccessibleInterface *compute = accessible(f.cmdCompute);
    QCOMPARE(compute->text(QAccessible::Accelerator), QKeySequence(keys).toString(QKeySequence::NativeText));
    QAccessibleActionInterface *actions = compute->actionInterface();
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()), QStringList{keys});
    QVERIFY(!compute->state().pressed);
    f.cmdCompute->setDown(true);
    QVERIFY(compute->state().pressed);
    f.cmdCompute->setDown(false);
    f.cmdCompute->setEnabled(false);
    QVERIFY(!actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

void TestAccessibility::progressBarRange()
{
    // The bar's range as assistive technology reads it, and a value set
    // from outside, which it ignores: the bar shows what the run reached.
    // The bar counts tenths of a percent; a step is one percent.
    WindowFixture f;
    QAccessibleValueInterface *bar = accessible(f.ProgressBar1)->valueInterface();
    QVERIFY(bar);
    QCOMPARE(bar->minimumValue().toInt(), 0);
    QCOMPARE(bar->maximumValue().toInt(), 1000);
    QCOMPARE(bar->minimumStepSize().toDouble(), 10.0);
    const int reported = f.ProgressBar1->value();  // what Qt tells assistive technology
    bar->setCurrentValue(500);
    QCOMPARE(bar->currentValue().toInt(), 0);
    QCOMPARE(f.ProgressBar1->shownValue(), 0);
    QCOMPARE(f.ProgressBar1->value(), reported);
}

void TestAccessibility::outputBoxReadsItsText()
{
    WindowFixture f;
    QTest::keyClicks(f.txtInput, "12");
    QTest::keyClick(f.txtInput, Qt::Key_Return);
    const QString shown = "Factors of 12:\n1\n2\n3\n4\n6\n";
    QCOMPARE(f.txtOutput->toPlainText(), shown);

    QAccessibleInterface *box = accessible(f.txtOutput);
    QAccessibleTextInterface *text = box->textInterface();
    QVERIFY(text);
    QVERIFY(box->state().readOnly);
    QVERIFY(!box->state().editable);
    QVERIFY(box->state().multiLine);
    QCOMPARE(box->text(QAccessible::Value), shown);
    QCOMPARE(text->characterCount(), shown.size());
    QCOMPARE(text->text(0, 14), "Factors of 12:");

    // A screen reader's review: line by line, word by word, to the end.
    int start = -3, end = -3;
    QCOMPARE(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end), "Factors of 12:\n");
    QCOMPARE(text->textAtOffset(17, QAccessible::LineBoundary, &start, &end), "2\n");
    QCOMPARE(start, 17);
    QCOMPARE(text->textAtOffset(11, QAccessible::WordBoundary, &start, &end), "12");
    QCOMPARE(text->textAtOffset(shown.size(), QAccessible::WordBoundary, &start, &end), QString());
    QCOMPARE(start, -1);
    QCOMPARE(text->textAtOffset(shown.size(), QAccessible::SentenceBoundary, &start, &end), QString());
    text->attributes(5, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, shown.size());

    // Selecting, as the user can, for copying.
    text->setSelection(0, 11, 13);
    QCOMPARE(f.txtOutput->textCursor().selectedText(), "12");
    QCOMPARE(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    QCOMPARE(start, 11);
    QCOMPARE(end, 13);
    text->removeSelection(0);
    QCOMPARE(text->selectionCount(), 0);
    text->setCursorPosition(15);
    QCOMPARE(text->cursorPosition(), 15);
    QVERIFY(text->characterRect(0).isValid());
    QCOMPARE(text->offsetAtPoint(text->characterRect(15).center()), 15);
}

void TestAccessibility::outputBoxRefusesChanges_data()
{
    QTest::addColumn<bool>("duringRun");
    QTest::newRow("idle") << false;
    QTest::newRow("during a run") << true;
}

void TestAccessibility::outputBoxRefusesChanges()
{
    // What an accessibility client may send, from a confused screen reader
    // to a hostile script: none of it changes what a run writes, and offsets
    // out of range are refused rather than passed on.
    QFETCH(bool, duringRun);
    WindowFixture f;
    QTest::keyClicks(f.txtInput, "12");
    const QString result = "Factors of 12:\n1\n2\n3\n4\n6\n";
    QString before, after;
    const auto tamper = [&] {
        QAccessibleInterface *box = accessible(f.txtOutput);
        before = f.txtOutput->toPlainText();
        QCOMPARE(box->editableTextInterface(), nullptr);
        // Without an editable-text part, Qt's bridge sets the whole text.
        box->setText(QAccessible::Value, "not a result");
        box->setText(QAccessible::Value, QString());
        QAccessibleTextInterface *text = box->textInterface();
        text->setSelection(0, -5, 1 << 30);
        text->setSelection(0, 3, 1);
        text->addSelection(INT_MIN, INT_MAX);
        text->setCursorPosition(INT_MAX);
        text->setCursorPosition(-7);
        text->scrollToSubstring(-1, INT_MAX);
        QCOMPARE(text->characterRect(INT_MAX), QRect());
        QCOMPARE(text->characterRect(-1), QRect());
        QCOMPARE(text->text(-4, 2), QString());
        QCOMPARE(text->text(INT_MAX, INT_MAX), QString());
        int start = -3, end = -3;
        text->attributes(INT_MAX, &start, &end);
        QCOMPARE(start, -1);
        after = f.txtOutput->toPlainText();
    };
    if (duringRun) {
        QTimer::singleShot(0, &f.window, tamper);
        QTest::keyClick(f.txtInput, Qt::Key_Return);
        QCOMPARE(before, "Factors of 12:\n");
    } else {
        QTest::keyClick(f.txtInput, Qt::Key_Return);
        tamper();
        QCOMPARE(before, result);
    }
    QCOMPARE(after, before);
    QCOMPARE(f.txtOutput->toPlainText(), result);
    QCOMPARE(f.txtOutput->textCursor().hasSelection(), false);
}

WINDOW_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
