/*
 * Checks what assistive technology is told about the main window: the name and role of its
 * controls, the order in which Tab visits them, and the progress value while a run is going on.
 * Each test function, and each row of the table, builds its own WindowFixture, so nothing carries
 * over from one to the next. The progress test reads the bar from timers that fire inside the run,
 * since the click that starts the run does not return until it is over.
 */
#include "window_fixture.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QTimer>

namespace {

// The first query for a widget makes its interface through the installed factories, and later ones
// return the same object. Qt owns it, so callers must not delete it; null means there is none.
QAccessibleInterface *accessible(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

}  // namespace

Q_DECLARE_METATYPE(QAccessible::Role)

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void namesAndRoles_data();
    void namesAndRoles();
    void tabOrder();
    void progressDuringRun();
};

void TestAccessibility::namesAndRoles_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");

    QTest::newRow("entry box") << "txtInput" << "Enter number:" << QAccessible::EditableText;
    QTest::newRow("compute") << "cmdCompute" << "Factor" << QAccessible::Button;
    // Shares its name with the compute button above; only the role tells the two apart for a
    // listener.
    QTest::newRow("factor mode") << "optAction0" << "Factor" << QAccessible::RadioButton;
    QTest::newRow("prime mode") << "optAction1" << "Prime" << QAccessible::RadioButton;
    QTest::newRow("output box") << "txtOutput" << "Output:" << QAccessible::EditableText;
    QTest::newRow("status") << "lblStatus" << "Ready" << QAccessible::StaticText;
    QTest::newRow("progress bar") << "ProgressBar1" << "Progress" << QAccessible::ProgressBar;
}

// The window is fresh for each row, so the expected names are those of the idle state, such as
// "Ready" for the status.
void TestAccessibility::namesAndRoles()
{
    QFETCH(QString, objectName);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);

    WindowFixture f;
    auto *widget = f.window.findChild<QWidget *>(objectName);
    QVERIFY(widget);
    QAccessibleInterface *iface = accessible(widget);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->role(), role);
}

void TestAccessibility::tabOrder()
{
    // The mode buttons take one stop: Tab reaches the selected one.
    WindowFixture f;
    QStringList visited;
    // The name is noted before Tab is pressed, so the first entry is where the focus starts. Four
    // controls take a stop; the fifth round shows that Tab wraps back to the entry box.
    for (int k = 0; k < 5; ++k) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, (QStringList{"txtInput", "cmdCompute", "optAction0", "txtOutput", "txtInput"}));
}

void TestAccessibility::progressDuringRun()
{
    // Factor on 12: candidate 1's events wait out a frame, so the frame in
    // candidate 2's events shows its 33.3 %, which the bar still reports in
    // candidate 3's events.
    WindowFixture f;
    QTest::keyClicks(f.txtInput, "12");
    // If the innermost timer never fires, both stay -1 and their quotient is 1, which fails the
    // comparison with 0.333 below.
    double value = -1, maximum = -1;
    QString stopName;
    // Queued before the click, so it waits until the run first processes events. Capturing the
    // locals by reference works because the timers fire while this function is still inside
    // mouseClick.
    QTimer::singleShot(0, [&] {
        stopName = accessible(f.cmdStop)->text(QAccessible::Name);
        QTest::qSleep(40);
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [&] {
                QAccessibleInterface *bar = accessible(f.ProgressBar1);
                value = bar->valueInterface()->currentValue().toDouble();
                maximum = bar->valueInterface()->maximumValue().toDouble();
            });
        });
    });
    QTest::mouseClick(f.cmdCompute, Qt::LeftButton);

    QCOMPARE(stopName, "Stop");
    // Screen readers speak the value as a share of the maximum.
    QCOMPARE(value / maximum, 0.333);
}

WINDOW_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
