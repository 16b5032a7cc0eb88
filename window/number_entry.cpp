// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "number_entry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>
#include <iterator>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

}  // namespace

std::optional<qint32> numberFromText(const QString &text)
{
    if (text.isEmpty() || text.size() > NumberEntry::maxDigits)
        return std::nullopt;
    qint32 value = 0;
    for (const QChar c : text) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

NumberEntry::NumberEntry(QWidget *parent)
    : QLineEdit(parent)
{
    setMaxLength(maxDigits);
    // On-screen keyboards then offer digits, and nothing guesses words.
    setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
    connect(this, &QLineEdit::textChanged, this, &NumberEntry::emptyUnlessNumber);
    // A composition kept while the window was left goes when the window is
    // back with the focus on another of its controls, which Qt does not
    // tell the box.
    focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (isElsewhereInWindow(now))
            dropComposition();
    });
}

NumberEntry::~NumberEntry()
{
    // The widget's own teardown, which comes later, hands the focus on.
    disconnect(focusWatch);
}

void NumberEntry::keyPressEvent(QKeyEvent *event)
{
    // Delete reports a character (127) but, like the arrows, Home and End,
    // it edits rather than types, so it keeps its normal effect.
    const QString typed = event->text();
    if (!typed.isEmpty() && event->key() != Qt::Key_Delete) {
        const bool digits = std::all_of(typed.cbegin(), typed.cend(), isDigit);
        if (!digits && typed != u"\b") {
            event->accept();  // discarded: the text does not change
            return;
        }
    }
    // A key that the input method lets through while it shows a composition
    // ends the composition first, as a click does. The line edit would
    // otherwise move the cursor through the composition as if it were
    // text, past the end of the text.
    if (composing)
        endComposition();
    QLineEdit::keyPressEvent(event);
}

void NumberEntry::focusOutEvent(QFocusEvent *event)
{
    // Qt has the input method commit its composition before the focus
    // moves; one that is still shown now goes, as the focus is elsewhere and
    // a commit would go there. Left, it would be shown in the line edit as
    // if it were text, and the next click would put the cursor past the end.
    // A switch to another window or a popup (a menu) takes the focus out of
    // the window for a while, and the user comes back to the box: there the
    // composition stays, as in any line edit, unless the focus has gone to
    // another control of the window all the same.
    const bool away = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (!away || isElsewhereInWindow(QApplication::focusWidget()))
        dropComposition();
    QLineEdit::focusOutEvent(event);
}

bool NumberEntry::isElsewhereInWindow(const QWidget *focus) const
{
    return focus && focus != this && focus->window() == window();
}

void NumberEntry::endComposition()
{
    // The input method commits what it shows, where it does that; what is
    // still shown then goes.
    QGuiApplication::inputMethod()->commit();
    dropComposition();
}

void NumberEntry::dropComposition()
{
    if (composing) {
        QInputMethodEvent end;
        inputMethodEvent(&end);
        // The input method forgets it too, so that the two agree on what is
        // being composed.
        QGuiApplication::inputMethod()->reset();
    }
}

