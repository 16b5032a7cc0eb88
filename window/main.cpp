// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "accessibility/accessible_factory.h"
#include "event_gate.h"
#include "frm_main.h"

#include <QApplication>

// Builds the application object, names it, shows the main window and returns the event loop's exit
// code. The window is declared after the application, so it is destroyed first.
int main(int argc, char *argv[])
{
    EventGate::install();
    installAccessibleFactory();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Factor Trelvane"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.trelvane.FactorTrelvane"));
    FrmMain window;
    window.show();
    return QApplication::exec();
}
