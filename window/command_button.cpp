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
    // The only shortcut a push button takes is its access key: another one
    // grabbed on the button is not for it, and one that another control
    // shares only moves the focus, as Qt's button does.
    if (event->type() == QEvent::Shortcut) {
        const auto *shortcutEvent = static_cast<QShortcutEvent *>(event);
        if (shortcutEvent->key() == shortcut() && !shortcutEvent->isAmbiguous()) {
            click();
            return true;
        }
    }
    return QPushButton::event(event);
}
