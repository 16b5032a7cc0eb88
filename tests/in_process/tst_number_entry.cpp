// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "number_entry.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QStyleHints>
#include <QTextCharFormat>

#include <climits>
#include <optional>

// Checks what reaches the number entry box by key, input method, clipboard, undo, program code and
// accessibility interface, and what numberFromText makes of a text. Tests with a _data function
// run once per row, on a fresh window or entry box. The expected results keep two rules: the box
// holds ASCII digits only, and nine of them at most. Typed and committed text loses its other
// characters, while a paste, an accessible edit or a setText that would bring one in empties the
// box. The declaration lets a test column hold an optional number.
Q_DECLARE_METATYPE(std::optional<qint32>)

class TestNumberEntry : public QObject {
    Q_OBJECT

private slots:
    void conversion_data();
    void conversion();
    void typing_data();
    void typing();
    void editingKeys();
    void inputMethodCommit_data();
    void inputMethodCommit();
    void commitOverASelection_data();
    void commitOverASelection();
    void compositionIsNoPartOfTheNumber();
    void keyThroughComposition_data();
    void keyThroughComposition();
    void compositionGoesWithTheFocus();
    void compositionWhenTheFocusLeaves_data();
    void compositionWhenTheFocusLeaves();
    void compositionFormats_data();
    void compositionFormats();
    void compositionEndsOverASelection_data();
    void compositionEndsOverASelection();
    void compositionOverASelection_data();
    void compositionOverASelection();
    void filteredCommitPlacesTheCursor_data();
    void filteredCommitPlacesTheCursor();
    void asksInputMethodsForDigits();
    void undoAndRedo_data();
    void undoAndRedo();
    void redoPlacesTheCursorInTheText();
    void pasting_data();
    void pasting();
    void textFromCodeIsChecked();
    void accessibleEdits_data();
    void accessibleEdits();
    void accessibleSelection_data();
    void accessibleSelection();
};

void TestNumberEntry::conversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint32>>("number");

    // No number is an empty optional, which keeps an empty box apart from the number 0.
    QTest::newRow("empty") << "" << std::optional<qint32>();
    QTest::newRow("zero") << "0" << std::optional<qint32>(0);
    QTest::newRow("leading zeros") << "007" << std::optional<qint32>(7);
    QTest::newRow("nine digits") << "999999999" << std::optional<qint32>(999999999);
    // 1000000000 would fit a qint32; the limit is nine digits, not the range of the type.
    QTest::newRow("ten digits") << "1000000000" << std::optional<qint32>();
    QTest::newRow("blank before") << " 12" << std::optional<qint32>();
    QTest::newRow("blank after") << "12 " << std::optional<qint32>();
    QTest::newRow("sign") << "-12" << std::optional<qint32>();
    QTest::newRow("plus") << "+12" << std::optional<qint32>();
    QTest::newRow("decimal point") << "1.5" << std::optional<qint32>();
    QTest::newRow("grouping") << "1,000" << std::optional<qint32>();
    QTest::newRow("letters") << "12ab" << std::optional<qint32>();
    // These are digits to Unicode, yet not to the conversion, which takes 0 to 9 only.
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("\u0661\u0662") << std::optional<qint32>();
}

void TestNumberEntry::conversion()
{
    QFETCH(QString, text);
    QFETCH(std::optional<qint32>, number);
    QCOMPARE(numberFromText(text), number);
}

void TestNumberEntry::typing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");

    QTest::newRow("digits") << "123"
                            << "123";
    QTest::newRow("zero stays") << "0"
                                << "0";
    QTest::newRow("leading zeros stay") << "007"
                                        << "007";
    // A refused character is skipped and the ones after it still count.
    QTest::newRow("letters discarded") << "1a2B"
                                       << "12";
    QTest::newRow("signs, point and space discarded") << "-1+2. 3,"
                                                      << "123";
    QTest::newRow("tenth digit refused") << "1234567890"
                                         << "123456789";
}

void TestNumberEntry::typing()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);

    WindowFixture f;
    // Known clipboard text, so that a paste set off by mistake would show up as 555 in the box.
    QApplication::clipboard()->setText("555");
    QTest::keyClicks(f.txtInput, typed);
    QCOMPARE(f.txtInput->text(), text);
}

