// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

// Takes the README's picture of the window, enlarged, part of the way through
// a Factor run. Usage: take_screenshot OUTPUT.png (run under X: see `make
// screenshot`).
#include "accessibility/accessible_factory.h"
#include "event_gate.h"
#include "frm_main.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int number = 735134400;  // many divisors, and a run that takes a while

}  // namespace

int main(int argc, char *argv[])
{
    EventGate::install();
    installAccessibleFactory();
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: take_screenshot OUTPUT.png\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);

    FrmMain window;
    // Enlarged, as a user with a long list would: the output box takes the room.
    window.resize(window.width() * 5 / 4, window.height() * 2);
    window.show();
    window.findChild<QLineEdit *>("txtInput")->setText(QString::number(number));
    auto *lblCurrent = window.findChild<QLabel *>("lblCurrent");
    auto *cmdStop = window.findChild<QPushButton *>("cmdStop");

    // The run processes events after every candidate, so this timer fires
    // during it: once the run is 40 % done, take the picture and stop it.
    bool saved = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (saved || lblCurrent->text().toInt() < number / 10 * 4)
            return;
        saved = window.grab().save(output, "PNG");
        cmdStop->click();
    });
    poll.start(20);
    QTimer::singleShot(200, window.findChild<QPushButton *>("cmdCompute"), &QPushButton::click);
    QObject::connect(&window, &FrmMain::runFinished, &app, &QApplication::quit);
    QApplication::exec();

    if (!saved) {
        std::fprintf(stderr, "take_screenshot: could not save %s\n", argv[1]);
        return 1;
    }
    return 0;
}
