// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessible>

// An accessible-interface factory that gives every `Widget` an `Interface`
// made from it, for QAccessible::installFactory. Factories installed by the
// program are asked before Qt's own, and installing one again does nothing,
// so a widget's constructor can install its factory.
template <typename Widget, typename Interface>
QAccessibleInterface *accessibleFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<Widget *>(object);
    return widget ? new Interface(widget) : nullptr;
}
