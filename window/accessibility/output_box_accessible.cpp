// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "output_box_accessible.h"

#include "accessible_text.h"
#include "output_box.h"

#include <QAccessible>
#include <QTextCursor>

namespace {

// Qt's own interface for a text box lets assistive technology insert,
// delete, cut, paste and replace text even in a read-only one. This one
// reads as Qt's does but has no editable-text part, and what Qt falls back
// to without one (setting the text as a whole) changes nothing either.
class OutputBoxAccessible : public AccessibleText {
public:
    // The role is that of a text box, editable or not; state() is what tells a reader that this
    // one is read-only.
    explicit OutputBoxAccessible(OutputBox *box)
        : AccessibleText(box, QAccessible::EditableText)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = AccessibleText::state();
        state.readOnly = true;
        state.editable = false;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // The offsets come in text order whichever way the selection was made: one dragged from 8
        // back to 3 is reported as 3 to 8. With no selection, or another index than 0, both stay
        // 0.
        const QTextCursor cursor = box()->textCursor();
        if (selectionIndex == 0 && cursor.hasSelection()) {
            *startOffset = cursor.selectionStart();
            *endOffset = cursor.selectionEnd();
        }
    }
    int selectionCount() const override { return box()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex != 0)
            return;
        // textCursor() returns a copy, so clearing its selection shows in the box once the copy is
        // set back. The caret stays where it was.
        QTextCursor cursor = box()->textCursor();
        cursor.clearSelection();
        box()->setTextCursor(cursor);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0 || !isRange(startOffset, endOffset))
            return;
        // The first position sets the anchor and the second, keeping it, moves the caret. In a
        // text of 10 units, 2 and 5 select three characters and leave the caret at 5; 5 and 2, or
        // 2 and 11, change nothing.
        QTextCursor cursor(box()->document());
        cursor.setPosition(startOffset);
        cursor.setPosition(endOffset, QTextCursor::KeepAnchor);
        box()->setTextCursor(cursor);
    }
    int cursorPosition() const override { return box()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        // The text's length itself is allowed, as the caret may stand after the last character.
        // The fresh cursor has no anchor elsewhere, so moving it drops a selection.
        if (!isRange(position, position))
            return;
        QTextCursor cursor(box()->document());
        cursor.setPosition(position);
        box()->setTextCursor(cursor);
    }

    QRect characterRect(int offset) const override
    {
        // Stricter than for the caret: no character stands at the text's length, so that offset
        // gets an empty rectangle.
        if (offset < 0 || offset >= characterCount())
            return {};
        QTextCursor cursor(box()->document());
        cursor.setPosition(offset);
        // This is the caret's rectangle before the character, in viewport coordinates. Its corner
        // and height serve as they are, but its width is the caret's, so the character's width
        // comes from the font.
        const QRect at = box()->cursorRect(cursor);
        const QChar character = box()->document()->characterAt(offset);
        const QRect local(at.topLeft(), QSize(box()->fontMetrics().horizontalAdvance(character), at.height()));
        return QRect(box()->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = box()->viewport()->mapFromGlobal(point);
        // cursorForPosition() finds the nearest position even for a point beyond the text, so a
        // point outside the visible part is turned away first.
        if (!box()->viewport()->rect().contains(local))
            return -1;
        return box()->cursorForPosition(local).position();
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        if (!isRange(startIndex, endIndex))
            return;
        // The end is scrolled to first and the start last, so that the start is in view when the
        // range is too long to fit. The caret is left at the start.
        setCursorPosition(endIndex);
        box()->ensureCursorVisible();
        setCursorPosition(startIndex);
        box()->ensureCursorVisible();
    }

protected:
    // Each paragraph break counts as one newline here, so offsets in this string match the
    // document positions the cursors use.
    QString wholeText() const override { return box()->toPlainText(); }

private:
    OutputBox *box() const { return static_cast<OutputBox *>(widget()); }
};

}  // namespace

QAccessibleInterface *outputBoxAccessible(OutputBox *box)
{
    return new OutputBoxAccessible(box);
}
