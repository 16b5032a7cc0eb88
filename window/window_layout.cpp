// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

#include "window_layout.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

using WindowLayout::Box;

// The name must be one in the design, since the search result is used without a test for a miss.
// The reference points into the constant table, so it stays valid.
const QRect &boxOf(const char *objectName)
{
    return std::find_if(WindowLayout::design.begin(), WindowLayout::design.end(),
                        [objectName](const Box &box) { return qstrcmp(box.objectName, objectName) == 0; })
        ->twips;
}

// At scale 1, 972 twips are 64.8 pixels and round to 65.
int toPixels(int twips, double scale)
{
    return qRound(twips * scale / 15.0);
}

QRect toPixels(const QRect &twips, double scale)
{
    return {toPixels(twips.x(), scale), toPixels(twips.y(), scale), toPixels(twips.width(), scale),
            toPixels(twips.height(), scale)};
}

// The smallest scale at which `needed` pixels fit into `available` twips.
double scaleToFit(QSize needed, int availableWidth, int availableHeight)
{
    // The tighter direction decides: 80 pixels in 972 twips need 80 * 15 / 972, about 1.23.
    return std::max(needed.width() * 15.0 / availableWidth, needed.height() * 15.0 / availableHeight);
}

}  // namespace

// Starts at 1 and lets each check only raise the scale. The controls must already exist with their
// fonts set, as they are looked up by name and measured.
double WindowLayout::fittingScale(const QWidget &window, const QStringList &buttonCaptions)
{
    double scale = 1;
    const auto child = [&window](const char *objectName) { return window.findChild<QWidget *>(objectName); };

    // Labels that size themselves to their text, against the room up to their neighbours.
    const auto fitLabel = [&](const char *objectName, const QString &longestText, int width, int height) {
        // A throwaway label measures the longest text without touching the one in the window.
        QLabel probe(longestText);
        probe.setFont(child(objectName)->font());
        scale = std::max(scale, scaleToFit(probe.sizeHint(), width, height));
    };
    const QRect label1 = boxOf("Label1"), input = boxOf("txtInput"), label2 = boxOf("Label2"),
                output = boxOf("txtOutput"), status = boxOf("lblStatus"), position = boxOf("lblCurrent"),
                progress = boxOf("ProgressBar1"), button = boxOf("cmdCompute"), option = boxOf("optAction0"),
                title = boxOf("Label3");
    // Label1 may fill the 1080 twips up to the entry box, not just its designed 984.
    fitLabel("Label1", window.findChild<QLabel *>("Label1")->text(), input.x() - label1.x(), label1.height());
    fitLabel("Label2", window.findChild<QLabel *>("Label2")->text(), clientArea.width(), output.y() - label2.y());
    // The longest texts a run shows.
    fitLabel("lblStatus", QStringLiteral("100% done"), position.x() - status.x(), progress.y() - status.y());
    fitLabel("lblCurrent", QStringLiteral("999999998"), clientArea.width() - position.x(), progress.y() - position.y());

    // Nine digits in the entry box: its size hint is for 17 'x' plus the frame.
    const QWidget *entry = child("txtInput");
    const QFontMetrics inputMetrics(entry->font());
    const QSize inputHint = entry->sizeHint();
    // What is left of the hint without the 17 letters is the frame. With a hint of 150 and an 'x'
    // of 7 pixels it is 31; nine digits of 8 pixels then need 103.
    const int frame = inputHint.width() - 17 * inputMetrics.horizontalAdvance(QLatin1Char('x'));
    const QSize inputNeeds(frame + inputMetrics.horizontalAdvance(QStringLiteral("000000000")), inputHint.height());
    scale = std::max(scale, scaleToFit(inputNeeds, input.width(), input.height()));

    for (const QString &caption : buttonCaptions) {
        QPushButton probe(caption);
        probe.setFont(child("cmdCompute")->font());
        scale = std::max(scale, scaleToFit(probe.sizeHint(), button.width(), button.height()));
    }
    // Both options are designed at the same size, so the first one's box serves for the two.
    for (const char *name : {"optAction0", "optAction1"})
        scale = std::max(scale, scaleToFit(child(name)->sizeHint(), option.width(), option.height()));

    // The title wraps; grow until its lines fit the box's height.
    const QWidget *titleLabel = child("Label3");
    // The font stays the same while the box grows both ways, so the loop ends. It comes last, to
    // start from the scale the other texts need.
    while (titleLabel->heightForWidth(toPixels(title.width(), scale)) > toPixels(title.height(), scale))
        scale *= 1.02;
    return scale;
}

void WindowLayout::place(QWidget &window, double scale)
{
    const QSize designed(toPixels(clientArea.width(), scale), toPixels(clientArea.height(), scale));
    window.setMinimumSize(designed);
    window.resize(designed);
    // Called directly, so the controls are placed even if the resize changes nothing.
    fit(window, scale);
}

// Works from the design each time, not from the current places, so rounding does not build up over
// repeated resizes.
void WindowLayout::fit(QWidget &window, double scale)
{
    // At scale 1 the design is 659 pixels wide, so a window of 759 gives 100 to share out; a
    // smaller window gives 0.
    const int wider = std::max(0, window.width() - toPixels(clientArea.width(), scale));
    const int taller = std::max(0, window.height() - toPixels(clientArea.height(), scale));
    for (const Box &box : design) {
        QRect pixels = toPixels(box.twips, scale);
        if (box.follows & Right)
            pixels.setRight(pixels.right() + wider);
        // Moving the top alone would change the height. Together with Bottom the box shifts whole,
        // while Bottom alone, as for the output box, stretches it.
        if (box.follows & Top)
            pixels.setTop(pixels.top() + taller);
        if (box.follows & Bottom)
            pixels.setBottom(pixels.bottom() + taller);
        auto *control = window.findChild<QWidget *>(box.objectName);
        // Inside a frame, places are the frame's own.
        if (control->parentWidget() != &window)
            pixels.translate(-control->parentWidget()->pos());
        // Such a label takes only its top left corner from the design; its size comes from its
        // current text.
        if (box.sizesItself) {
            control->move(pixels.topLeft());
            control->adjustSize();
        } else {
            control->setGeometry(pixels);
        }
    }
}
