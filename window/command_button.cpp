// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "command_button.h"

#include <QShortcutEvent>

CommandButton::CommandButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
}

void CommandButton::setVisible(bool visible)
{
    if (visible == isHidden())
        ++visibilityChanges;
    QPushButton::setVisible(visible);
}

bool CommandButton::event(QEvent *event)
{
    // Qt's button tells its access key from other shortcuts grabbed on it
    // by the id it grabbed it with, which only its private part holds:
    // setText() and setShortcut() grab it anew, and neither can be
    // overridden. So this button goes by the event's key sequence: its
    // access key, unambiguous, clicks at once. Every other shortcut event
    // goes on to Qt's button, which matches it by that id: its access key
    // shared with another shortcut (the event is then ambiguous) only takes
    // the focus, and a shortcut grabbed for another key sequence does
    // nothing. The two would differ only for a second shortcut of the same
    // sequence grabbed on the button while its access key is disabled.
    if (event->type() == QEvent::Shortcut) {
        const auto *shortcutEvent = static_cast<QShortcutEvent *>(event);
        if (shortcutEvent->key() == shortcut() && !shortcutEvent->isAmbiguous()) {
            click();
            return true;
        }
    }
    return QPushButton::event(event);
}
