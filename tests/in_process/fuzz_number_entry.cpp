// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

// A coverage-guided fuzz target for the number entry box. Each input is a
// short sequence of operations on one NumberEntry in a shown window on the
// offscreen platform: keys, input method events, selections, pastes from
// the clipboard and the X selection, drops, the context menu's actions,
// assistive technology's editable-text calls, focus changes, switches to
// another window and back, and the disabling around a run. After every step the box must keep the typing
// rule; a step that breaks it prints what was done and aborts, so that
// libFuzzer keeps the input and the replay test fails on it.
//
// The rule, as the checks read it:
// - the text is at most nine ASCII digits;
// - a step that brings no digit leaves the text as it was, but for the
//   deletions of Backspace, Delete, cut and an accessible delete (an input
//   method's deletion of the text around the cursor is its Backspace);
// - a key or commit that brings digits replaces at most one stretch of the
//   text with some of its digits, in their order, or changes nothing;
// - text that is pasted, dropped or set by assistive technology goes in as
//   a paste does, over the selection and cut to the room left, and the box
//   empties when the result is not a number;
// - undo and redo give back only texts the box has held;
// - a composition that is shown counts as nothing until it ends;
// - a switch to another window and back leaves the box as it was;
// - the cursor and the selection lie within the text;
// - a disabled box, as during a run, does not change at all.

#include "accessibility/accessible_factory.h"
#include "fuzz_input.h"
#include "number_entry.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTextCharFormat>
#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

// libFuzzer counts each of these that a run raises as a feature of the
// input, so inputs that reach new states of the box are kept even where
// the code that got there (Qt's) is not instrumented.
__attribute__((section("__libfuzzer_extra_counters"))) uint8_t stateCounters[1 << 14];

// The input's bytes as the operations' choices, and as the offsets and
// texts that the entry box's operations take.
class Input : public FuzzInput {
public:
    using FuzzInput::FuzzInput;

    // A position or length about the size of the text, and now and then
    // one far outside it.
    int offset()
    {
        const uint8_t b = byte();
        switch (b) {
        case 255: return INT_MAX;
        case 254: return INT_MIN;
        case 253: return 1000;
        case 252: return -1000;
        default: return b % 32 - 12;
        }
    }

    // Up to ten characters: digits, signs and blanks, control characters,
    // dead keys' accents, non-ASCII digits and letters, halves of
    // surrogate pairs, or any UTF-16 unit after 0xff.
    QString text()
    {
        static const char16_t alphabet[] = {u'0',
                                            u'1',
                                            u'2',
                                            u'3',
                                            u'4',
                                            u'5',
                                            u'6',
                                            u'7',
                                            u'8',
                                            u'9',
                                            u'a',
                                            u'Z',
                                            u' ',
                                            u'-',
                                            u'+',
                                            u'.',
                                            u',',
                                            u'\n',
                                            u'\t',
                                            u'\b',
                                            u'\x7f',
                                            u'\x16',
                                            u'\x1a',
                                            u'\0',
                                            u'^',
                                            u'\u00b4',
                                            u'\u00e9',
                                            u'\u00b9',
                                            u'\u00b2',
                                            u'\u0664',
                                            u'\uff14',
                                            char16_t(0xd835),
                                            char16_t(0xdfd7),
                                            u'\u0301',
                                            u'\u20ac',
                                            u'\u200f',
                                            u'\u200b',
                                            u'\u2167',
                                            u'\u2460',
                                            u'e'};
        constexpr int letters = int(std::size(alphabet));
        QString s;
        for (int n = choice(11); n > 0; --n) {
            const uint8_t b = byte();
            if (b == 0xff)
                s += QChar(char16_t(byte() << 8 | byte()));
            else
                s += QChar(alphabet[b % letters]);
        }
        return s;
    }
};

QString quoted(const QString &s)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : s) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f && c != u'"' && c != u'\\')
            out += c;
        else  // as a number: Qt 6.11 takes a char16_t for a character
            out += QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QChar(u'0'));
    }
    return out + u'"';
}

bool isNumberOrEmpty(const QString &text)
{
    return text.isEmpty() || numberFromText(text).has_value();
}

