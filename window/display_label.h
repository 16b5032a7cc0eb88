// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

#include "report_limit.h"

#include <QLabel>

// A label that a run rewrites at every display frame, sized to its text.
// Assistive technology reads it by its text as shown at that moment; while
// its changes are limited, it is told of them at most once a ReportLimit,
// and of the last one held back at the first frame after that.
class DisplayLabel : public QLabel {
    Q_OBJECT

public:
    explicit DisplayLabel(const QString &text = {}, QWidget *parent = nullptr);

    // Shows the text; called at every display frame of a run, also when it
    // has not changed, so that a change held back is told in time.
    void showText(const QString &text);
    void setChangesLimited(bool limited);

private:
    bool changesLimited = false;
    bool untold = false;  // a change assistive technology has not been told of
    ReportLimit reports;
};
