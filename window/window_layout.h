#pragma once

#include <QRect>
#include <QSize>
#include <QStringList>

#include <array>

class QWidget;

// The window as designed: every control's box in twips (1/1440 inch; 15
// twips make a pixel at 96 DPI), drawn for a small dialog font. The window is
// drawn scaled as a whole, so it keeps its proportions whatever the font.
namespace WindowLayout {

struct Box {
    const char *objectName;
    QRect twips;
    bool sizesItself;  // a label sized to its text: only its place is designed
};

inline constexpr QSize clientArea{9888, 3132};
inline constexpr std::array<Box, 12> design{{
    {"Label1", {0, 240, 984, 192}, true},
    {"txtInput", {1080, 240, 972, 288}, false},
    {"cmdCompute", {2280, 240, 1332, 372}, false},
    {"cmdStop", {2280, 240, 1332, 372}, false},
    {"optAction0", {4200, 0, 972, 372}, false},
    {"optAction1", {4200, 360, 972, 372}, false},
    {"Label3", {5880, 0, 2892, 852}, false},
    {"Label2", {0, 720, 492, 192}, true},
    {"txtOutput", {0, 960, 7692, 1572}, false},
    {"lblStatus", {0, 2640, 492, 192}, true},
    {"lblCurrent", {5760, 2640, 36, 192}, true},
    {"ProgressBar1", {12, 2880, 9876, 252}, false},
}};

// How much larger than designed the window must be drawn for every
// control's text to fit in the fonts in use: its labels at their longest,
// nine digits in the entry box, and each of `buttonCaptions` on the button
// place that Compute and Stop share. At least 1.
double fittingScale(const QWidget &window, const QStringList &buttonCaptions);

// Sizes the window to the design at `scale` and places its controls, found
// by object name.
void place(QWidget &window, double scale);

}  // namespace WindowLayout
