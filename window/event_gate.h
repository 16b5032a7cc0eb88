// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

#include <atomic>

// A run processes the GUI thread's events after every candidate, and almost
// always there are none: a pass of the event loop costs far more than a
// candidate. The gate knows when something may be queued for this thread
// (a posted event, input read by the platform, a timer that is due, a
// socket notifier's descriptor that is ready) and lets the pass happen only
// then. Everything queued before a candidate's turn is still handled in it.
namespace EventGate {

// Puts the gate in front of the platform's event dispatcher. Call once,
// before QApplication is constructed.
void install();

// Whether the gate decides when events are processed. Where it could not be
// installed (a build without Qt's private headers, a platform it does not
// know), or where the system refused its watcher what it needs,
// eventsMayBePending() always says yes.
bool isActive();

namespace detail {
// Stays raised for good where there is no gate. Defined here, so that the
// window's library, built with hidden symbols, reaches it directly rather
// than through the global offset table: a run loads it at every candidate.
inline std::atomic<bool> eventsMayBePending{true};
}  // namespace detail

// Whether an event may be queued for this thread: a load, cheap enough for
// every candidate of a run.
inline bool eventsMayBePending()
{
    return detail::eventsMayBePending.load(std::memory_order_relaxed);
}

}  // namespace EventGate
