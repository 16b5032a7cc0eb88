// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "announcer.h"

#ifdef TRELVANE_ANNOUNCEMENT_EVENTS
#include <QAccessible>
#include <QAccessibleAnnouncementEvent>
#endif

// Starts the widget hidden and without size, then sends each message by the means Qt offers before
// it emits announced().
Announcer::Announcer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("announcer"));
    resize(0, 0);
    hide();
}

void Announcer::announce(const QString &message)
{
#ifdef TRELVANE_ANNOUNCEMENT_EVENTS
    QAccessibleAnnouncementEvent event(window(), message);
    QAccessible::updateAccessibility(&event);
#else
    // Hiding first makes each show() a new appearance, even for the same message twice.
    hide();
    setAccessibleName(message);
    show();
#endif
    emit announced(message);
}
