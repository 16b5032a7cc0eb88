// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "announcer.h"

#include "accessible_factory.h"

#include <QAccessible>
#include <QAccessibleWidget>

#if __has_include(<QAccessibleAnnouncementEvent>)
#include <QAccessibleAnnouncementEvent>
// Keeps a hidden widget of no size and passes each message given to announce() on to assistive
// technology: as an announcement event for the window where this macro is defined, otherwise as
// the name of a notification. Either way announced() goes out last.
#define TRELVANE_ANNOUNCEMENT_EVENTS 1
#endif

namespace {

#ifndef TRELVANE_ANNOUNCEMENT_EVENTS
class NotificationAccessible : public QAccessibleWidget {
public:
    explicit NotificationAccessible(Announcer *announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification)
    {
    }
};
#endif

}  // namespace

Announcer::Announcer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("announcer"));
    resize(0, 0);
    hide();
#ifndef TRELVANE_ANNOUNCEMENT_EVENTS
    QAccessible::installFactory(accessibleFactory<Announcer, NotificationAccessible>);
#endif
}

void Announcer::announce(const QString &message)
{
#ifdef TRELVANE_ANNOUNCEMENT_EVENTS
    QAccessibleAnnouncementEvent event(window(), message);
    QAccessible::updateAccessibility(&event);
#else
    // show() does nothing on a widget already shown, so it is hidden first; the name is set in
    // between so that it appears with the new message.
    hide();
    setAccessibleName(message);
    show();
#endif
    emit announced(message);
}
