// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "announcer_accessible.h"

#ifndef TRELVANE_ANNOUNCEMENT_EVENTS

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Gives an Announcer the notification role and leaves its name to QAccessibleWidget, which reads
// the accessible name that announce() sets before it shows the widget.
class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(Announcer *announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification)
    {
    }
};

}  // namespace

QAccessibleInterface *announcerAccessible(Announcer *announcer)
{
    return new AnnouncerAccessible(announcer);
}

#endif