void NumberEntry::inputMethodEvent(QInputMethodEvent *event)
{
    // What an input method commits is typed, character by character: its
    // digits go in and the rest is dropped. The composition in progress is
    // shown, but is no part of the text.
    const QString commit = event->commitString();
    QString digits;
    std::copy_if(commit.cbegin(), commit.cend(), std::back_inserter(digits), isDigit);
    // Over a selection, Qt's line edit deletes the selected digits as soon
    // as it shows a composition or ends one, and a commit with no digit
    // left must leave them too, as a discarded key does. So there no
    // composition is shown, and the selection waits for the digits of the
    // commit.
    const bool overSelection = digits.isEmpty() && hasSelectedText();
    // The input method names what it replaces from the cursor, which is
    // where the selection starts once the line edit has removed it. The
    // line edit trusts the range and leaves a selection outside the text
    // for one that is not in it, so the range is kept to the text here.
    // Over a selection, digits replace the selection alone, as typed ones
    // do: the line edit would also delete the input method's range, apart
    // from the selection, and an undo would stop in between.
    const int cursor = hasSelectedText() ? selectionStart() : cursorPosition();
    const int left = int(text().size() - selectedText().size());
    const bool ranged = !hasSelectedText() || overSelection;
    const qint64 from = ranged ? std::clamp<qint64>(qint64(cursor) + event->replacementStart(), 0, left) : cursor;
    const qint64 to = ranged ? std::clamp<qint64>(from + std::max(0, event->replacementLength()), from, left) : from;
    // Only the digits that find room before the ninth go in: the rest are
    // refused, as typed ones are.
    digits.truncate(std::max<qint64>(0, maxDigits - (left - (to - from))));
    // A commit with no digit left replaces nothing and moves nothing; an
    // empty one deletes what it replaces, as an on-screen keyboard's
    // Backspace does.
    const bool types = !digits.isEmpty() || commit.isEmpty();

    // Where the input method placed the cursor or a selection, it counted
    // the whole commit: each place moves back by the characters dropped or
    // refused before it. The places may be anywhere; the line edit keeps
    // them to the text.
    const auto typedPosition = [&](qint64 position) {
        const qint64 into = position - from;
        if (into >= commit.size())
            position -= commit.size() - digits.size();
        else if (into > 0)
            position =
                from + std::min<qint64>(digits.size(), std::count_if(commit.cbegin(), commit.cbegin() + into, isDigit));
        return int(std::clamp<qint64>(position, -1, maxDigits + 1));
    };
    // The formats and the cursor of a composition lie within it: Qt's text
    // layout reads outside its text for a format that does not.
    const QString shown = overSelection ? QString() : event->preeditString();
    const auto inComposition = [&](qint64 place) { return int(std::clamp<qint64>(place, 0, shown.size())); };
    QList<QInputMethodEvent::Attribute> attributes;
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::TextFormat) {
            const int start = inComposition(attribute.start);
            const int end = std::max(start, inComposition(qint64(attribute.start) + attribute.length));
            if (end > start)
                attributes << QInputMethodEvent::Attribute(attribute.type, start, end - start, attribute.value);
        } else if (attribute.type == QInputMethodEvent::Cursor) {
            attributes << QInputMethodEvent::Attribute(attribute.type, inComposition(attribute.start), attribute.length,
                                                       attribute.value);
        } else if (attribute.type != QInputMethodEvent::Selection) {
            attributes << attribute;
        } else if (types) {
            const int start = typedPosition(attribute.start);
            const int end = typedPosition(qint64(attribute.start) + attribute.length);
            attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Selection, start, end - start);
        }
    }
    // An on-screen keyboard's Backspace over a selection deletes the
    // selection alone, as the key does.
    const bool deletesSelection = overSelection && commit.isEmpty() && to > from;
    if (deletesSelection)
        backspace();
    QInputMethodEvent typed(shown, attributes);
    if (types && !deletesSelection)
        typed.setCommitString(digits, int(from - cursor), int(to - from));
    composing = !typed.preeditString().isEmpty();
    // Otherwise the selection is set aside while the line edit takes the
    // event, and made again, unless the input method places one itself.
    if (overSelection && !deletesSelection) {
        const int at = cursorPosition();
        const int anchor = at == selectionStart() ? selectionEnd() : selectionStart();
        deselect();
        QLineEdit::inputMethodEvent(&typed);
        const bool placed = std::any_of(attributes.cbegin(), attributes.cend(), [](const auto &attribute) {
            return attribute.type == QInputMethodEvent::Selection;
        });
        if (!placed)
            setSelection(anchor, at - anchor);
    } else {
        QLineEdit::inputMethodEvent(&typed);
    }
    event->setAccepted(typed.isAccepted());
}

void NumberEntry::emptyUnlessNumber(const QString &text)
{
    // Qt's redo can leave the selection or the cursor outside the text: a
    // redo of typing over a selection made backwards selects from before
    // the text, and one of typing after a later edit's undo puts the cursor
    // where that edit had it. Such a selection goes, and the cursor comes
    // back to the end of the text, where the next digit would otherwise go
    // after blanks.
    if (hasSelectedText() && (selectionStart() < 0 || selectionEnd() > text.size()))
        deselect();
    if (cursorPosition() > text.size())
        setCursorPosition(int(text.size()));
    // The empty text stays as it is, so emptying never triggers another change.
    if (!text.isEmpty() && !numberFromText(text))
        clear();
}
