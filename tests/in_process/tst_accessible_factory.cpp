// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

// Each control of the window reads as the program makes it, not as Qt would:
// the interface assistive technology is given is of the program's class for
// the control, which only the installed factory makes.

#include "announcer.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QSet>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <typeinfo>

#include <cxxabi.h>

namespace {

struct Control {
    const char *objectName;
    const char *interfaceClass;  // none: Qt's own is meant
};

constexpr Control controls[] = {
    {"txtInput", "NumberEntryAccessible"},
    {"cmdCompute", "CommandButtonAccessible"},
    {"cmdStop", "CommandButtonAccessible"},
    {"fraAction", "ModeGroupAccessible"},
    {"txtOutput", "OutputBoxAccessible"},
    {"lblStatus", "DisplayLabelAccessible"},
    {"lblCurrent", "DisplayLabelAccessible"},
    {"ProgressBar1", "ProgressBarAccessible"},
#ifdef TRELVANE_ANNOUNCEMENT_EVENTS
    {"announcer", nullptr},  // it makes announcement requests, and is never shown
#else
    {"announcer", "AnnouncerAccessible"},
#endif
};

// The class the interface was made as, without its namespace.
QString className(const QAccessibleInterface &iface)
{
    const char *mangled = typeid(iface).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                                &std::free);
    const QString name = QString::fromLatin1(status == 0 ? demangled.get() : mangled);
    return name.mid(name.lastIndexOf(u':') + 1);
}

}  // namespace

class TestAccessibleFactory : public QObject {
    Q_OBJECT

private slots:
    void interfaceIsTheProgramsOwn_data();
    void interfaceIsTheProgramsOwn();
    void everyControlOfTheProgramIsListed();
};

void TestAccessibleFactory::interfaceIsTheProgramsOwn_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("interfaceClass");
    for (const Control &control : controls) {
        if (control.interfaceClass)
            QTest::newRow(control.objectName) << control.objectName << control.interfaceClass;
    }
}

void TestAccessibleFactory::interfaceIsTheProgramsOwn()
{
    QFETCH(QString, control);
    QFETCH(QString, interfaceClass);
    WindowFixture f;
    auto *widget = f.window.findChild<QWidget *>(control);
    QVERIFY(widget);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(iface);
    QCOMPARE(className(*iface), interfaceClass);
}

// A control of a class of the program's own that the table leaves out would
// go unchecked.
void TestAccessibleFactory::everyControlOfTheProgramIsListed()
{
    WindowFixture f;
    QSet<QString> listed;
    for (const Control &control : controls)
        listed << control.objectName;
    int programsOwn = 0;
    const QList<QWidget *> widgets = f.window.findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        if (QString::fromLatin1(widget->metaObject()->className()).startsWith(u'Q'))
            continue;  // one of Qt's classes
        ++programsOwn;
        QVERIFY2(listed.contains(widget->objectName()),
                 qPrintable(QStringLiteral("%1 (%2) is not listed")
                                .arg(widget->objectName(), widget->metaObject()->className())));
    }
    QCOMPARE(programsOwn, int(std::size(controls)));
}

WINDOW_TEST_MAIN(TestAccessibleFactory)
#include "tst_accessible_factory.moc"
