#include "number_entry.h"

#include <QKeyEvent>

#include <algorithm>

std::optional<qint32> numberFromText(const QString &text)
{
    if (text.isEmpty() || text.size() > NumberEntry::maxDigits)
        return std::nullopt;
    qint32 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

NumberEntry::NumberEntry(QWidget *parent)
    : QLineEdit(parent)
{
    setMaxLength(maxDigits);
    connect(this, &QLineEdit::textChanged, this, &NumberEntry::emptyUnlessNumber);
}

void NumberEntry::keyPressEvent(QKeyEvent *event)
{
    // Delete reports a character (127) but, like the arrows, Home and End,
    // it edits rather than types, so it keeps its normal effect.
    const QString typed = event->text();
    if (!typed.isEmpty() && event->key() != Qt::Key_Delete) {
        const bool digits = std::all_of(typed.cbegin(), typed.cend(),
                                        [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!digits && typed != u"\b") {
            event->accept();  // discarded: the text does not change
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void NumberEntry::emptyUnlessNumber(const QString &text)
{
    // The empty text stays as it is, so emptying never triggers another change.
    if (!text.isEmpty() && !numberFromText(text))
        clear();
}