void TestNumberEntry::editingKeys()
{
    WindowFixture f;
    QApplication::clipboard()->setText("555");
    QTest::keyClicks(f.txtInput, "12");
    // Ctrl+V reaches the box as the character 22, as the X server reports it.
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    // Sent straight to the box, then tried once more through keyClick below: either way 12 must
    // not become 12555.
    QApplication::sendEvent(f.txtInput, &paste);
    QCOMPARE(f.txtInput->text(), "12");
    QTest::keyClick(f.txtInput, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.txtInput->text(), "12");
    // Each of these is one key press whose text is not a single ASCII digit. Such a press is
    // refused whole: 3x does not leave its 3 behind, unlike a commit from an input method, where
    // 1a2 leaves 12.
    for (const QString &typed : {QString::fromUtf8("\u00e9"), QString::fromUtf8("\u0662"), QString("3x")}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(f.txtInput, &press);
    }
    QCOMPARE(f.txtInput->text(), "12");

    // Keys that edit rather than type keep their effect.
    QTest::keyClick(f.txtInput, Qt::Key_Left);
    // Left has put the cursor between 1 and 2, so the 3 makes 132. Home and Delete then take the
    // 1, End and Backspace the 2.
    QTest::keyClick(f.txtInput, Qt::Key_3);
    QCOMPARE(f.txtInput->text(), "132");
    QTest::keyClick(f.txtInput, Qt::Key_Home);
    QTest::keyClick(f.txtInput, Qt::Key_Delete);
    QCOMPARE(f.txtInput->text(), "32");
    QTest::keyClick(f.txtInput, Qt::Key_End);
    QTest::keyClick(f.txtInput, Qt::Key_Backspace);
    QCOMPARE(f.txtInput->text(), "3");
    QTest::keyClick(f.txtInput, Qt::Key_Backspace);
    QCOMPARE(f.txtInput->text(), "");
}

void TestNumberEntry::inputMethodCommit_data()
{
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("replacementStart");  // from the cursor
    QTest::addColumn<int>("replacementLength");
    QTest::addColumn<QString>("text");

    // Dead keys and compose sequences commit their result, not keys.
    QTest::newRow("superscript one") << QString::fromUtf8("\u00b9") << 0 << 0 << "123";
    QTest::newRow("accented letter") << QString::fromUtf8("\u00e9") << 0 << 0 << "123";
    QTest::newRow("digit") << "4" << 0 << 0 << "1234";
    QTest::newRow("digits around a letter") << "1a2" << 0 << 0 << "12312";
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("\u0664") << 0 << 0 << "123";
    // An input method may replace text before the cursor with its result.
    QTest::newRow("letter replacing a digit") << QString::fromUtf8("\u00b3") << -1 << 1 << "123";
    // The range names the 3 before the cursor, which the 4 replaces. In the row above nothing is
    // left of the commit once it is filtered, so the 3 stays instead of being deleted for nothing.
    QTest::newRow("digit replacing a digit") << "4" << -1 << 1 << "124";
    // Six digits fit beside 123, so the commit is cut after its 9.
    QTest::newRow("past nine digits") << "4567890" << 0 << 0 << "123456789";
    // The range lies partly or wholly outside the text.
    QTest::newRow("replacing past the end") << "0" << 2 << 4 << "1230";
    // The start counts from the cursor at 3, and 3 + INT_MAX does not fit an int. A range outside
    // the text replaces nothing, and the digit goes in at the cursor.
    QTest::newRow("replacing from far away") << "4" << INT_MAX << 1 << "1234";
}

void TestNumberEntry::inputMethodCommit()
{
    QFETCH(QString, commit);
    QFETCH(int, replacementStart);
    QFETCH(int, replacementLength);
    QFETCH(QString, text);

    WindowFixture f;
    QTest::keyClicks(f.txtInput, "123");
    QInputMethodEvent event;
    // The event has no composition text; the commit string and its range are all it carries.
    event.setCommitString(commit, replacementStart, replacementLength);
    QApplication::sendEvent(f.txtInput, &event);
    QCOMPARE(f.txtInput->text(), text);
    // A selection left behind would be overwritten by the next digit.
    QVERIFY(!f.txtInput->hasSelectedText());
}

