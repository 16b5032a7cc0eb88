// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "frm_main.h"

#include "announcer.h"
#include "command_button.h"
#include "display_label.h"
#include "mode_group.h"
#include "number_entry.h"
#include "output_box.h"
#include "progress_bar.h"
#include "window_layout.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QShortcut>
#include <QStyleHints>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr QLatin1String factorTitle("Factor Trelvane");
constexpr QLatin1String primeTitle("Prime Trelvane");

constexpr int frameMilliseconds = 16;
constexpr int progressSteps = 10;  // the bar counts tenths of a percent
// A run that lasts longer than this is long enough for its progress to be
// worth hearing from a screen reader; shorter ones are heard only as a result.
constexpr int quietRunMilliseconds = 2000;

QString fromRunText(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// The output box shows lines without the carriage returns the run writes.
QString forDisplay(std::string_view text)
{
    return fromRunText(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// A run's result as a screen reader should say it: as the output box shows
// it, but with a Factor run's list counted rather than read.
QString resultAnnouncement(trelvane::Mode mode, std::string_view output)
{
    if (output.ends_with(trelvane::abortedText))
        return fromRunText(trelvane::abortedText);
    if (mode == trelvane::Mode::Prime)
        return fromRunText(output);
    // The heading, then a divisor a line; every line ends with CR LF.
    const std::string_view heading = output.substr(0, output.find('\r'));
    const auto divisors = std::ranges::count(output, '\r') - 1;
    return FrmMain::tr("%1 %2 found.").arg(fromRunText(heading), QString::number(divisors));
}

[[noreturn]] void endProgramNow()
{
    // Unwinding would return into the run that is still on the stack, and
    // static teardown with live widgets is not safe: leave at once.
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

}  // namespace

FrmMain::FrmMain(QWidget *parent)
    : QWidget(parent)
    , Label1(new QLabel(tr("Enter number:"), this))
    , txtInput(new NumberEntry(this))
    , cmdCompute(new CommandButton(tr("&Factor"), this))
    , cmdStop(new CommandButton(tr("&Stop"), this))
    , fraAction(new ModeGroup(this))
    , optAction(new QButtonGroup(this))
    , optActionButtons{new QRadioButton(tr("Factor"), fraAction), new QRadioButton(tr("Prime"), fraAction)}
    , Label3(new QLabel(tr("Factor/Prime Trelvane: lists the divisors of a number, or tells if it is prime"), this))
    , Label2(new QLabel(tr("Output:"), this))
    , txtOutput(new OutputBox(this))
    , lblStatus(new DisplayLabel(tr("Ready"), this))
    , lblCurrent(new DisplayLabel({}, this))
    , ProgressBar1(new ProgressBar(this))
    , announcer(new Announcer(this))
    , frameTimer(new QTimer(this))
    // A window that another program destroyed is gone as if closed, but
    // with everything on it: the program ends at once, idle or mid-run.
    , windowGoneWatch(*this, endProgramNow)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(factorTitle);
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/factor-trelvane-16.xpm"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/icons/factor-trelvane-32.xpm"), QSize(32, 32));
    for (const int size : {48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/" APP_ID ".png").arg(size), QSize(size, size));
    setWindowIcon(icon);

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(txtInput);
    txtInput->setObjectName(QStringLiteral("txtInput"));
    cmdCompute->setObjectName(QStringLiteral("cmdCompute"));
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    cmdStop->hide();
    fraAction->setObjectName(QStringLiteral("fraAction"));
    fraAction->setAccessibleName(tr("Mode"));
    optAction->setObjectName(QStringLiteral("optAction"));
    for (int index = 0; index < int(optActionButtons.size()); ++index) {
        optActionButtons[index]->setObjectName(QStringLiteral("optAction%1").arg(index));
        optActionButtons[index]->installEventFilter(this);
        optAction->addButton(optActionButtons[index], index);
    }
    optActionButtons[0]->setChecked(true);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont titleFont = Label3->font();  // the desktop's own typeface
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    Label3->setFont(titleFont);
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setBuddy(txtOutput);
    txtOutput->setObjectName(QStringLiteral("txtOutput"));
    txtOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtOutput->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtOutput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblCurrent->setObjectName(QStringLiteral("lblCurrent"));
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100 * progressSteps);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setAccessibleName(tr("Progress"));

    setTabOrder(txtInput, cmdCompute);
    setTabOrder(cmdCompute, cmdStop);
    setTabOrder(cmdStop, optActionButtons[0]);
    setTabOrder(optActionButtons[0], optActionButtons[1]);
    setTabOrder(optActionButtons[1], txtOutput);

    // Enter presses Compute and Esc presses Stop, each only while its button
    // is shown. Esc never closes the window.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        connect(new QShortcut(key, this), &QShortcut::activated, this, [this] {
            // A multi-line box keeps Enter for itself: from there it starts nothing.
            if (!cmdCompute->isHidden() && focusWidget() != txtOutput)
                cmdCompute->click();
        });
    }
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, [this] {
        if (!cmdStop->isHidden())
            cmdStop->click();
    });

    frameTimer->setObjectName(QStringLiteral("frameTimer"));
    // Precise, so a frame is never shorter than its interval.
    frameTimer->setTimerType(Qt::PreciseTimer);
    frameTimer->setInterval(frameMilliseconds);
    connect(frameTimer, &QTimer::timeout, this, &FrmMain::pushRunDisplays);

    cmdCompute->installEventFilter(this);
    cmdStop->installEventFilter(this);
    connect(cmdCompute, &QPushButton::clicked, this, &FrmMain::cmdCompute_Click);
    connect(cmdStop, &QPushButton::clicked, this, &FrmMain::cmdStop_Click);
    // Selecting a mode from code must act like the user's click; both toggle.
    connect(optAction, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (checked)
            optAction_Click(index);
    });

    placeControls();
    txtInput->setFocus();

    // What the window shows when it opens.
    setProgressBar(0);
}

