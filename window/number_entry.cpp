#include "number_entry.h"

#include "accessible_factory.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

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

namespace {

// What assistive technology reads and edits of the entry box. Qt's own answer
// to a request for the word or sentence at the end of a line edit's text
// never returns, and it gives every character a text-attribute run of no
// length; a screen reader asks both as the user moves in the text.
class NumberEntryAccessible : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
public:
    explicit NumberEntryAccessible(NumberEntry *entry)
        : QAccessibleWidget(entry, QAccessible::EditableText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return entry()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !entry()->isReadOnly();
        state.readOnly = entry()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // The text interface. Offsets count UTF-16 units, as QLineEdit does.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && entry()->hasSelectedText()) {
            *startOffset = entry()->selectionStart();
            *endOffset = entry()->selectionEnd();
        }
    }
    int selectionCount() const override { return entry()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            entry()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            entry()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return entry()->cursorPosition(); }
    void setCursorPosition(int position) override { entry()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset < 0 || endOffset < startOffset)
            return {};
        return entry()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(entry()->text().size()); }

    QRect characterRect(int offset) const override
    {
        // The text starts at the left of the contents, past the line edit's
        // own margin, and nine digits never scroll it.
        constexpr int lineEditMargin = 2;
        const QString text = entry()->text();
        if (offset < 0 || offset >= text.size())
            return {};
        QStyleOptionFrame option;
        option.initFrom(entry());
        const QRect contents = entry()->style()->subElementRect(QStyle::SE_LineEditContents, &option, entry())
                                   .marginsRemoved(entry()->textMargins());
        const QFontMetrics metrics = entry()->fontMetrics();
        const int x = contents.left() + lineEditMargin + metrics.horizontalAdvance(text.left(offset));
        const int y = contents.top() + (contents.height() - metrics.height()) / 2;
        const QRect local(x, y, metrics.horizontalAdvance(text.at(offset)), metrics.height());
        return QRect(entry()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return entry()->cursorPositionAt(entry()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        entry()->setCursorPosition(endIndex);
        entry()->setCursorPosition(startIndex);
    }

    // The entry's text has one look throughout: one run over all of it.
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = -1;
        if (offset >= 0 && offset <= characterCount()) {
            *startOffset = 0;
            *endOffset = characterCount();
        }
        return {};
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override
    {
        return QAccessibleTextInterface::textBeforeOffset(fromCursor(offset), boundaryType, startOffset,
                                                          endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override
    {
        return QAccessibleTextInterface::textAfterOffset(fromCursor(offset), boundaryType, startOffset,
                                                         endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override
    {
        offset = fromCursor(offset);
        // At the end of the text there is no word or sentence, as there is
        // no character: Qt's own search for one would never end.
        const bool atEnd = offset == -1 || offset == characterCount();
        if (atEnd && (boundaryType == QAccessible::WordBoundary || boundaryType == QAccessible::SentenceBoundary)) {
            *startOffset = *endOffset = -1;
            return {};
        }
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    }

    // The editable text interface: the text changes as if pasted, so what
    // does not convert to a number empties the box.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        if (entry()->isReadOnly() || !entry()->isEnabled() || startOffset < 0 || endOffset < startOffset)
            return;
        entry()->setText(entry()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    NumberEntry *entry() const { return static_cast<NumberEntry *>(widget()); }
    // By convention, offset -2 stands for the cursor's position.
    int fromCursor(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

}  // namespace

NumberEntry::NumberEntry(QWidget *parent)
    : QLineEdit(parent)
{
    QAccessible::installFactory(accessibleFactory<NumberEntry, NumberEntryAccessible>);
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
