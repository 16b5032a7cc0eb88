// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

class OutputBox;
class QAccessibleInterface;

// What assistive technology reads of an OutputBox, which it can select in
// but not change.
QAccessibleInterface *outputBoxAccessible(OutputBox *box);
