// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QElapsedTimer>

// How often assistive technology is told that a display changed during a
// run. At frame rate, a screen reader on a busy machine falls behind, and
// once its queue is long it drops what comes next, a run's result among it.
// What it reads is never held back: only the telling is.
class ReportLimit {
public:
    static constexpr int milliseconds = 1000;

    // Whether a change may be told now; if so, the next one waits.
    bool allowNow()
    {
        if (sinceReport.isValid() && !sinceReport.hasExpired(milliseconds))
            return false;
        sinceReport.start();
        return true;
    }

    // The next change may be told at once.
    void reset() { sinceReport.invalidate(); }

private:
    QElapsedTimer sinceReport;
};
