// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "mode_group_accessible.h"

#include <QAccessibleWidget>
#include <QWidget>

// Qt makes a plain widget a filler, which screen readers pass over. The
// frame is known by its name, which it has before anything asks for its
// interface.
QAccessibleInterface *modeGroupAccessible(const QString &, QObject *object)
{
    if (object->isWidgetType() && object->objectName() == u"fraAction")
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Grouping);
    return nullptr;
}
