// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

#include "report_limit.h"

#include <QProgressBar>

// A progress bar that tells assistive technology of its changes only while
// they are reported. A screen reader speaks the first change it hears of at
// once and later ones seconds apart, so a run that ends within a second
// would leave one random figure behind it, spoken after the result.
//
// Qt tells assistive technology of every value set on a progress bar, so
// the bar draws and gives out the value it shows, and sets its own value
// only to report a change.
class ProgressBar : public QProgressBar {
    Q_OBJECT

public:
    explicit ProgressBar(QWidget *parent = nullptr);

    int shownValue() const { return shown; }
    void showValue(int value);

    bool reportsChanges() const { return changesReported; }
    // Turning reports on reports nothing yet: the next change will be, or
    // the first after a ReportLimit since the last report.
    void setChangesReported(bool reported) { changesReported = reported; }

    // The shown value as a percentage, as the bar would write it.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int shown = 0;
    bool changesReported = true;
    ReportLimit reports;
};
