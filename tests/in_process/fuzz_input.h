// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

// What the fuzz targets share: the reader of an input's bytes, and the
// message handler that keeps Qt's warnings out of the fuzzer's output.

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdio>

// An input read a byte at a time; past its end every byte is 0.
class FuzzInput {
public:
    FuzzInput(const uint8_t *data, size_t size)
        : next(data)
        , end(data + size)
    {
    }

    bool atEnd() const { return next == end; }
    uint8_t byte() { return next < end ? *next++ : 0; }
    int choice(int count) { return byte() % count; }

private:
    const uint8_t *next;
    const uint8_t *end;
};

// Qt warns of the invalid requests that a fuzzer makes on purpose; only
// what is critical or fatal is printed.
inline void quietFuzzMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}