void TestNumberEntry::commitOverASelection_data()
{
    QTest::addColumn<int>("replacementStart");  // from the start of the selection
    QTest::addColumn<int>("replacementLength");

    // 5 committed over 23 in 1234, as a typed 5 replaces it, whatever else
    // the input method names; an undo gives 1234 back.
    QTest::newRow("nothing else") << 0 << 0;
    // Applied on top of the selection, this range would take the 1 and leave 54, and that of the
    // next row would take the 4 and leave 15. The selection alone is replaced, giving 154.
    QTest::newRow("the digit before") << -1 << 1;
    QTest::newRow("the digit after") << 0 << 1;
}

void TestNumberEntry::commitOverASelection()
{
    QFETCH(int, replacementStart);
    QFETCH(int, replacementLength);

    WindowFixture f;
    QTest::keyClicks(f.txtInput, "1234");
    f.txtInput->setSelection(1, 2);
    QInputMethodEvent event;
    event.setCommitString("5", replacementStart, replacementLength);
    QApplication::sendEvent(f.txtInput, &event);
    QCOMPARE(f.txtInput->text(), "154");
    // One undo has to take away the 5 and bring back both digits, as a single step.
    f.txtInput->undo();
    QCOMPARE(f.txtInput->text(), "1234");
}

void TestNumberEntry::compositionIsNoPartOfTheNumber()
{
    // A dead key shows its accent until the next key completes it.
    WindowFixture f;
    QTest::keyClicks(f.txtInput, "123");
    QInputMethodEvent composing(QStringLiteral("^"), {});
    QApplication::sendEvent(f.txtInput, &composing);
    // text() and the surrounding text reported to the input method both leave out the accent on
    // show, so neither reader can take it for part of the number.
    QCOMPARE(f.txtInput->text(), "123");
    QCOMPARE(f.txtInput->inputMethodQuery(Qt::ImSurroundingText).toString(), "123");
    // An event without composition text ends the composition. Its commit holds no ASCII digit, so
    // the text is still 123, and the 4 typed next shows that the box goes on taking digits at the
    // end.
    QInputMethodEvent composed;
    composed.setCommitString(QString::fromUtf8("\u00b9"));
    QApplication::sendEvent(f.txtInput, &composed);
    QCOMPARE(f.txtInput->text(), "123");
    QTest::keyClicks(f.txtInput, "4");
    QCOMPARE(f.txtInput->text(), "1234");
}

void TestNumberEntry::keyThroughComposition_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    // A key that the input method lets through while it shows a composition.
    QTest::newRow("right") << int(Qt::Key_Right) << Qt::KeyboardModifiers();
    QTest::newRow("word right") << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("select right") << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

void TestNumberEntry::keyThroughComposition()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    WindowFixture f;
    QTest::keyClicks(f.txtInput, "12");
    // Two characters shown after 12 give the cursor somewhere to go: one that counted the
    // composition could reach 3 or 4, though the text ends at 2.
    QInputMethodEvent composing(QStringLiteral("^^"), {});
    QApplication::sendEvent(f.txtInput, &composing);
    QTest::keyClick(f.txtInput, Qt::Key(key), modifiers);
    QCOMPARE(f.txtInput->cursorPosition(), 2);
    // The digit has to join the end of the text; a cursor or selection that had run into the
    // composition would show here.
    QTest::keyClicks(f.txtInput, "3");
    QCOMPARE(f.txtInput->text(), "123");
}

void TestNumberEntry::compositionGoesWithTheFocus()
{
    // Tab moves the focus before the box sees the key, and an input method
    // may leave its composition shown: the box drops it, so that a click
    // back in it puts the cursor among the digits.
    WindowFixture f;
    QTest::keyClicks(f.txtInput, "1");
    QInputMethodEvent composing(QStringLiteral("\u200b1"), {});
    // Start -1 with length 0 replaces nothing and puts the 0 in front of the 1, so the text is 01
    // while two characters of composition are still shown.
    composing.setCommitString(QStringLiteral("0"), -1, 0);
    QApplication::sendEvent(f.txtInput, &composing);
    QCOMPARE(f.txtInput->text(), "01");
    QTest::keyClick(f.txtInput, Qt::Key_Tab);
    QVERIFY(!f.txtInput->hasFocus());
    // The click lands a little left of the middle of the box, beyond both digits, so the cursor
    // belongs at 2. A composition still on show would take up room beside them.
    QTest::mouseClick(f.txtInput, Qt::LeftButton, {},
                      QPoint(f.txtInput->width() * 114 / 256, f.txtInput->height() / 2));
    QCOMPARE(f.txtInput->cursorPosition(), 2);
    QTest::keyClicks(f.txtInput, "2");
    QCOMPARE(f.txtInput->text(), "012");
}

