// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPushButton>

// A push button that acts the moment it is pressed from the keyboard or by
// assistive technology. Qt's own button shows itself pressed for a tenth of
// a second before its click when its access key (Alt and the underlined
// letter) is pressed or a screen reader calls its press action; during a
// run that is hundreds of millions of candidates, longer than most runs, so
// Stop would come too late and Compute would start late. Here the click
// comes at once, as it does for Enter and Esc: for a key, in the same pass
// of the window's events as the key; for a screen reader's press action, in
// the next pass, which wakes a run at its next candidate.
class CommandButton : public QPushButton {
    Q_OBJECT

public:
    explicit CommandButton(const QString &text, QWidget *parent = nullptr);

    // Which showing of the button this is, or which time hidden: it changes
    // each time the button is shown or hidden, so that a press can tell the
    // button it was made on from the same button shown again since.
    int showing() const { return visibilityChanges; }

    void setVisible(bool visible) override;

protected:
    bool event(QEvent *event) override;

private:
    int visibilityChanges = 0;
};
