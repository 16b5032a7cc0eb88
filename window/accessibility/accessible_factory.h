// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

// Gives each control of the program what assistive technology reads of it,
// chosen by the control's class; Qt gives the rest their own. Qt keeps the
// first interface it makes for an object, so this comes before any is asked
// for: before the first widget is made. A second call does nothing.
void installAccessibleFactory();
