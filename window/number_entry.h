// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QLineEdit>

#include <optional>

// The number of a run as typed: one to nine ASCII digits, leading zeros
// allowed, and nothing else (no blanks, sign, grouping or decimal point).
// Anything else does not convert.
std::optional<qint32> numberFromText(const QString &text);

// A line edit that holds only what converts to a number, or nothing: typed
// characters other than digits and Backspace are discarded, whether they come
// from a key or from an input method (a compose sequence, a dead key, an
// on-screen keyboard), and a text that arrives some other way (paste, drag
// and drop, code, assistive technology) is emptied when it does not convert.
class NumberEntry : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int maxDigits = 9;

    explicit NumberEntry(QWidget *parent = nullptr);
    ~NumberEntry() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void emptyUnlessNumber(const QString &text);
    void endComposition();
    void dropComposition();
    bool isElsewhereInWindow(const QWidget *focus) const;

    // Whether the line edit was last given a composition to show.
    bool composing = false;
    QMetaObject::Connection focusWatch;
};
