// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

#include "announcer.h"

#ifndef TRELVANE_ANNOUNCEMENT_EVENTS

class QAccessibleInterface;

// What assistive technology reads of an Announcer where Qt makes no
// announcement requests: a notification, named by the message.
QAccessibleInterface *announcerAccessible(Announcer *announcer);

#endif
