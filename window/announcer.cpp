#include "announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

#if __has_include(<QAccessibleAnnouncementEvent>)
#include <QAccessibleAnnouncementEvent>
#define TRELVANE_ANNOUNCEMENT_EVENTS 1
#endif

namespace {

#ifndef TRELVANE_ANNOUNCEMENT_EVENTS
QAccessibleInterface *notificationFactory(const QString &, QObject *object)
{
    if (auto *announcer = qobject_cast<Announcer *>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    return nullptr;
}
#endif

}  // namespace

Announcer::Announcer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("announcer"));
    resize(0, 0);
    hide();
#ifndef TRELVANE_ANNOUNCEMENT_EVENTS
    static const bool factoryInstalled = (QAccessible::installFactory(notificationFactory), true);
    Q_UNUSED(factoryInstalled);
#endif
}

void Announcer::announce(const QString &message)
{
#ifdef TRELVANE_ANNOUNCEMENT_EVENTS
    QAccessibleAnnouncementEvent event(window(), message);
    QAccessible::updateAccessibility(&event);
#else
    hide();
    setAccessibleName(message);
    show();
#endif
    emit announced(message);
}
