// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "display_label_accessible.h"

#include "display_label.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Reads a DisplayLabel as static text whose name is fetched from the label at each request, so no
// copy is kept here that could go stale.
class DisplayLabelAccessible : public QAccessibleWidget {
public:
    explicit DisplayLabelAccessible(DisplayLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // Without this case the base class would answer with the label's fixed accessible name,
        // "display".
        if (t == QAccessible::Name)
            return static_cast<QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

}  // namespace

QAccessibleInterface *displayLabelAccessible(DisplayLabel *label)
{
    return new DisplayLabelAccessible(label);
}