QString FrmMain::outputText() const
{
    return fromRunText(output);
}

void FrmMain::closeEvent(QCloseEvent *event)
{
    if (isRunning())
        endProgramNow();
    QWidget::closeEvent(event);
}

void FrmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    WindowLayout::fit(*this, layoutScale);
}

bool FrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // The mode buttons stand one above the other, so Qt moves between them
    // with Up and Down only; Left and Right do the same, as in any group.
    if (watched == optActionButtons[0] || watched == optActionButtons[1]) {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Left && key->key() != Qt::Key_Right) || key->modifiers() != Qt::NoModifier)
            return false;
        QKeyEvent along(QEvent::KeyPress, key->key() == Qt::Key_Left ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &along);
        return true;
    }
    // A double-click on Compute or Stop acts as one click: its second press
    // is dropped, and so is a press on Compute that follows a Stop (Esc or
    // a click) within the double-click interval, being meant for Stop.
    if (watched != cmdCompute && watched != cmdStop)
        return QWidget::eventFilter(watched, event);
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const auto within = [interval](const QElapsedTimer &clock) {
        return clock.isValid() && !clock.hasExpired(interval);
    };
    switch (event->type()) {
    case QEvent::MouseButtonDblClick: return true;
    case QEvent::MouseButtonPress:
        if (within(sinceButtonPress) || (watched == cmdCompute && within(sinceStop)))
            return true;
        sinceButtonPress.start();
        return false;
    default: return false;
    }
}

void FrmMain::cmdCompute_Click()
{
    // Whatever presses Compute during a run (its accessible action, a click
    // from code), the run goes on alone.
    if (isRunning())
        return;
    // The entry box holds a number or nothing; with nothing there is no run.
    const QString entry = txtInput->text();
    const auto n = numberFromText(entry);
    if (!n)
        return;
    const auto mode = optActionButtons[0]->isChecked() ? trelvane::Mode::Factor : trelvane::Mode::Prime;
    stoprunning = false;
    // Disabling and hiding controls moves the focus; it goes back after the run.
    const QPointer<QWidget> focusBeforeRun = focusWidget();
    txtInput->setEnabled(false);
    cmdCompute->hide();
    cmdStop->show();
    optActionButtons[0]->setEnabled(false);
    optActionButtons[1]->setEnabled(false);
    cmdStop->setText(tr("&Stop"));
    ProgressBar1->setChangesReported(false);
    lblStatus->setChangesLimited(true);
    lblCurrent->setChangesLimited(true);
    setDisplays(QStringLiteral("0% done"), 0, QStringLiteral("0"));
    runHasWritten = false;
    sinceRunStart.start();
    frameTimer->start();

    trelvane::runDivisorSearch(*n, entry.toStdString(), mode, *this);

    frameTimer->stop();

    restoreIdleState();
    if (focusBeforeRun)
        focusBeforeRun->setFocus();
    // Spoken after what the focus's return brings.
    announcer->announce(resultAnnouncement(mode, output) + u' ' + tr("Ready, in Factor mode."));
    emit runFinished();
}

