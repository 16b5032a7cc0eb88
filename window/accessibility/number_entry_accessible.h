// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What assistive technology reads and edits of a NumberEntry: its edits
// go in as pastes do.
// For QAccessible::installFactory.
QAccessibleInterface *numberEntryAccessible(const QString &key, QObject *object);
