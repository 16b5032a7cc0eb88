// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

// The window probe (window_probe.cpp) in a process of its own on a given
// platform, with its stdout read line by line and its stdin for commands.
// Tests that act in the middle of a run give it --keep-runs-going.
class ProbeProcess {
public:
    QProcess process;

    explicit ProbeProcess(const QString &platform, const QStringList &arguments = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", platform);
        // A desktop session's locale is UTF-8. Without one (a bare CI
        // environment) Qt warns on stderr, which the tests expect to hold
        // only what the program itself says.
        environment.insert("LC_ALL", "C.UTF-8");
        if (platform == "xcb") {
            // Made private to its owner, as the runtime directory must be.
            environment.insert("XDG_RUNTIME_DIR", runtimeDir.path());
        } else {
            // Qt's Wayland input method needs a seat, which a headless
            // compositor does not have: keys would crash it.
            environment.insert("QT_IM_MODULE", "compose");
        }
        process.setProcessEnvironment(environment);
        process.start(WINDOW_PROBE, arguments);
    }

    ~ProbeProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    // Waits for a line of the probe's stdout that starts with `prefix`. The
    // default only ends a test whose probe hangs, however busy the machine.
    QString waitForLine(const QString &prefix, int milliseconds = 30000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds) {
            while (process.canReadLine()) {
                QString line = QString::fromLocal8Bit(process.readLine()).chopped(1);
                if (line.startsWith(prefix))
                    return line;
            }
            if (process.state() == QProcess::NotRunning)
                break;
            process.waitForReadyRead(10);
        }
        return {};
    }

    // One of the commands window_probe.cpp lists.
    void send(const QString &command)
    {
        process.write((command + "\n").toUtf8());
        process.waitForBytesWritten();
    }

private:
    QTemporaryDir runtimeDir;
};
