// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessibleTextInterface>
#include <QAccessibleWidget>

// What assistive technology reads of a text box whose text has one look
// throughout. Qt's own search for the word or sentence at the end of a
// text never returns, and Qt gives the characters of a line edit text-
// attribute runs of no length; a screen reader asks both as the user moves
// in the text. Offsets count UTF-16 units, as Qt's text widgets do.
class AccessibleText : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    AccessibleText(QWidget *widget, QAccessible::Role role);

    void *interface_cast(QAccessible::InterfaceType t) override;
    QString text(QAccessible::Text t) const override;

    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;

protected:
    virtual QString wholeText() const = 0;

    // Whether 0 <= start <= end <= the text's length: a request from outside
    // the program names any offsets it likes.
    bool isRange(int startOffset, int endOffset) const;

private:
    // By convention, offset -2 stands for the cursor's position.
    int fromCursor(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};
