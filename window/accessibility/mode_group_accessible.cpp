// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "mode_group_accessible.h"

#include "mode_group.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Qt makes a plain widget a filler, which screen readers pass over.
class ModeGroupAccessible : public QAccessibleWidget {
public:
    explicit ModeGroupAccessible(ModeGroup *group)
        : QAccessibleWidget(group, QAccessible::Grouping)
    {
    }
};

}  // namespace

QAccessibleInterface *modeGroupAccessible(ModeGroup *group)
{
    return new ModeGroupAccessible(group);
}
