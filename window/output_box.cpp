// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "output_box.h"

#include "accessibility/output_box_accessible.h"

#include <QAccessible>

OutputBox::OutputBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    QAccessible::installFactory(outputBoxAccessible);
    setReadOnly(true);
    // Read-only, but its text can be selected and copied from the keyboard too.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}