namespace {

// Ways for the focus to leave the box: to another window, to a popup menu, to the button by Tab,
// or to another window with the button given the focus in the meantime.
enum class Leave { OtherWindow, Popup, Tab, OtherWindowThenOtherControl };

// A line edit in a window of its own, beside a button, and what it shows
// once the focus has left it and come back, in the middle of a composition.
struct LeftAndBack : QObject {
    // Has to come before the button in the struct, because the button is created with this window
    // as its parent. The line edit and the button are its children on the heap and are deleted
    // along with it.
    QWidget window;
    QLineEdit *edit;
    QPushButton *other = new QPushButton(QStringLiteral("Other"), &window);

    // The whole run happens here: type 12, perhaps start a composition, leave, check the reason
    // given for the loss of focus, come back, and record the cursor rectangle and a picture. The
    // line edit passes into the ownership of the window.
    LeftAndBack(QLineEdit *edit, Leave leave, bool composing)
        : edit(edit)
    {
        edit->setParent(&window);
        edit->setGeometry(0, 0, 120, 30);
        other->setGeometry(0, 40, 120, 30);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        edit->installEventFilter(this);
        QTest::keyClicks(edit, "12");
        if (composing) {
            QInputMethodEvent composition(QStringLiteral("^"), {});
            QApplication::sendEvent(edit, &composition);
        }
        // Without a parent this is a window of its own. It lives until the constructor ends, so
        // that its closing cannot move the focus before the picture is taken.
        QWidget elsewhere;
        const auto activate = [](QWidget &w) {
            w.show();
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
        };
        switch (leave) {
        case Leave::OtherWindow:
            activate(elsewhere);
            QCOMPARE(leftFor, Qt::ActiveWindowFocusReason);
            break;
        case Leave::Popup: {
            // The line edit opens no menu of its own during a composition.
            QMenu menu(&window);
            menu.addAction(QStringLiteral("Item"));
            menu.popup(edit->mapToGlobal(QPoint(2, 2)));
            QVERIFY(menu.isVisible());
            QCOMPARE(leftFor, Qt::PopupFocusReason);
            menu.close();
            break;
        }
        case Leave::Tab:
            QTest::keyClick(edit, Qt::Key_Tab);
            QCOMPARE(leftFor, Qt::TabFocusReason);
            break;
        case Leave::OtherWindowThenOtherControl:
            activate(elsewhere);
            QCOMPARE(leftFor, Qt::ActiveWindowFocusReason);
            // The window is not active at this point, so the call decides which of its controls
            // has the focus when it becomes active again.
            other->setFocus();  // as the program may move it meanwhile
            break;
        }
        // Back in the window; then, wherever the focus is, a click back in
        // the box (Shift+Tab would select its text).
        activate(window);
        // After a switch of windows or a popup the focus comes back by itself. After Tab, or a
        // move to the button, it does not, and is set with the reason a click would give.
        if (!edit->hasFocus())
            edit->setFocus(Qt::MouseFocusReason);
        QVERIFY(edit->hasFocus());
        // While its window is the active one, whose colours it shows.
        cursorRectangle = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        shown = edit->grab().toImage();
    }

    // Only watches: returning false passes the event on, so the box reacts to the loss of focus as
    // it would without the filter.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            leftFor = static_cast<QFocusEvent *>(event)->reason();
        return false;
    }

    Qt::FocusReason leftFor = Qt::NoFocusReason;  // the last time the focus left the box
    QRect cursorRectangle;
    QImage shown;
};

}  // namespace

// A test column can hold the enum only as a metatype. The macro has to stand outside the namespace
// and after the enum.
Q_DECLARE_METATYPE(Leave)

