/*
 * Checks which text the number box accepts, by each way text can reach it: typed keys, input
 * method commits, pasting and setText. The conversion from text to number is tested on its own,
 * without a window. The ways differ in how they treat a bad character: typing and commits drop it
 * and keep the digits already there, while pasting and setText empty the box. Nine digits is the
 * limit throughout.
 */
#include "number_entry.h"
#include "window_fixture.h"

#include <QClipboard>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <optional>

// Lets the optional be a column of a test table: addColumn and QFETCH carry values by their
// metatype.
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
    void compositionIsNoPartOfTheNumber();
    void asksInputMethodsForDigits();
    void pasting_data();
    void pasting();
    void textFromCodeIsChecked();
};

void TestNumberEntry::conversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint32>>("number");

    // An empty optional means the text is no number, which is different from the number 0 in the
    // next row.
    QTest::newRow("empty") << "" << std::optional<qint32>();
    QTest::newRow("zero") << "0" << std::optional<qint32>(0);
    QTest::newRow("leading zeros") << "007" << std::optional<qint32>(7);
    QTest::newRow("nine digits") << "999999999" << std::optional<qint32>(999999999);
    // This value would still fit in a qint32, whose maximum is 2147483647; it is refused for its
    // ten digits, not for overflow.
    QTest::newRow("ten digits") << "1000000000" << std::optional<qint32>();
    QTest::newRow("blank before") << " 12" << std::optional<qint32>();
    QTest::newRow("blank after") << "12 " << std::optional<qint32>();
    QTest::newRow("sign") << "-12" << std::optional<qint32>();
    QTest::newRow("plus") << "+12" << std::optional<qint32>();
    QTest::newRow("decimal point") << "1.5" << std::optional<qint32>();
    QTest::newRow("grouping") << "1,000" << std::optional<qint32>();
    QTest::newRow("letters") << "12ab" << std::optional<qint32>();
    // These are the Arabic-Indic digits one and two. Unicode counts them as digits, so a check
    // with QChar::isDigit() would let them through.
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("\u0661\u0662") << std::optional<qint32>();
}

void TestNumberEntry::conversion()
{
    QFETCH(QString, text);
    QFETCH(std::optional<qint32>, number);
    QCOMPARE(numberFromText(text), number);
}

// Each character is judged by itself, so "1a2B" leaves "12". The same kind of mixture empties the
// box when pasted, as pasting_data() shows.
void TestNumberEntry::typing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");

    QTest::newRow("digits") << "123" << "123";
    QTest::newRow("zero stays") << "0" << "0";
    QTest::newRow("leading zeros stay") << "007" << "007";
    QTest::newRow("letters discarded") << "1a2B" << "12";
    QTest::newRow("signs, point and space discarded") << "-1+2. 3," << "123";
    // The first nine digits stay and the final 0 has no effect; the box is neither emptied nor
    // shifted.
    QTest::newRow("tenth digit refused") << "1234567890" << "123456789";
}

void TestNumberEntry::typing()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);

    WindowFixture f;
    // A marker: if any typed character set off a paste, 555 would turn up in the text.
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
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the text can be compared on the next line.
    QApplication::sendEvent(f.txtInput, &paste);
    QCOMPARE(f.txtInput->text(), "12");
    QTest::keyClick(f.txtInput, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.txtInput->text(), "12");
    // The key code says nothing here, so the decision rests on the text the event carries. "3x" is
    // refused whole: its 3 does not get in, unlike the digits of a mixed input method commit.
    for (const QString &typed : {QString::fromUtf8("\u00e9"), QString::fromUtf8("\u0662"), QString("3x")}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(f.txtInput, &press);
    }
    QCOMPARE(f.txtInput->text(), "12");

    // Keys that edit rather than type keep their effect.
    QTest::keyClick(f.txtInput, Qt::Key_Left);
    // Left put the cursor between 1 and 2, so the 3 lands there and gives 132.
    QTest::keyClick(f.txtInput, Qt::Key_3);
    QCOMPARE(f.txtInput->text(), "132");
    // Delete at the start removes the 1, leaving 32; Backspace at the end then removes the 2, and
    // once more the 3. Editing may leave the box empty.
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
    // The digits are picked out of the mixture: 123 followed by 1 and 2 gives 12312.
    QTest::newRow("digits around a letter") << "1a2" << 0 << 0 << "12312";
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("\u0664") << 0 << 0 << "123";
    // An input method may replace text before the cursor with its result.
    QTest::newRow("letter replacing a digit") << QString::fromUtf8("\u00b3") << -1 << 1 << "123";
    // Start -1 with length 1 covers the 3 before the cursor, so 123 becomes 124. In the row above,
    // the refused character must not delete the 3 either, or a rejected commit would lose a digit.
    QTest::newRow("digit replacing a digit") << "4" << -1 << 1 << "124";
    // Three digits are there already, so six more fit: 456789 goes in and the 0 is dropped.
    QTest::newRow("past nine digits") << "4567890" << 0 << 0 << "123456789";
}

