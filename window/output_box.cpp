// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "output_box.h"

#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

OutputBox::OutputBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setReadOnly(true);
    // Read-only, but its text can be selected and copied from the keyboard too.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

bool OutputBox::showsEndOfText() const
{
    return verticalScrollBar()->value() >= endOfTextScroll();
}

void OutputBox::showEndOfText()
{
    verticalScrollBar()->setValue(endOfTextScroll());
}

int OutputBox::endOfTextScroll() const
{
    // The scroll bar counts lines, and its maximum puts the last line at the
    // bottom. A text that ends with a line end has an empty last line: shown
    // at the bottom, it would cost the first line of a text that fits.
    int emptyLines = 0;
    for (QTextBlock block = document()->lastBlock(); block.isValid() && block.text().isEmpty();
         block = block.previous())
        ++emptyLines;
    return std::max(0, verticalScrollBar()->maximum() - emptyLines);
}
