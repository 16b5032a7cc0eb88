// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

#include "accessibility/accessible_factory.h"
#include "event_gate.h"
#include "frm_main.h"
#include "progress_bar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// The main window, shown, with its controls found by name.
struct WindowFixture {
    // Members are initialised in the order they are declared, so the window must stay first: each
    // lookup below searches its children, which exist only once it is constructed.
    FrmMain window;
    // findChild matches both the object name and the type, and gives null when no child fits, so
    // renaming a control or changing its class means changing its line here. The window owns the
    // controls; these pointers are borrowed and end with the fixture.
    QLineEdit *txtInput = window.findChild<QLineEdit *>("txtInput");
    QPushButton *cmdCompute = window.findChild<QPushButton *>("cmdCompute");
    QPushButton *cmdStop = window.findChild<QPushButton *>("cmdStop");
    QRadioButton *factorOption = window.findChild<QRadioButton *>("optAction0");
    QRadioButton *primeOption = window.findChild<QRadioButton *>("optAction1");
    QPlainTextEdit *txtOutput = window.findChild<QPlainTextEdit *>("txtOutput");
    QLabel *lblStatus = window.findChild<QLabel *>("lblStatus");
    QLabel *lblCurrent = window.findChild<QLabel *>("lblCurrent");
    ProgressBar *ProgressBar1 = window.findChild<ProgressBar *>("ProgressBar1");

    // The order matters: the window is shown, then exposed, then activated, and the constructor
    // waits for each result because the window system may answer later.
    // QApplication::focusWidget() gives null while no window of the program is active, so a test
    // that follows the focus, or sends keys to wherever it is, depends on the last wait.
    WindowFixture()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

// QTEST_MAIN for the window's tests: the program's event gate goes in
// before the application is made, and its accessible factory before any
// widget, as main() does it.
#define WINDOW_TEST_MAIN(TestObject)                                                                                   \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        EventGate::install();                                                                                          \
        installAccessibleFactory();                                                                                    \
        QApplication app(argc, argv);                                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
