// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

// Whether Qt can make announcement requests (6.8 and later).
#if __has_include(<QAccessibleAnnouncementEvent>)
#define TRELVANE_ANNOUNCEMENT_EVENTS 1
#endif

// Tells assistive technology, politely, of a change that a sighted user sees
// but that takes no focus: the end of a run. Where Qt can make announcement
// requests it makes one for the window. Elsewhere it is a notification that is
// shown anew with each message, which screen readers speak as it appears; it
// has no size and draws nothing.
class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    void announce(const QString &message);

signals:
    void announced(const QString &message);
};
