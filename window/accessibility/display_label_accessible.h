// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What assistive technology reads of a DisplayLabel: its text as shown.
// For QAccessible::installFactory.
QAccessibleInterface *displayLabelAccessible(const QString &key, QObject *object);
