// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPlainTextEdit>

// The box a run writes its result into. Only the program writes it: the user
// can select and copy its text, and assistive technology can read it,
// select in it and move through it, but neither can change it.
class OutputBox : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit OutputBox(QWidget *parent = nullptr);

    // Whether the view is at the end of the text: its last line that holds
    // text shown at the bottom, or all of it from the first line when it fits.
    bool showsEndOfText() const;
    void showEndOfText();

private:
    int endOfTextScroll() const;
};
