// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

class ProgressBar;
class QAccessibleInterface;

// What assistive technology reads of a ProgressBar: the value it shows,
// which no client can set.
QAccessibleInterface *progressBarAccessible(ProgressBar *bar);