bool hasDigit(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The box after text goes in as a paste puts it in: over [start, end), cut
// to the room left, and emptied when the result is not a number.
QString asPasted(const QString &before, int start, int end, const QString &text)
{
    QString result = before;
    result.remove(start, end - start);
    const int room = std::max(0, NumberEntry::maxDigits - int(result.size()));
    result.insert(start, text.left(room));
    return numberFromText(result) ? result : QString();
}

// Whether after is before with one stretch replaced by some of the ASCII
// digits of what was typed or committed, in their order and at least one
// (a digit that does not fit changes nothing).
bool isTypingOf(const QString &before, const QString &after, QStringView brought)
{
    if (after == before)
        return true;
    QString digits;
    std::copy_if(brought.cbegin(), brought.cend(), std::back_inserter(digits),
                 [](QChar c) { return c >= u'0' && c <= u'9'; });
    const auto isPartOfDigits = [&digits](const QString &middle) {
        qsizetype at = 0;
        for (const QChar c : middle) {
            at = digits.indexOf(c, at);
            if (at < 0)
                return false;
            ++at;
        }
        return true;
    };
    for (qsizetype p = 0; p <= before.size() && p < after.size(); ++p) {
        if (p > 0 && before[p - 1] != after[p - 1])
            break;
        for (qsizetype q = p; q <= before.size(); ++q) {
            const QString rest = before.mid(q);
            if (after.size() - p - rest.size() < 1 || !after.endsWith(rest))
                continue;
            if (isPartOfDigits(after.mid(p, after.size() - p - rest.size())))
                return true;
        }
    }
    return false;
}

// Whether after is before with one stretch removed (or nothing).
bool isDeletionOf(const QString &before, const QString &after)
{
    if (after.size() > before.size())
        return false;
    int same = 0;
    while (same < after.size() && after[same] == before[same])
        ++same;
    return before.endsWith(QStringView(after).mid(same));
}

// One fuzzing window, made once: the entry box and a button to take the
// focus from it, as the window's other controls do.
struct Stage {
    QWidget window;
    QPushButton *other = new QPushButton(QStringLiteral("Other"), &window);
    QHBoxLayout *layout = new QHBoxLayout(&window);
    QString xSelection;  // what a middle click pastes
    QWidget elsewhere;  // another program's window, which the user switches to
};

Stage *stage = nullptr;
// With TRELVANE_FUZZ_TRACE set, every step is printed with the text
// before and after it.
bool trace = false;

class Run {
public:
    explicit Run(Input &in)
        : in(in)
    {
        stage->layout->insertWidget(0, entry);
        stage->layout->activate();
        QGuiApplication::clipboard()->clear();
        stage->xSelection.clear();
        entry->show();
        entry->setFocus(Qt::OtherFocusReason);
        // Inputs must not depend on the ones before them.
        if (QApplication::focusWidget() != entry.data())
            fail(QStringLiteral("the fuzzing window is no longer active"));
        held.insert(QString());
    }

    ~Run()
    {
        delete entry;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void operations()
    {
        for (int step = 0; step < 24 && !in.atEnd(); ++step)
            operation();
    }

private:
    enum class Allowed { Same, Deletion, Paste, Held, Digits };

    Input &in;
    QPointer<NumberEntry> entry = new NumberEntry;
    QSet<QString> held;
    QStringList log;
    QString composition;  // what the input method shows and would commit
    bool focusBeforeRun = false;

    // Runs one step and checks the rule after it: what it may do to the
    // text, given the text, selection and cursor before it.
    void step(const QString &what, const std::function<void()> &act,
              const std::function<bool(const QString &before, int selStart, int selEnd, int cursor,
                                       const QString &after)> &allowed)
    {
        log << what;
        const QString before = entry->text();
        const bool enabled = entry->isEnabled();
        const int selStart = entry->hasSelectedText() ? entry->selectionStart() : entry->cursorPosition();
        const int selEnd = entry->hasSelectedText() ? entry->selectionEnd() : entry->cursorPosition();
        const int cursor = entry->cursorPosition();
        if (trace)
            std::fprintf(stderr, "%s ...\n", qPrintable(what));
        act();
        if (!entry)
            fail(QStringLiteral("the entry box was deleted"));
        const QString after = entry->text();
        if (after.size() > NumberEntry::maxDigits || !isNumberOrEmpty(after))
            fail(QStringLiteral("the text %1 is not up to nine digits").arg(quoted(after)));
        if (!enabled && after != before)
            fail(QStringLiteral("the disabled box changed from %1 to %2").arg(quoted(before), quoted(after)));
        if (enabled && !allowed(before, selStart, selEnd, cursor, after))
            fail(QStringLiteral("%1 became %2").arg(quoted(before), quoted(after)));
        checkPlaces(after);
        if (trace)
            std::fprintf(stderr, "%s: %s -> %s\n", qPrintable(what), qPrintable(quoted(before)),
                         qPrintable(quoted(after)));
        held.insert(after);
        countState(what);
    }

    void checkPlaces(const QString &text)
    {
        const int size = int(text.size());
        const int cursor = entry->cursorPosition();
        if (cursor < 0 || cursor > size)
            fail(QStringLiteral("the cursor is at %1 in %2").arg(cursor).arg(quoted(text)));
        if (entry->hasSelectedText()) {
            const int start = entry->selectionStart();
            const int end = entry->selectionEnd();
            if (start < 0 || end > size || start >= end || entry->selectedText() != text.mid(start, end - start))
                fail(QStringLiteral("the selection %1 to %2 (%3) is not in %4")
                         .arg(start)
                         .arg(end)
                         .arg(quoted(entry->selectedText()), quoted(text)));
        }
        for (const auto query : {Qt::ImCursorPosition, Qt::ImAnchorPosition}) {
            const int at = entry->inputMethodQuery(query).toInt();
            if (at < 0 || at > size)
                fail(QStringLiteral("the input method is told of position %1 in %2").arg(at).arg(quoted(text)));
        }
        if (entry->inputMethodQuery(Qt::ImSurroundingText).toString() != text)
            fail(QStringLiteral("the input method is told of the text %1, not %2")
                     .arg(quoted(entry->inputMethodQuery(Qt::ImSurroundingText).toString()), quoted(text)));
    }

    // The state reached, as a feature for libFuzzer.
    void countState(const QString &what)
    {
        uint32_t h = qHash(what.left(what.indexOf(u' ')));
        const auto mix = [&h](uint32_t v) { h = (h ^ v) * 16777619u; };
        mix(uint32_t(entry->text().size()));
        mix(uint32_t(entry->cursorPosition()));
        mix(uint32_t(entry->selectedText().size()));
        mix(entry->isUndoAvailable() | entry->isRedoAvailable() << 1 | entry->isEnabled() << 2 | entry->hasFocus() << 3
            | !composition.isEmpty() << 4);
        ++stateCounters[h % std::size(stateCounters)];
    }

    [[noreturn]] void fail(const QString &why)
    {
        std::fprintf(stderr, "The typing rule broke: %s\nSteps, from an empty box:\n", qPrintable(why));
        for (int k = 0; k < log.size(); ++k)
            std::fprintf(stderr, "  %d. %s\n", k + 1, qPrintable(log[k]));
        std::abort();
    }

    static bool same(const QString &before, int, int, int, const QString &after) { return after == before; }
    static std::function<bool(const QString &, int, int, int, const QString &)> typingOf(const QString &text)
    {
        return [text](const QString &before, int, int, int, const QString &after) {
            return isTypingOf(before, after, text);
        };
    }
    static bool deletion(const QString &before, int, int, int, const QString &after)
    {
        return isDeletionOf(before, after);
    }
    std::function<bool(const QString &, int, int, int, const QString &)> heldOrSame()
    {
        return [this](const QString &before, int, int, int, const QString &after) {
            return after == before || held.contains(after);
        };
    }
    static std::function<bool(const QString &, int, int, int, const QString &)> pasteOf(const QString &text)
    {
        return [text](const QString &before, int selStart, int selEnd, int, const QString &after) {
            return after == before || after == asPasted(before, selStart, selEnd, text);
        };
    }

    void operation()
    {
        switch (in.choice(12)) {
        case 0: key(); break;
        case 1: standardKey(); break;
        case 2: inputMethod(); break;
        case 3: select(); break;
        case 4: click(); break;
        case 5: setClipboard(); break;
        case 6: contextMenu(); break;
        case 7: middleClick(); break;
        case 8: drop(); break;
        case 9: accessible(); break;
        case 10: focus(); break;
        default: running(); break;  // 11
        }
    }

    QWidget *focused() const { return QApplication::focusWidget(); }

    // The text a key reports, as X reports it: control characters with Ctrl.
    static QString keyText(int key, Qt::KeyboardModifiers modifiers)
    {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return QString(QChar(char16_t(u'0' + key - Qt::Key_0)));
        if (key >= Qt::Key_A && key <= Qt::Key_Z) {
            if (modifiers & Qt::ControlModifier)
                return QString(QChar(char16_t(key - Qt::Key_A + 1)));
            return QString(QChar(char16_t((modifiers & Qt::ShiftModifier ? u'A' : u'a') + key - Qt::Key_A)));
        }
        switch (key) {
        case Qt::Key_Backspace: return QStringLiteral("\b");
        case Qt::Key_Delete: return QStringLiteral("\x7f");
        case Qt::Key_Return:
        case Qt::Key_Enter: return QStringLiteral("\r");
        case Qt::Key_Tab: return QStringLiteral("\t");
        case Qt::Key_Escape: return QStringLiteral("\x1b");
        case Qt::Key_Space: return QStringLiteral(" ");
        case Qt::Key_Minus: return QStringLiteral("-");
        case Qt::Key_Period: return QStringLiteral(".");
        default: return {};
        }
    }

    static bool matchesAny(const QKeyEvent &event, std::initializer_list<QKeySequence::StandardKey> keys)
    {
        return std::any_of(keys.begin(), keys.end(), [&](QKeySequence::StandardKey k) { return event.matches(k); });
    }

    // A key pressed and released where the focus is, as the platform
    // delivers it: the shortcut check first, then the key.
    void sendKey(int key, Qt::KeyboardModifiers modifiers, const QString &text)
    {
        const QString what = QStringLiteral("key %1 with modifiers 0x%2 and text %3")
                                 .arg(QKeySequence(key).toString())
                                 .arg(uint(modifiers), 0, 16)
                                 .arg(quoted(text));
        const QKeyEvent probe(QEvent::KeyPress, key, modifiers, text);
        std::function<bool(const QString &, int, int, int, const QString &)> allowed = same;
        if (focused() == entry.data()) {
            // A key whose text is digits still does what its key does
            // (Backspace, Ctrl+Z, Ctrl+V): the line edit acts on the key.
            const bool brings = hasDigit(text);
            const bool deletes =
                key == Qt::Key_Backspace || key == Qt::Key_Delete
                || matchesAny(probe, {QKeySequence::Delete, QKeySequence::Backspace, QKeySequence::Cut,
                                      QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
                                      QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine});
            const bool undoes = matchesAny(probe, {QKeySequence::Undo, QKeySequence::Redo});
            const QString clipboard = QGuiApplication::clipboard()->text();
            const bool pastes = probe.matches(QKeySequence::Paste);
            auto typing = typingOf(text);
            auto held = heldOrSame();
            auto paste = pasteOf(clipboard);
            allowed = [=](const QString &before, int s, int e, int c, const QString &after) {
                return after == before || (brings && typing(before, s, e, c, after))
                       || (deletes && isDeletionOf(before, after)) || (undoes && held(before, s, e, c, after))
                       || (pastes && paste(before, s, e, c, after));
            };
        }
        step(
            QStringLiteral("press ") + what,
            [&] {
                if (QWidget *target = focused()) {
                    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, text);
                    QApplication::sendEvent(target, &override);
                    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
                    QApplication::sendEvent(target, &press);
                }
            },
            allowed);
        step(
            QStringLiteral("release ") + what,
            [&] {
                if (QWidget *target = focused()) {
                    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
                    QApplication::sendEvent(target, &release);
                }
            },
            same);
    }

    Qt::KeyboardModifiers modifiers()
    {
        const uint8_t b = in.byte();
        Qt::KeyboardModifiers m;
        if (b & 1)
            m |= Qt::ShiftModifier;
        if (b & 2)
            m |= Qt::ControlModifier;
        if (b & 4)
            m |= Qt::AltModifier;
        if (b & 8)
            m |= Qt::MetaModifier;
        if (b & 16)
            m |= Qt::KeypadModifier;
        return m;
    }

    QString textFor(int key, Qt::KeyboardModifiers m)
    {
        switch (in.choice(3)) {
        case 0: return keyText(key, m);
        case 1: return {};
        default: return in.text();
        }
    }

    void key()
    {
        static const int keys[] = {Qt::Key_0,
                                   Qt::Key_1,
                                   Qt::Key_2,
                                   Qt::Key_3,
                                   Qt::Key_4,
                                   Qt::Key_5,
                                   Qt::Key_6,
                                   Qt::Key_7,
                                   Qt::Key_8,
                                   Qt::Key_9,
                                   Qt::Key_A,
                                   Qt::Key_C,
                                   Qt::Key_K,
                                   Qt::Key_U,
                                   Qt::Key_V,
                                   Qt::Key_X,
                                   Qt::Key_Y,
                                   Qt::Key_Z,
                                   Qt::Key_Insert,
                                   Qt::Key_Delete,
                                   Qt::Key_Backspace,
                                   Qt::Key_Left,
                                   Qt::Key_Right,
                                   Qt::Key_Home,
                                   Qt::Key_End,
                                   Qt::Key_Up,
                                   Qt::Key_Down,
                                   Qt::Key_Return,
                                   Qt::Key_Enter,
                                   Qt::Key_Escape,
                                   Qt::Key_Tab,
                                   Qt::Key_Space,
                                   Qt::Key_Minus,
                                   Qt::Key_Period,
                                   Qt::Key_Dead_Acute,
                                   Qt::Key_Dead_Circumflex,
                                   Qt::Key_Dead_Diaeresis,
                                   Qt::Key_Multi_key,
                                   Qt::Key_Undo,
                                   Qt::Key_Redo,
                                   Qt::Key_Paste,
                                   Qt::Key_Cut,
                                   Qt::Key_Copy,
                                   Qt::Key_Clear,
                                   Qt::Key_Direction_R,
                                   Qt::Key_Direction_L,
                                   Qt::Key_unknown};
        const int k = keys[in.choice(int(std::size(keys)))];
        const Qt::KeyboardModifiers m = modifiers();
        sendKey(k, m, textFor(k, m));
    }

    // A key of the platform's bindings for an editing action.
    void standardKey()
    {
        static const QKeySequence::StandardKey actions[] = {QKeySequence::Undo,
                                                            QKeySequence::Redo,
                                                            QKeySequence::Cut,
                                                            QKeySequence::Copy,
                                                            QKeySequence::Paste,
                                                            QKeySequence::Delete,
                                                            QKeySequence::Backspace,
                                                            QKeySequence::SelectAll,
                                                            QKeySequence::DeleteStartOfWord,
                                                            QKeySequence::DeleteEndOfWord,
                                                            QKeySequence::DeleteEndOfLine,
                                                            QKeySequence::DeleteCompleteLine,
                                                            QKeySequence::MoveToNextChar,
                                                            QKeySequence::MoveToPreviousChar,
                                                            QKeySequence::MoveToStartOfLine,
                                                            QKeySequence::MoveToEndOfLine,
                                                            QKeySequence::SelectNextChar,
                                                            QKeySequence::SelectPreviousChar,
                                                            QKeySequence::SelectStartOfLine,
                                                            QKeySequence::SelectEndOfLine,
                                                            QKeySequence::MoveToNextWord,
                                                            QKeySequence::SelectPreviousWord};
        const auto bindings = QKeySequence::keyBindings(actions[in.choice(int(std::size(actions)))]);
        const int which = in.byte();
        const bool withText = in.byte() & 1;
        if (bindings.isEmpty())
            return;
        const QKeyCombination combination = bindings[which % bindings.size()][0];
        const int k = combination.key();
        const Qt::KeyboardModifiers m = combination.keyboardModifiers();
        sendKey(k, m, withText ? keyText(k, m) : QString());
    }

    void sendInputMethodEvent(const QString &what, QInputMethodEvent &event)
    {
        const QString commit = event.commitString();
        std::function<bool(const QString &, int, int, int, const QString &)> allowed = same;
        if (focused() == entry.data()) {
            if (hasDigit(commit))
                allowed = typingOf(commit);
            else if (commit.isEmpty() && event.replacementLength() != 0)
                allowed = deletion;
        }
        step(
            what,
            [&] {
                // The input method speaks to whatever has the focus.
                if (QObject *target = QGuiApplication::focusObject()) {
                    if (target == entry.data())
                        composition = event.preeditString();
                    QApplication::sendEvent(target, &event);
                }
            },
            allowed);
    }

    void inputMethod()
    {
        const QString preedit = in.text();
        const QString commit = in.text();
        const int replacementStart = in.offset();
        const int replacementLength = in.offset();
        QList<QInputMethodEvent::Attribute> attributes;
        QStringList described;
        for (int n = in.choice(4); n > 0; --n) {
            const int start = in.offset();
            const int length = in.offset();
            switch (in.choice(5)) {
            case 0:
                attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, start, length, QVariant());
                described << QStringLiteral("cursor %1 %2").arg(start).arg(length);
                break;
            case 1:
                attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Selection, start, length, QVariant());
                described << QStringLiteral("selection %1 %2").arg(start).arg(length);
                break;
            case 2: {
                QTextCharFormat format;
                format.setFontUnderline(true);
                attributes << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, start, length, format);
                described << QStringLiteral("format %1 %2").arg(start).arg(length);
                break;
            }
            case 3:
                attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Language, start, length,
                                                           QLocale(QLocale::Arabic));
                described << QStringLiteral("language %1 %2").arg(start).arg(length);
                break;
            default:
                attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Ruby, start, length, QStringLiteral("x"));
                described << QStringLiteral("ruby %1 %2").arg(start).arg(length);
                break;
            }
        }
        QInputMethodEvent event(preedit, attributes);
        event.setCommitString(commit, replacementStart, replacementLength);
        sendInputMethodEvent(QStringLiteral("input method: preedit %1, commit %2 replacing %3 from %4, attributes [%5]")
                                 .arg(quoted(preedit), quoted(commit))
                                 .arg(replacementLength)
                                 .arg(replacementStart)
                                 .arg(described.join(QStringLiteral(", "))),
                             event);
    }

    // Where the box commits a composition itself (a click, a selection made
    // from code, a drop, the focus leaving), it asks the input method to,
    // which commits what it shows or drops it.
    void endComposition()
    {
        const bool commit = in.byte() & 1;
        if (composition.isEmpty() || focused() != entry.data())
            return;
        QInputMethodEvent event;
        if (commit)
            event.setCommitString(composition);
        sendInputMethodEvent(commit ? QStringLiteral("input method commits its composition")
                                    : QStringLiteral("input method drops its composition"),
                             event);
        composition.clear();
    }

    void select()
    {
        const int kind = in.choice(4);
        const int a = in.offset();
        const int b = in.offset();
        endComposition();
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(entry);
        QAccessibleTextInterface *text = accessible ? accessible->textInterface() : nullptr;
        // The line edit's own functions are called only by the program, and
        // with places near the text: Qt's own sum of a start and a length
        // far apart overflows.
        const int nearA = std::clamp(a, -100, 100);
        const int nearB = std::clamp(b, -100, 100);
        switch (kind) {
        case 0:
            step(
                QStringLiteral("select %1 characters from %2").arg(nearB).arg(nearA),
                [&] { entry->setSelection(nearA, nearB); }, same);
            break;
        case 1: {
            const auto moveCursor = [&] { entry->setCursorPosition(nearA); };
            step(QStringLiteral("cursor to %1").arg(nearA), moveCursor, same);
            break;
        }
        case 2:
            step(
                QStringLiteral("accessible selection from %1 to %2").arg(a).arg(b),
                [&] {
                    if (text)
                        text->setSelection(0, a, b);
                },
                same);
            break;
        default:
            step(
                QStringLiteral("accessible cursor to %1").arg(a),
                [&] {
                    if (text)
                        text->setCursorPosition(a);
                },
                same);
            break;
        }
    }

    QPoint pointIn(uint8_t x) const { return QPoint(x * entry->width() / 256, entry->height() / 2); }

    void mouse(QEvent::Type type, Qt::MouseButton button, const QPoint &at, Qt::KeyboardModifiers m)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, entry->mapToGlobal(at), button, buttons, m);
        QApplication::sendEvent(entry, &event);
    }

    void click()
    {
        const QPoint at = pointIn(in.byte());
        const bool twice = in.byte() & 1;
        const Qt::KeyboardModifiers m = in.byte() & 1 ? Qt::ShiftModifier : Qt::NoModifier;
        endComposition();
        step(
            QStringLiteral("%1click at %2").arg(twice ? QStringLiteral("double ") : QString()).arg(at.x()),
            [&] {
                mouse(QEvent::MouseButtonPress, Qt::LeftButton, at, m);
                mouse(QEvent::MouseButtonRelease, Qt::LeftButton, at, m);
                if (twice) {
                    mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, at, m);
                    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, at, m);
                }
            },
            same);
    }

    void setClipboard()
    {
        const QString text = in.text();
        if (in.byte() & 1) {
            const auto hold = [&] { stage->xSelection = text; };
            step(QStringLiteral("X selection holds %1").arg(quoted(text)), hold, same);
        } else {
            step(
                QStringLiteral("clipboard holds %1").arg(quoted(text)),
                [&] { QGuiApplication::clipboard()->setText(text); }, same);
        }
    }

    // The context menu, opened as a right click opens it, and one of its
    // items chosen: the menu closes, then the item acts.
    void contextMenu()
    {
        const int item = in.byte();
        const QString clipboard = QGuiApplication::clipboard()->text();
        QString chosen;
        std::function<bool(const QString &, int, int, int, const QString &)> allowed = same;
        step(
            QStringLiteral("context menu, item %1").arg(item % 8),
            [&] {
                QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), entry->mapToGlobal(QPoint(2, 2)));
                QApplication::sendEvent(entry, &event);
            },
            same);
        auto *menu = entry->findChild<QMenu *>(QStringLiteral("qt_edit_menu"));
        if (!menu)
            return;
        QList<QAction *> actions;
        const QList<QAction *> items = menu->actions();
        for (QAction *action : items) {
            if (!action->isSeparator())
                actions << action;
        }
        QAction *action = actions.value(item % 8);
        if (action)
            chosen = action->text().section(u'\t', 0, 0).remove(u'&');
        if (chosen == QLatin1String("Undo") || chosen == QLatin1String("Redo"))
            allowed = heldOrSame();
        else if (chosen == QLatin1String("Cut") || chosen == QLatin1String("Delete"))
            allowed = deletion;
        else if (chosen == QLatin1String("Paste"))
            allowed = pasteOf(clipboard);
        step(
            QStringLiteral("choose %1").arg(chosen.isEmpty() ? QStringLiteral("nothing") : chosen),
            [&] {
                menu->hide();
                // The offscreen platform leaves no window active when a popup
                // closes; a desktop gives the window its activation back.
                stage->window.activateWindow();
                QWindowSystemInterface::flushWindowSystemEvents();
                if (action && action->isEnabled())
                    action->trigger();
                delete menu;
            },
            allowed);
    }

    // A middle click pastes the X selection where it points. The offscreen
    // platform has no X selection, so this does what Qt's line edit does on
    // release where there is one: deselect, then paste.
    void middleClick()
    {
        const QPoint at = pointIn(in.byte());
        endComposition();
        step(
            QStringLiteral("middle press at %1").arg(at.x()),
            [&] { mouse(QEvent::MouseButtonPress, Qt::MiddleButton, at, Qt::NoModifier); }, same);
        const QString text = stage->xSelection;
        step(
            QStringLiteral("middle release, pasting %1").arg(quoted(text)),
            [&] {
                mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, at, Qt::NoModifier);
                if (entry->isEnabled() && !QGuiApplication::clipboard()->supportsSelection()) {
                    const QString clipboard = QGuiApplication::clipboard()->text();
                    QGuiApplication::clipboard()->setText(text);
                    entry->deselect();
                    entry->paste();
                    QGuiApplication::clipboard()->setText(clipboard);
                }
            },
            [text](const QString &before, int, int, int cursor, const QString &after) {
                return after == before || after == asPasted(before, cursor, cursor, text);
            });
    }

    // Text dragged from another program and dropped on the box, as the
    // platform reports it.
    void drop()
    {
        const QString text = in.text();
        const QPoint at = entry->mapTo(&stage->window, pointIn(in.byte()));
        const Qt::DropActions actions = in.byte() & 1 ? Qt::MoveAction : Qt::CopyAction;
        endComposition();
        step(
            QStringLiteral("drop %1 at %2").arg(quoted(text)).arg(at.x()),
            [&] {
                QWindow *window = stage->window.windowHandle();
                QMimeData data;
                data.setText(text);
                const auto dragged =
                    QWindowSystemInterface::handleDrag(window, &data, at, actions, Qt::LeftButton, Qt::NoModifier);
                if (dragged.isAccepted())
                    QWindowSystemInterface::handleDrop(window, &data, at, actions, Qt::LeftButton, Qt::NoModifier);
                else
                    QWindowSystemInterface::handleDrag(window, nullptr, at, actions, Qt::NoButton, Qt::NoModifier);
            },
            [text](const QString &before, int, int, int, const QString &after) {
                if (after == before)
                    return true;
                for (int at = 0; at <= before.size(); ++at) {
                    if (after == asPasted(before, at, at, text))
                        return true;
                }
                return false;
            });
    }

    // The calls of assistive technology's editable-text interface, made as
    // the accessibility bus's adaptor makes them.
    void accessible()
    {
        const int kind = in.choice(7);
        const int start = in.offset();
        const int end = in.offset();
        const QString text = in.text();
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(entry);
        QAccessibleEditableTextInterface *editable = accessible ? accessible->editableTextInterface() : nullptr;
        QAccessibleTextInterface *reader = accessible ? accessible->textInterface() : nullptr;
        if (!editable || !reader)
            fail(QStringLiteral("the entry box has no editable-text interface"));
        const QString clipboard = QGuiApplication::clipboard()->text();
        // An edit of a range outside the text may do nothing, or the edit of
        // that range as far as it lies in the text.
        const auto edit = [](int s, int e, const QString &t) {
            return [=](const QString &before, int, int, int, const QString &after) {
                if (after == before)
                    return true;
                const int size = int(before.size());
                if (s >= 0 && s <= e && e <= size)
                    return after == asPasted(before, s, e, t);
                const int from = std::clamp(s, 0, size);
                return after == asPasted(before, from, std::clamp(e, from, size), t);
            };
        };
        switch (kind) {
        case 0:
            step(
                QStringLiteral("accessible insert %1 at %2").arg(quoted(text)).arg(start),
                [&] { editable->insertText(start, text); }, edit(start, start, text));
            break;
        case 1:
            step(
                QStringLiteral("accessible delete from %1 to %2").arg(start).arg(end),
                [&] { editable->deleteText(start, end); }, deletion);
            break;
        case 2:
            step(
                QStringLiteral("accessible replace from %1 to %2 with %3").arg(start).arg(end).arg(quoted(text)),
                [&] { editable->replaceText(start, end, text); }, edit(start, end, text));
            break;
        case 3:
            step(
                QStringLiteral("accessible set text %1").arg(quoted(text)),
                [&] { editable->replaceText(0, reader->characterCount(), text); },
                edit(0, int(entry->text().size()), text));
            break;
        case 4:
            step(
                QStringLiteral("accessible cut from %1 to %2").arg(start).arg(end),
                [&] {
                    const QString cut = reader->text(start, end);
                    editable->deleteText(start, end);
                    QGuiApplication::clipboard()->setText(cut);
                },
                deletion);
            break;
        case 5:
            step(
                QStringLiteral("accessible paste at %1 of %2").arg(start).arg(quoted(clipboard)),
                [&] { editable->insertText(start, QGuiApplication::clipboard()->text()); },
                edit(start, start, clipboard));
            break;
        default:
            step(
                QStringLiteral("accessible copy from %1 to %2").arg(start).arg(end),
                [&] { QGuiApplication::clipboard()->setText(reader->text(start, end)); }, same);
            break;
        }
    }

    void focus()
    {
        static const Qt::FocusReason reasons[] = {Qt::OtherFocusReason,        Qt::TabFocusReason,
                                                  Qt::BacktabFocusReason,      Qt::MouseFocusReason,
                                                  Qt::ActiveWindowFocusReason, Qt::ShortcutFocusReason};
        const bool into = in.byte() & 1;
        const Qt::FocusReason reason = reasons[in.choice(int(std::size(reasons)))];
        if (into && reason == Qt::ActiveWindowFocusReason) {
            windowSwitch();
        } else if (into) {
            const auto focusIn = [&] { entry->setFocus(reason); };
            step(QStringLiteral("focus in, reason %1").arg(int(reason)), focusIn, same);
        } else {
            endComposition();
            step(
                QStringLiteral("focus out, reason %1").arg(int(reason)),
                [&] {
                    stage->other->setFocus(reason);
                    composition.clear();
                },
                same);
        }
    }

    // The user switches to another window and back. The focus comes back
    // where it was, and the box shows what it showed: the cursor and the
    // selection where they were, and a composition still in progress.
    void windowSwitch()
    {
        const auto activate = [](QWidget &window) {
            window.activateWindow();
            QWindowSystemInterface::flushWindowSystemEvents();
        };
        const QWidget *focus = focused();
        const QVariant cursorRectangle = entry->inputMethodQuery(Qt::ImCursorRectangle);
        const QString selected = entry->selectedText();
        const int cursor = entry->cursorPosition();
        const auto away = [&] { activate(stage->elsewhere); };
        step(QStringLiteral("another window activated"), away, same);
        // Without a switch, every check below would hold for nothing.
        if (QApplication::activeWindow() != &stage->elsewhere)
            fail(QStringLiteral("the other window did not become active"));
        const auto back = [&] { activate(stage->window); };
        step(QStringLiteral("the window activated again"), back, same);
        if (QApplication::activeWindow() != &stage->window)
            fail(QStringLiteral("the window did not become active again"));
        if (focused() != focus)
            fail(QStringLiteral("the focus did not come back to where it was"));
        if (entry->cursorPosition() != cursor || entry->selectedText() != selected)
            fail(QStringLiteral("the cursor or the selection moved"));
        if (entry->inputMethodQuery(Qt::ImCursorRectangle) != cursorRectangle)
            fail(QStringLiteral("the box does not show what it showed (a composition went)"));
    }

    // A run disables the box, which hands the focus on, and enables it
    // again afterwards, giving the focus back where it was.
    void running()
    {
        if (entry->isEnabled()) {
            endComposition();
            step(
                QStringLiteral("run starts: box disabled"),
                [&] {
                    focusBeforeRun = focused() == entry.data();
                    entry->setEnabled(false);
                    composition.clear();
                },
                same);
        } else {
            step(
                QStringLiteral("run ends: box enabled"),
                [&] {
                    entry->setEnabled(true);
                    if (focusBeforeRun)
                        entry->setFocus();
                },
                same);
        }
    }
};

}  // namespace

// libFuzzer's own signature, which lets the target change its arguments.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)  // NOLINT(readability-non-const-parameter)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietFuzzMessages);
    trace = qEnvironmentVariableIsSet("TRELVANE_FUZZ_TRACE");
    installAccessibleFactory();
    // Both last as long as the process: a QApplication destroyed among the
    // static objects at exit outlives parts of Qt it uses.
    new QApplication(*argc, *argv);
    stage = new Stage;
    stage->window.resize(300, 60);
    stage->elsewhere.show();
    stage->window.show();
    stage->window.activateWindow();
    if (!QTest::qWaitForWindowActive(&stage->window)) {
        std::fprintf(stderr, "The fuzzing window never became active\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in(data, size);
    {
        Run run(in);
        run.operations();
    }
    QCoreApplication::processEvents();
    return 0;
}
