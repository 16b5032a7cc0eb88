// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "window_gone_watch.h"

#include <QCoreApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <utility>

WindowGoneWatch::WindowGoneWatch(const QWidget &window, std::function<void()> gone)
    : window(window)
    , gone(std::move(gone))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool WindowGoneWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    // Qt asks the X server for the structure events of its windows, of which
    // this is one. The window's id is that of the window shown now: Qt's own
    // destruction of a window it replaced names another.
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) == XCB_DESTROY_NOTIFY
        && static_cast<const xcb_destroy_notify_event_t *>(message)->window == window.internalWinId())
        gone();
    return false;
}