void TestNumberEntry::inputMethodCommit()
{
    QFETCH(QString, commit);
    QFETCH(int, replacementStart);
    QFETCH(int, replacementLength);
    QFETCH(QString, text);

    WindowFixture f;
    // Typing leaves the cursor at the end, which is the position the replacement start is counted
    // from.
    QTest::keyClicks(f.txtInput, "123");
    QInputMethodEvent event;
    event.setCommitString(commit, replacementStart, replacementLength);
    QApplication::sendEvent(f.txtInput, &event);
    QCOMPARE(f.txtInput->text(), text);
}

void TestNumberEntry::compositionIsNoPartOfTheNumber()
{
    // A dead key shows its accent until the next key completes it.
    WindowFixture f;
    QTest::keyClicks(f.txtInput, "123");
    // The first argument is the text still being composed, not a commit. It must show neither in
    // text() nor in the surrounding text that input methods ask for.
    QInputMethodEvent composing(QStringLiteral("^"), {});
    QApplication::sendEvent(f.txtInput, &composing);
    QCOMPARE(f.txtInput->text(), "123");
    QCOMPARE(f.txtInput->inputMethodQuery(Qt::ImSurroundingText).toString(), "123");
    QInputMethodEvent composed;
    composed.setCommitString(QString::fromUtf8("\u00b9"));
    QApplication::sendEvent(f.txtInput, &composed);
    QCOMPARE(f.txtInput->text(), "123");
    // Shows that the refused commit ended the composition and left the box ready for ordinary
    // typing.
    QTest::keyClicks(f.txtInput, "4");
    QCOMPARE(f.txtInput->text(), "1234");
}

void TestNumberEntry::asksInputMethodsForDigits()
{
    WindowFixture f;
    // The query hands the flags over as a plain integer in a QVariant, so they are converted back
    // before single hints are tested.
    const auto hints = Qt::InputMethodHints(f.txtInput->inputMethodQuery(Qt::ImHints).toInt());
    QVERIFY(hints.testFlag(Qt::ImhDigitsOnly));
    QVERIFY(hints.testFlag(Qt::ImhNoPredictiveText));
}

void TestNumberEntry::pasting_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("text");

    QTest::newRow("number") << "" << "123" << "123";
    QTest::newRow("digits then letters") << "" << "12ab" << "";
    QTest::newRow("blanks around") << "" << " 12 " << "";
    QTest::newRow("negative") << "" << "-5" << "";
    QTest::newRow("cut to nine digits") << "" << "1234567890" << "123456789";
    QTest::newRow("appended digits") << "12" << "34" << "1234";
    // The check covers the whole resulting text, 12x, and not just the pasted part, so the digits
    // typed earlier go as well.
    QTest::newRow("appended letters empty it all") << "12" << "x" << "";
}

void TestNumberEntry::pasting()
{
    QFETCH(QString, before);
    QFETCH(QString, clipboard);
    QFETCH(QString, text);

    // paste() is the path of the context menu's Paste.
    WindowFixture f;
    // Leaves the cursor behind the typed digits, so the paste is appended: 12 and 34 give 1234. An
    // empty string presses no key.
    QTest::keyClicks(f.txtInput, before);
    QApplication::clipboard()->setText(clipboard);
    f.txtInput->paste();
    QCOMPARE(f.txtInput->text(), text);
}

// Needs no window, since setText works on a box that was never shown. The refused "4 2" leaves
// neither 42 from its digits nor the earlier text.
void TestNumberEntry::textFromCodeIsChecked()
{
    NumberEntry entry;
    entry.setText("42");
    QCOMPARE(entry.text(), "42");
    entry.setText("4 2");
    QCOMPARE(entry.text(), "");
}

WINDOW_TEST_MAIN(TestNumberEntry)
#include "tst_number_entry.moc"