void TestNumberEntry::compositionWhenTheFocusLeaves_data()
{
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<bool>("kept");

    // A switch to another window or a popup keeps a composition, as a plain
    // line edit keeps it; a focus that has gone to another control of the
    // window takes it away.
    QTest::newRow("another window") << Leave::OtherWindow << true;
    QTest::newRow("a popup") << Leave::Popup << true;
    QTest::newRow("Tab") << Leave::Tab << false;
    QTest::newRow("another window, and meanwhile another control") << Leave::OtherWindowThenOtherControl << false;
}

void TestNumberEntry::compositionWhenTheFocusLeaves()
{
    QFETCH(Leave, leave);
    QFETCH(bool, kept);

    // The cursor, steady, is part of the picture.
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    // A flash time of 0 stops the blinking, which could make two equal boxes differ in their
    // pictures. The setting belongs to the whole application, so it is put back before the early
    // return below.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    // This one always has a composition. For Tab, kept is false and the plain edit gets none, so
    // the entry box has to look as if no composition had ever begun.
    const LeftAndBack entry(new NumberEntry, leave, true);
    // A plain line edit through the same; one that had no composition where
    // the entry box is to have lost it.
    const LeftAndBack plain(new QLineEdit, leave, kept);
    QGuiApplication::styleHints()->setCursorFlashTime(flashTime);
    // A check that fails inside LeftAndBack returns from its constructor or lambda alone, not from
    // this function, and may leave the recorded fields unfilled.
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(entry.edit->text(), "12");
    QCOMPARE(entry.edit->text(), plain.edit->text());
    QCOMPARE(entry.edit->cursorPosition(), plain.edit->cursorPosition());
    // A composition is not part of text(), so it takes the cursor rectangle and the picture to
    // show whether one is still there.
    QCOMPARE(entry.cursorRectangle, plain.cursorRectangle);
    QCOMPARE(entry.shown, plain.shown);
}

void TestNumberEntry::compositionFormats_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");

    // Formats of a composition of three characters; the input method names
    // any it likes.
    QTest::newRow("whole") << 0 << 3;
    QTest::newRow("past its end") << 2 << 15;
    // 2 + INT_MAX does not fit an int, so the end of this range cannot be found by plain addition.
    QTest::newRow("far past its end") << 2 << INT_MAX;
    QTest::newRow("backwards") << 2 << -4;
    QTest::newRow("before it") << -5 << 3;
}

void TestNumberEntry::compositionFormats()
{
    QFETCH(int, start);
    QFETCH(int, length);

    WindowFixture f;
    QTest::keyClicks(f.txtInput, "12");
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    QInputMethodEvent composing(QStringLiteral("^^^"), {{QInputMethodEvent::TextFormat, start, length, underlined}});
    QApplication::sendEvent(f.txtInput, &composing);
    QCOMPARE(f.txtInput->text(), "12");
    // grab paints the box with the formats in place, so the odd ranges go through drawing as well
    // as through the event.
    QVERIFY(!f.txtInput->grab().isNull());
}

void TestNumberEntry::compositionEndsOverASelection_data()
{
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("replacementStart");
    QTest::addColumn<int>("replacementLength");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");

    // A composition shown at the end of 1234, during which the input method
    // selects 23; then it ends.
    QTest::newRow("dropped") << "" << 0 << 0 << "1234"
                             << "23";
    QTest::newRow("no digit committed") << QString::fromUtf8("\u00e9") << 0 << 0 << "1234"
                                        << "23";
    // An empty commit with a range is a deletion, and with 23 selected it takes the selection:
    // 1234 becomes 14, where the range by itself names a single digit.
    QTest::newRow("on-screen Backspace") << "" << -1 << 1 << "14"
                                         << "";
    // The commit is not empty but holds no digit, so unlike the row before it deletes nothing.
    QTest::newRow("no digit replacing") << "," << -1 << 1 << "1234"
                                        << "23";
}

