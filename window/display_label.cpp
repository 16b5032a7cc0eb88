// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "display_label.h"

#include <QAccessible>

DisplayLabel::DisplayLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    // QLabel tells assistive technology of each new text itself, unless the
    // widget has an accessible name of its own. This one has one, which
    // nothing reads (its interface names it by its text), so that the label
    // alone decides when to tell.
    setAccessibleName(QStringLiteral("display"));
}

void DisplayLabel::showText(const QString &text)
{
    if (text != this->text()) {
        setText(text);
        adjustSize();
        untold = true;
    }
    // A change held back is told once the limit allows, whether or not the
    // text has changed again since: a screen reader that keeps the text it
    // last heard of would read the old one until then, and the percentage
    // may stay the same for seconds.
    if (untold && (!changesLimited || reports.allowNow())) {
        untold = false;
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void DisplayLabel::setChangesLimited(bool limited)
{
    changesLimited = limited;
    reports.reset();
}
