// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

class DisplayLabel;
class QAccessibleInterface;

// What assistive technology reads of a DisplayLabel: its text as shown.
QAccessibleInterface *displayLabelAccessible(DisplayLabel *label);