void TestNumberEntry::compositionEndsOverASelection()
{
    QFETCH(QString, commit);
    QFETCH(int, replacementStart);
    QFETCH(int, replacementLength);
    QFETCH(QString, text);
    QFETCH(QString, selected);

    WindowFixture f;
    QTest::keyClicks(f.txtInput, "1234");
    // Positions in a Selection attribute count from the start of the text, so start 1 and length 2
    // select the 23 while the accent is shown.
    QInputMethodEvent composing(QString::fromUtf8("\u00b4"), {{QInputMethodEvent::Selection, 1, 2, {}}});
    QApplication::sendEvent(f.txtInput, &composing);
    QCOMPARE(f.txtInput->selectedText(), "23");
    QInputMethodEvent ended;
    ended.setCommitString(commit, replacementStart, replacementLength);
    QApplication::sendEvent(f.txtInput, &ended);
    QCOMPARE(f.txtInput->text(), text);
    QCOMPARE(f.txtInput->selectedText(), selected);
}

void TestNumberEntry::compositionOverASelection_data()
{
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");  // -1: no selection
    QTest::addColumn<int>("cursor");

    // 1234 with 23 selected; a dead key starts a composition, as IBus, Fcitx
    // and on-screen keyboards show it, and the next key ends it.
    QTest::newRow("no digit") << QString::fromUtf8("\u00e9") << "1234" << 1 << 3;
    // Neither this row nor the one before brings a digit, so 23 stays selected with the cursor at
    // its end, 3.
    QTest::newRow("nothing") << ""
                             << "1234" << 1 << 3;
    // The 5 takes the place of 23 and the cursor follows it to 2. In the next row both 5 and 6 go
    // in and the cursor stands at 3.
    QTest::newRow("a digit") << "5"
                             << "154" << -1 << 2;
    QTest::newRow("digits around a letter") << "5a6"
                                            << "1564" << -1 << 3;
}

void TestNumberEntry::compositionOverASelection()
{
    QFETCH(QString, commit);
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, cursor);

    WindowFixture f;
    QTest::keyClicks(f.txtInput, "1234");
    f.txtInput->setSelection(1, 2);
    QInputMethodEvent composing(QString::fromUtf8("\u00b4"), {});
    QApplication::sendEvent(f.txtInput, &composing);
    // Typed keys would have changed nothing yet.
    QCOMPARE(f.txtInput->text(), "1234");
    // The selected digits go only when a digit is committed; the start of a composition must not
    // delete them.
    QCOMPARE(f.txtInput->selectedText(), "23");

    QInputMethodEvent composed;
    composed.setCommitString(commit);
    QApplication::sendEvent(f.txtInput, &composed);
    QCOMPARE(f.txtInput->text(), text);
    QCOMPARE(f.txtInput->selectionStart(), selectionStart);
    QCOMPARE(f.txtInput->cursorPosition(), cursor);
}

void TestNumberEntry::filteredCommitPlacesTheCursor_data()
{
    QTest::addColumn<QString>("before");  // | marks the cursor
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("selectionAt");  // the input method's, from the cursor; -1: none sent
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("selected");

    // An on-screen keyboard places the cursor itself, where its unfiltered
    // commit would have left it.
    QTest::newRow("cursor after the commit") << "5|6"
                                             << "1a2" << 3 << 0 << "5126" << 3 << "";
    // Without a position from the input method the cursor ends up after the last digit that went
    // in.
    QTest::newRow("no cursor sent") << "5|6"
                                    << "1a2" << -1 << 0 << "5126" << 3 << "";
    // The input method means the place after the a in 51a26, which is 3. The a is dropped, so the
    // cursor belongs after the 1, at 2: a dropped character in front of the cursor moves it back
    // by one.
    QTest::newRow("cursor inside the commit") << "5|6"
                                              << "1a2" << 2 << 0 << "5126" << 2 << "";
    // The range from 1 to 4 covered 1a2 and shrinks to the 12 that is left, with the cursor at its
    // end.
    QTest::newRow("commit selected") << "5|6"
                                     << "1a2" << 0 << 3 << "5126" << 3 << "12";
    // Offset 4 from the cursor at 1 is position 5, the end of 5ab16. With a and b gone the end is
    // 3.
    QTest::newRow("cursor past the commit") << "5|6"
                                            << "ab1" << 4 << 0 << "516" << 3 << "";
    // Position 3 less the two dropped letters is 1, where the cursor stood before the commit.
    QTest::newRow("nothing left") << "5|6"
                                  << "ab" << 2 << 0 << "56" << 1 << "";
    // Only one 9 finds room: the cursor goes after it.
    QTest::newRow("cut at nine digits") << "1234|5678"
                                        << "9a9" << 3 << 0 << "123495678" << 5 << "";
}

