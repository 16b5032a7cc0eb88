// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

class ModeGroup;
class QAccessibleInterface;

// What assistive technology reads of the frame of the mode buttons: their
// named group.
QAccessibleInterface *modeGroupAccessible(ModeGroup *group);
