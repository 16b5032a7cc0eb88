// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractNativeEventFilter>

#include <functional>

class QWidget;

// Tells when another client of the X server destroys a window, as
// `xdotool windowclose` does: the window is gone from the screen at once,
// with no request to close it first, and Qt goes on as if it were there.
// On other platforms a window goes only when its program closes it.
class WindowGoneWatch : public QAbstractNativeEventFilter {
public:
    WindowGoneWatch(const QWidget &window, std::function<void()> gone);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    const QWidget &window;
    std::function<void()> gone;
};
