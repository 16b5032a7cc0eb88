// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What assistive technology reads of an OutputBox, which it can select in
// but not change.
// For QAccessible::installFactory.
QAccessibleInterface *outputBoxAccessible(const QString &key, QObject *object);
