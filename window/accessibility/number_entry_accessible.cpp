// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "number_entry_accessible.h"

#include "accessible_text.h"
#include "number_entry.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

// What assistive technology reads and edits of the entry box.
class NumberEntryAccessible : public AccessibleText, public QAccessibleEditableTextInterface {
public:
    explicit NumberEntryAccessible(NumberEntry *entry)
        : AccessibleText(entry, QAccessible::EditableText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return AccessibleText::interface_cast(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = AccessibleText::state();
        state.editable = !entry()->isReadOnly();
        state.readOnly = entry()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && entry()->hasSelectedText()) {
            *startOffset = entry()->selectionStart();
            *endOffset = entry()->selectionEnd();
        }
    }
    int selectionCount() const override { return entry()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            entry()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // The line edit selects nothing from a start outside the text, and
        // up to the end of the text from one inside it. The offsets come from
        // outside the program, so their difference may not be an int.
        const int size = int(entry()->text().size());
        if (selectionIndex == 0 && startOffset >= 0 && startOffset <= size)
            entry()->setSelection(startOffset, std::clamp(endOffset, 0, size) - startOffset);
    }
    int cursorPosition() const override { return entry()->cursorPosition(); }
    void setCursorPosition(int position) override { entry()->setCursorPosition(position); }

    QRect characterRect(int offset) const override
    {
        // The text starts at the left of the contents, past the line edit's
        // own margin, and nine digits never scroll it.
        constexpr int lineEditMargin = 2;
        const QString text = entry()->text();
        if (offset < 0 || offset >= text.size())
            return {};
        QStyleOptionFrame option;
        option.initFrom(entry());
        const QRect contents = entry()
                                   ->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &option, entry())
                                   .marginsRemoved(entry()->textMargins());
        const QFontMetrics metrics = entry()->fontMetrics();
        const int x = contents.left() + lineEditMargin + metrics.horizontalAdvance(text.left(offset));
        const int y = contents.top() + (contents.height() - metrics.height()) / 2;
        const QRect local(x, y, metrics.horizontalAdvance(text.at(offset)), metrics.height());
        return QRect(entry()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return entry()->cursorPositionAt(entry()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        entry()->setCursorPosition(endIndex);
        entry()->setCursorPosition(startIndex);
    }

    // The editable text interface: the text changes as if pasted, so what
    // does not convert to a number empties the box.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        QString changed = entry()->text();
        if (entry()->isReadOnly() || !entry()->isEnabled() || startOffset < 0 || endOffset < startOffset
            || startOffset > changed.size())
            return;
        changed.remove(startOffset, endOffset - startOffset);
        // Past nine digits, what is inserted is cut, as in a paste; the
        // digits already there stay.
        changed.insert(startOffset, text.left(std::max(0, NumberEntry::maxDigits - int(changed.size()))));
        entry()->setText(changed);
    }

protected:
    QString wholeText() const override { return entry()->text(); }

private:
    NumberEntry *entry() const { return static_cast<NumberEntry *>(widget()); }
};

}  // namespace

QAccessibleInterface *numberEntryAccessible(NumberEntry *entry)
{
    return new NumberEntryAccessible(entry);
}
