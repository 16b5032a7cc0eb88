#pragma once

#include "report_limit.h"

#include <QLabel>

// A label that a run rewrites at every display frame, sized to its text.
// Assistive technology reads it by its text as shown at that moment; while
// its changes are limited, it is told of them at most once a ReportLimit.
class DisplayLabel : public QLabel {
    Q_OBJECT

public:
    explicit DisplayLabel(const QString &text = {}, QWidget *parent = nullptr);

    void showText(const QString &text);
    void setChangesLimited(bool limited);

private:
    bool changesLimited = false;
    ReportLimit reports;
};
