// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "progress_bar.h"

#include <QStyleOptionProgressBar>
#include <QStylePainter>

ProgressBar::ProgressBar(QWidget *parent)
    : QProgressBar(parent)
{
}

void ProgressBar::showValue(int value)
{
    if (value == shown)
        return;
    // Stored before setValue(), which can lead to a repaint or a query that reads it.
    shown = value;
    // allowNow() starts a new wait when it agrees, so it is asked last: with reports off, no wait
    // is used up.
    if (changesReported && reports.allowNow())
        setValue(value);  // for Qt to report it; it may also repaint, from its own record
    repaint();
}

QString ProgressBar::shownText() const
{
    // A shown value of 50 in a range of 0 to 200 gives 25%; an empty range gives 0% instead of a
    // division by zero.
    const int range = maximum() - minimum();
    const int percent = range > 0 ? qRound(100.0 * (shown - minimum()) / range) : 0;
    return QStringLiteral("%1%").arg(percent);
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    // initStyleOption() has filled this in from Qt's value, which may be older.
    option.progress = shown;
    painter.drawControl(QStyle::CE_ProgressBar, option);
}