void TestNumberEntry::filteredCommitPlacesTheCursor()
{
    QFETCH(QString, before);
    QFETCH(QString, commit);
    QFETCH(int, selectionAt);
    QFETCH(int, selectionLength);
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QString, selected);

    WindowFixture f;
    // Only digits stand before the mark, so its index is the cursor position once the mark has
    // been taken out.
    const int at = int(before.indexOf(u'|'));
    QTest::keyClicks(f.txtInput, QString(before).remove(u'|'));
    f.txtInput->setCursorPosition(at);
    QList<QInputMethodEvent::Attribute> attributes;
    // The attribute counts from the start of the text and the table from the cursor, so the cursor
    // position is added.
    if (selectionAt >= 0)
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Selection, at + selectionAt, selectionLength);
    QInputMethodEvent event({}, attributes);
    event.setCommitString(commit);
    QApplication::sendEvent(f.txtInput, &event);
    QCOMPARE(f.txtInput->text(), text);
    QCOMPARE(f.txtInput->cursorPosition(), cursor);
    QCOMPARE(f.txtInput->selectedText(), selected);
}

void TestNumberEntry::asksInputMethodsForDigits()
{
    WindowFixture f;
    // Asked for as an input method would ask. Hints are a request and do not stop a commit of
    // letters, which is why the commit tests filter them as well.
    const auto hints = Qt::InputMethodHints(f.txtInput->inputMethodQuery(Qt::ImHints).toInt());
    QVERIFY(hints.testFlag(Qt::ImhDigitsOnly));
    QVERIFY(hints.testFlag(Qt::ImhNoPredictiveText));
}

void TestNumberEntry::undoAndRedo_data()
{
    QTest::addColumn<Qt::Key>("select");  // selects the last digit of 40

    // A digit typed over the selection, undone and redone by the context
    // menu's items.
    QTest::newRow("selected forwards") << Qt::Key_End;
    // The cursor ends at 1 here, before the 0, and at 2 in the row above; undo and redo have to
    // give the same text from either.
    QTest::newRow("selected backwards") << Qt::Key_Left;
}

void TestNumberEntry::undoAndRedo()
{
    QFETCH(Qt::Key, select);

    WindowFixture f;
    QTest::keyClicks(f.txtInput, "40");
    // Typing leaves the cursor at the end. Shift+End needs it in front of the 0 to have something
    // to select, while Shift+Left starts from the end.
    if (select == Qt::Key_End)
        QTest::keyClick(f.txtInput, Qt::Key_Left);
    QTest::keyClick(f.txtInput, select, Qt::ShiftModifier);
    QCOMPARE(f.txtInput->selectedText(), "0");
    QTest::keyClicks(f.txtInput, "5");
    QCOMPARE(f.txtInput->text(), "45");
    f.txtInput->undo();
    QCOMPARE(f.txtInput->text(), "40");
    f.txtInput->redo();
    QCOMPARE(f.txtInput->text(), "45");
    // Whatever redo leaves selected has to lie within 45; with nothing selected both checks pass.
    QVERIFY(!f.txtInput->hasSelectedText() || f.txtInput->selectionStart() >= 0);
    QVERIFY(f.txtInput->selectionEnd() <= f.txtInput->text().size());
}

void TestNumberEntry::redoPlacesTheCursorInTheText()
{
    // 6, then 000 dropped after it from the start; both undone, the first redone.
    WindowFixture f;
    QTest::keyClicks(f.txtInput, "6");
    QTest::keyClick(f.txtInput, Qt::Key_Home);
    f.txtInput->setCursorPosition(1);
    // Makes 6000 in a step of its own, so the first undo takes back the zeros and the second the
    // 6.
    f.txtInput->insert("000");
    f.txtInput->undo();
    f.txtInput->undo();
    QCOMPARE(f.txtInput->text(), "");
    f.txtInput->redo();
    QCOMPARE(f.txtInput->text(), "6");
    QCOMPARE(f.txtInput->cursorPosition(), 1);
    // Typing shows where the cursor really is: a 7 after the 6 gives 67, before it 76.
    QTest::keyClicks(f.txtInput, "7");
    QCOMPARE(f.txtInput->text(), "67");
}

