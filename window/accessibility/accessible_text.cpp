// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "accessible_text.h"

AccessibleText::AccessibleText(QWidget *widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role)
{
}

// The cast is needed because the caller gets a bare void pointer: with several base classes, the
// text interface part need not lie at the address of this object.
void *AccessibleText::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

// The value is the whole text; other kinds, such as the name, are left to QAccessibleWidget.
QString AccessibleText::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return wholeText();
    return QAccessibleWidget::text(t);
}

// The end offset is exclusive and may lie past the text, where mid() clips it: offsets 1 and 10 on
// "abc" give "bc".
QString AccessibleText::text(int startOffset, int endOffset) const
{
    if (startOffset < 0 || endOffset < startOffset)
        return {};
    return wholeText().mid(startOffset, endOffset - startOffset);
}

int AccessibleText::characterCount() const
{
    return int(wholeText().size());
}

// Empty ranges count, even at the very end: with three characters, 3 to 3 is a range and 3 to 4 is
// not.
bool AccessibleText::isRange(int startOffset, int endOffset) const
{
    return startOffset >= 0 && startOffset <= endOffset && endOffset <= characterCount();
}

// No attributes are reported, so the whole text forms one uniform run. An offset outside the text
// leaves both ends at -1.
QString AccessibleText::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = -1;
    if (isRange(offset, offset)) {
        *startOffset = 0;
        *endOffset = characterCount();
    }
    return {};
}

// The offset passes through fromCursor() first, here and in the two methods below, so Qt's search
// works on the translated position.
QString AccessibleText::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                         int *endOffset) const
{
    return QAccessibleTextInterface::textBeforeOffset(fromCursor(offset), boundaryType, startOffset, endOffset);
}

QString AccessibleText::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                        int *endOffset) const
{
    return QAccessibleTextInterface::textAfterOffset(fromCursor(offset), boundaryType, startOffset, endOffset);
}

QString AccessibleText::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                     int *endOffset) const
{
    offset = fromCursor(offset);
    // At the end of the text there is no word or sentence, as there is no
    // character: Qt's own search for one would never end.
    const bool atEnd = offset == -1 || offset == characterCount();
    // Only these two boundary types are cut short. At offset 3 of "abc", a request by character or
    // line still goes to Qt.
    if (atEnd && (boundaryType == QAccessible::WordBoundary || boundaryType == QAccessible::SentenceBoundary)) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
}
