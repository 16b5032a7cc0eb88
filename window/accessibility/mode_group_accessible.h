// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What assistive technology reads of the frame of the mode buttons: their
// named group. For QAccessible::installFactory.
QAccessibleInterface *modeGroupAccessible(const QString &key, QObject *object);
