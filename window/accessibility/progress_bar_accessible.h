// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What assistive technology reads of a ProgressBar: the value it shows,
// which no client can set.
// For QAccessible::installFactory.
QAccessibleInterface *progressBarAccessible(const QString &key, QObject *object);