void FrmMain::cmdStop_Click()
{
    stoprunning = true;
    sinceStop.start();
    cmdStop->setText(tr("Aborting..."));
}

void FrmMain::optAction_Click(int index)
{
    if (index == 0) {
        cmdCompute->setText(tr("&Factor"));
        setWindowTitle(factorTitle);
    } else {
        cmdCompute->setText(tr("&Prime"));
        setWindowTitle(primeTitle);
    }
    // Tab reaches the group at the selected button. Qt keeps the stop on the
    // button that last had the focus, which after a run's return to Factor
    // mode would be Prime, no longer selected.
    for (int k = 0; k < int(optActionButtons.size()); ++k) {
        QRadioButton *option = optActionButtons[k];
        const auto policy = option->focusPolicy();
        option->setFocusPolicy(k == index ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                          : Qt::FocusPolicy(policy & ~Qt::TabFocus));
    }
}

void FrmMain::restoreIdleState()
{
    pushOutput();
    txtInput->setEnabled(true);
    cmdCompute->show();
    cmdStop->hide();
    optActionButtons[0]->setEnabled(true);
    optActionButtons[1]->setEnabled(true);
    optActionButtons[0]->setChecked(true);
    // Every change of the labels is told again. The bar's return to zero
    // is no news.
    lblStatus->setChangesLimited(false);
    lblCurrent->setChangesLimited(false);
    ProgressBar1->setChangesReported(false);
    setDisplays(tr("Ready"), 0, {});
    ProgressBar1->setChangesReported(true);
}

bool FrmMain::isRunning() const
{
    return !cmdStop->isHidden();
}

void FrmMain::writeOutput(std::string_view text)
{
    output = text;
    // What a run writes before its first candidate is shown at once, so the
    // previous result is never seen beside the new run's displays. Later
    // writes wait for the next frame.
    if (!runHasWritten) {
        runHasWritten = true;
        pushOutput();
    }
}

void FrmMain::processPendingEvents(const trelvane::RunDisplays &displays)
{
    runDisplays = &displays;
    QCoreApplication::processEvents();
    runDisplays = nullptr;
}

void FrmMain::setProgressBar(float value)
{
    ProgressBar1->showValue(qRound(value * progressSteps));
}

void FrmMain::setDisplays(const QString &status, float progress, const QString &position)
{
    lblStatus->showText(status);
    setProgressBar(progress);
    lblCurrent->showText(position);
}

void FrmMain::pushRunDisplays()
{
    if (!ProgressBar1->reportsChanges() && sinceRunStart.hasExpired(quietRunMilliseconds))
        ProgressBar1->setChangesReported(true);
    if (runDisplays)
        setDisplays(QString::fromLatin1(runDisplays->percentage()), runDisplays->progress(),
                    QString::fromLatin1(runDisplays->position()));
    pushOutput();
}

void FrmMain::pushOutput()
{
    if (output == shownOutput)
        return;
    if (output.starts_with(shownOutput)) {
        // Appending keeps the user's scroll position and selection; a view
        // at the end of the text stays there, following the list.
        const bool following = txtOutput->showsEndOfText();
        QTextCursor end(txtOutput->document());
        end.movePosition(QTextCursor::End);
        end.insertText(forDisplay(std::string_view(output).substr(shownOutput.size())));
        if (following)
            txtOutput->showEndOfText();
    } else {
        txtOutput->setPlainText(forDisplay(output));
    }
    shownOutput = output;
}

void FrmMain::placeControls()
{
    const QStringList buttonCaptions{tr("&Factor"), tr("&Prime"), tr("&Stop"), tr("Aborting...")};
    layoutScale = WindowLayout::fittingScale(*this, buttonCaptions);
    WindowLayout::place(*this, layoutScale);
}
