// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

class CommandButton;
class QAccessibleInterface;

// What assistive technology reads of a CommandButton, and its press action,
// which clicks in the next pass of events.
QAccessibleInterface *commandButtonAccessible(CommandButton *button);
