// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "progress_bar_accessible.h"

#include "progress_bar.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace {

// Adds the value interface to a progress bar's accessible widget, so that a reader can ask for its
// range and value as numbers. The number and its text both come from what the bar shows, and every
// request goes to the bar afresh.
class ProgressBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ProgressBarAccessible(ProgressBar *bar)
        : QAccessibleWidget(bar, QAccessible::ProgressBar)
    {
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The caller gets an untyped pointer, so it must be converted to this very base first: the
        // two bases lie at different addresses within the object.
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The bar writes no text of its own; its value as text is for reading.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return bar()->shownText();
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return bar()->shownValue(); }
    void setCurrentValue(const QVariant &) override {}  // shown, not set
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    // Dividing by 100.0 keeps the fraction: a range of 0 to 50 gives a step of 0.5.
    QVariant minimumStepSize() const override { return (bar()->maximum() - bar()->minimum()) / 100.0; }

private:
    ProgressBar *bar() const { return static_cast<ProgressBar *>(widget()); }
};

}  // namespace

QAccessibleInterface *progressBarAccessible(ProgressBar *bar)
{
    return new ProgressBarAccessible(bar);
}
