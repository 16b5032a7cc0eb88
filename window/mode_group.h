// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

// The frame that holds the mode buttons. It draws nothing; assistive
// technology reads it as their group, by its accessible name.
class ModeGroup : public QWidget {
    Q_OBJECT

public:
    explicit ModeGroup(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }
};
