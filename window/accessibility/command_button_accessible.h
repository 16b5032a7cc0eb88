// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What assistive technology reads of a CommandButton, and its press action,
// which clicks in the next pass of events.
// For QAccessible::installFactory.
QAccessibleInterface *commandButtonAccessible(const QString &key, QObject *object);
