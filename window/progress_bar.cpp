/*
 * Keeps what the bar shows apart from the value Qt holds. showValue() stores the figure in `shown`
 * and repaints, and passes it to setValue() only when a report is due. paintEvent() and the
 * accessible object read `shown`, so both stay current while Qt's value lags behind.
 */
#include "progress_bar.h"

#include "accessible_factory.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QStyleOptionProgressBar>
#include <QStylePainter>

namespace {

class ProgressBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ProgressBarAccessible(ProgressBar *bar)
        : QAccessibleWidget(bar, QAccessible::ProgressBar)
    {
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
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
    QVariant minimumStepSize() const override { return (bar()->maximum() - bar()->minimum()) / 100.0; }

private:
    ProgressBar *bar() const { return static_cast<ProgressBar *>(widget()); }
};

}  // namespace

ProgressBar::ProgressBar(QWidget *parent)
    : QProgressBar(parent)
{
    QAccessible::installFactory(accessibleFactory<ProgressBar, ProgressBarAccessible>);
}

void ProgressBar::showValue(int value)
{
    if (value == shown)
        return;
    // Stored before setValue(), which can lead to a repaint or a query that reads it.
    shown = value;
    // allowNow() starts a new wait when it agrees, so it is asked last: with reports off, no wait
    // is used up.
    if (changesReported && reports.allowNow())
        setValue(value);  // for Qt to report it; it may also repaint, from its own record
    repaint();
}

QString ProgressBar::shownText() const
{
    // A shown value of 50 in a range of 0 to 200 gives 25%; an empty range gives 0% instead of a
    // division by zero.
    const int range = maximum() - minimum();
    const int percent = range > 0 ? qRound(100.0 * (shown - minimum()) / range) : 0;
    return QStringLiteral("%1%").arg(percent);
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    // initStyleOption() has filled this in from Qt's value, which may be older.
    option.progress = shown;
    painter.drawControl(QStyle::CE_ProgressBar, option);
}
