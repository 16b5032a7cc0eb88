// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

class NumberEntry;
class QAccessibleInterface;

// What assistive technology reads and edits of a NumberEntry: its edits
// go in as pastes do.
QAccessibleInterface *numberEntryAccessible(NumberEntry *entry);