void TestNumberEntry::pasting_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("text");

    QTest::newRow("number") << ""
                            << "123"
                            << "123";
    // A paste is not filtered character by character: 12ab does not leave 12 but empties the box.
    QTest::newRow("digits then letters") << ""
                                         << "12ab"
                                         << "";
    QTest::newRow("blanks around") << ""
                                   << " 12 "
                                   << "";
    QTest::newRow("negative") << ""
                              << "-5"
                              << "";
    // The tenth digit is cut off; what goes in is all digits and stays.
    QTest::newRow("cut to nine digits") << ""
                                        << "1234567890"
                                        << "123456789";
    QTest::newRow("appended digits") << "12"
                                     << "34"
                                     << "1234";
    QTest::newRow("appended letters empty it all") << "12"
                                                   << "x"
                                                   << "";
}

void TestNumberEntry::pasting()
{
    QFETCH(QString, before);
    QFETCH(QString, clipboard);
    QFETCH(QString, text);

    // paste() is the path of the context menu's Paste.
    WindowFixture f;
    QTest::keyClicks(f.txtInput, before);
    QApplication::clipboard()->setText(clipboard);
    f.txtInput->paste();
    QCOMPARE(f.txtInput->text(), text);
}

void TestNumberEntry::textFromCodeIsChecked()
{
    // Needs no window, since the check belongs to the box itself.
    NumberEntry entry;
    entry.setText("42");
    QCOMPARE(entry.text(), "42");
    // Skipping the blank would leave 42; the box is emptied instead, as by a paste.
    entry.setText("4 2");
    QCOMPARE(entry.text(), "");
}

void TestNumberEntry::accessibleEdits_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("text");

    // Assistive technology's edits go in as a paste goes in.
    QTest::newRow("digits inserted") << "12" << 1 << 1 << "3"
                                     << "132";
    // start is the first character taken and end the one after the last, so 0 to 2 removes 12 from
    // 123. Equal values, as in the row above, only insert.
    QTest::newRow("digits deleted") << "123" << 0 << 2 << ""
                                    << "3";
    // Replacing the 2 would make 1a, which is no number, so the 1 goes as well.
    QTest::newRow("letters empty it") << "12" << 1 << 2 << "a"
                                      << "";
    // Seven of the ten 8s fit beside the two zeros, which are not pushed out to make room.
    QTest::newRow("past nine, the digits there stay") << "00" << 0 << 0 << "8888888888"
                                                      << "888888800";
}

void TestNumberEntry::accessibleEdits()
{
    QFETCH(QString, before);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, replacement);
    QFETCH(QString, text);

    WindowFixture f;
    QTest::keyClicks(f.txtInput, before);
    // Qt owns the interface, so it is not deleted here. The check that follows keeps a missing
    // interface from being called through a null pointer.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(f.txtInput);
    QVERIFY(accessible && accessible->editableTextInterface());
    accessible->editableTextInterface()->replaceText(start, end, replacement);
    QCOMPARE(f.txtInput->text(), text);
}

void TestNumberEntry::accessibleSelection_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("selected");

    // In 1234; a client of the accessibility bus names any offsets it likes.
    QTest::newRow("within") << 1 << 3 << "23";
    // The end is cut back to the four characters there are.
    QTest::newRow("end past the text") << 1 << 100 << "234";
    // Offsets in the wrong order count as if swapped: 3 to 1 selects the same as 1 to 3.
    QTest::newRow("end before the start") << 3 << 1 << "23";
    // The length, -12 - INT_MAX, does not fit an int. Nothing is to be selected, although the same
    // offsets swapped and cut back would cover all of 1234.
    QTest::newRow("start far past the text") << INT_MAX << -12 << "";
}

void TestNumberEntry::accessibleSelection()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, selected);

    WindowFixture f;
    QTest::keyClicks(f.txtInput, "1234");
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(f.txtInput);
    QVERIFY(accessible && accessible->textInterface());
    // The first argument is the index of the selection; a line edit has just one.
    accessible->textInterface()->setSelection(0, start, end);
    QCOMPARE(f.txtInput->selectedText(), selected);
}

WINDOW_TEST_MAIN(TestNumberEntry)
#include "tst_number_entry.moc"
