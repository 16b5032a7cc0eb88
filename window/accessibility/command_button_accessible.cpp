// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "command_button_accessible.h"

#include "command_button.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// The caption as read: an ampersand marks the access key, and two stand
// for one.
QString withoutAccessKeyMark(QString caption)
{
    for (qsizetype k = 0; k < caption.size(); ++k) {
        if (caption[k] == u'&')
            caption.remove(k, 1);
    }
    return caption;
}

// What assistive technology reads of the button, as for any push button,
// and its press action, which clicks in the next pass of events.
class CommandButtonAccessible : public QAccessibleWidget {
public:
    explicit CommandButtonAccessible(CommandButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked()"));
    }

    QString text(QAccessible::Text t) const override
    {
        QString text;
        if (t == QAccessible::Name) {
            text = button()->accessibleName();
            if (text.isEmpty())
                text = withoutAccessKeyMark(button()->text());
        } else if (t == QAccessible::Accelerator) {
            text = button()->shortcut().toString(QKeySequence::NativeText);
        }
        return text.isEmpty() ? QAccessibleWidget::text(t) : text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (button()->isEnabled())
            names << pressAction();
        return names << QAccessibleWidget::actionNames();
    }

    // The click is queued rather than made here: the screen reader waits
    // for this call's answer, and Compute's click is a whole run. A queued
    // call wakes the window at once, idle or in the middle of a run. By the
    // time it comes the button it was made on may be gone from the screen
    // (Stop, once the run is over), or gone and shown again (Stop of a run
    // started since), or it was not on the screen at all (Compute during a
    // run): then the press is for nothing, and it does nothing.
    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction()) {
            CommandButton *pressed = button();
            const int showing = pressed->showing();
            QMetaObject::invokeMethod(
                pressed,
                [pressed, showing] {
                    if (pressed->isVisible() && pressed->showing() == showing)
                        pressed->click();  // which does nothing while the button is disabled
                },
                Qt::QueuedConnection);
        } else {
            QAccessibleWidget::doAction(actionName);
        }
    }

    QStringList keyBindingsForAction(const QString &actionName) const override
    {
        if (actionName == pressAction())
            return {button()->shortcut().toString()};
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }

private:
    CommandButton *button() const { return static_cast<CommandButton *>(widget()); }
};

}  // namespace

QAccessibleInterface *commandButtonAccessible(CommandButton *button)
{
    return new CommandButtonAccessible(button);
}
