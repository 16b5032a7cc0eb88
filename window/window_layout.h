// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QRect>
#include <QSize>
#include <QStringList>

#include <array>

class QWidget;

// The window as designed: every control's box in twips (1/1440 inch; 15
// twips make a pixel at 96 DPI), drawn for a small dialog font. The window is
// drawn scaled as a whole, so it keeps its proportions whatever the font.
// That is also its smallest size; as it grows beyond it, the output box takes
// the room and the row below it follows the bottom edge.
namespace WindowLayout {

// The edges of a control that keep their distance from the window's edge
// facing them as the window grows: Right from the window's right edge, Top
// and Bottom from its bottom edge. The others stay where they were designed.
enum Edges : unsigned { None = 0, Right = 1, Top = 2, Bottom = 4 };

struct Box {
    const char *objectName;
    QRect twips;
    bool sizesItself;  // a label sized to its text: only its place is designed
    unsigned follows;  // Edges
};

inline constexpr QSize clientArea{9888, 3132};
inline constexpr std::array<Box, 13> design{{
    {"Label1", {0, 240, 984, 192}, true, None},
    {"txtInput", {1080, 240, 972, 288}, false, None},
    {"cmdCompute", {2280, 240, 1332, 372}, false, None},
    {"cmdStop", {2280, 240, 1332, 372}, false, None},
    // The frame that holds the mode buttons; it draws nothing.
    {"fraAction", {4200, 0, 972, 732}, false, None},
    {"optAction0", {4200, 0, 972, 372}, false, None},
    {"optAction1", {4200, 360, 972, 372}, false, None},
    {"Label3", {5880, 0, 2892, 852}, false, None},
    {"Label2", {0, 720, 492, 192}, true, None},
    {"txtOutput", {0, 960, 7692, 1572}, false, Right | Bottom},
    {"lblStatus", {0, 2640, 492, 192}, true, Top | Bottom},
    {"lblCurrent", {5760, 2640, 36, 192}, true, Top | Bottom},
    {"ProgressBar1", {12, 2880, 9876, 252}, false, Right | Top | Bottom},
}};

// How much larger than designed the window must be drawn for every
// control's text to fit in the fonts in use: its labels at their longest,
// nine digits in the entry box, and each of `buttonCaptions` on the button
// place that Compute and Stop share. At least 1.
double fittingScale(const QWidget &window, const QStringList &buttonCaptions);

// Makes the design at `scale` the window's smallest size, sizes the window
// to it and places its controls.
void place(QWidget &window, double scale);

// Places the controls, found by object name, for the window's size: as
// designed at `scale`, with the edges they follow moved by as much as the
// window is larger than that. A frame is placed before what it holds.
void fit(QWidget &window, double scale);

}  // namespace WindowLayout
