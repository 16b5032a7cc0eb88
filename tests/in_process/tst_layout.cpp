// SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
// SPDX-License-Identifier: MIT

// The window's layout under the font in use: nothing clipped, nothing
// overlapping, the designed proportions kept. Run once at QT_SCALE_FACTOR=1
// and once at 2.
#include "window_fixture.h"
#include "window_layout.h"

#include <QStyleOptionFrame>

#include <utility>

namespace {

// One control's place in the design: the name it is found by in the widget tree and its rectangle
// in twips, counted from the window's top left corner even when a frame holds the control. At
// scale 1, 15 twips make a pixel, so txtInput at 1080 twips stands at pixel 72.
struct Designed {
    const char *objectName;
    QRect twips;
};

// Where each control stands in the window, in twips of a 9888 x 3132 client area.
const Designed designed[] = {
    {"Label1", {0, 240, 984, 192}},      {"txtInput", {1080, 240, 972, 288}},   {"cmdCompute", {2280, 240, 1332, 372}},
    {"cmdStop", {2280, 240, 1332, 372}}, {"optAction0", {4200, 0, 972, 372}},   {"optAction1", {4200, 360, 972, 372}},
    {"Label3", {5880, 0, 2892, 852}},    {"Label2", {0, 720, 492, 192}},        {"txtOutput", {0, 960, 7692, 1572}},
    {"lblStatus", {0, 2640, 492, 192}},  {"lblCurrent", {5760, 2640, 36, 192}}, {"ProgressBar1", {12, 2880, 9876, 252}},
};

// True for Label1, Label2, lblStatus and lblCurrent, which take their size from their text and
// font. The tests check where these start, but not the designed width and height. Label3 is the
// one label with a designed size to keep.
bool sizesItself(const QString &objectName)
{
    return objectName.startsWith("Label") ? objectName != "Label3" : objectName.startsWith("lbl");
}

// Where a control stands in the window, also when a frame holds it.
QRect inWindow(const QWidget *control)
{
    // Mapping the origin to window() gives coordinates that can be compared between controls with
    // different parents, which geometry() would not.
    return {control->mapTo(control->window(), QPoint(0, 0)), control->size()};
}

// The designed controls, wherever they stand in the widget tree.
QList<QWidget *> designedControls(const QWidget &window)
{
    QList<QWidget *> controls;
    for (const auto &control : designed)
        controls << window.findChild<QWidget *>(control.objectName);
    return controls;
}

QString describe(const QWidget *widget, const QSize &needed)
{
    return QString("%1 needs %2x%3 in %4x%5")
        .arg(widget->objectName())
        .arg(needed.width())
        .arg(needed.height())
        .arg(widget->width())
        .arg(widget->height());
}

}  // namespace

// Each test runs once per row of its _data function: fits checks the window as it opens under
// several fonts, placesAtAnyScale calls WindowLayout::place directly, and grows enlarges the open
// window. Qt Test calls init and cleanup around every row.
class TestLayout : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fits_data();
    void fits();
    void placesAtAnyScale_data();
    void placesAtAnyScale();
    void grows_data();
    void grows();

private:
    QFont defaultFont;
};

void TestLayout::init()
{
    defaultFont = QApplication::font();
}

// Runs after a failed row too, so a font set in fits never reaches the next row.
void TestLayout::cleanup()
{
    QApplication::setFont(defaultFont);
}

void TestLayout::fits_data()
{
    QTest::addColumn<int>("pointSize");
    // A pointSize of 0 leaves the application font as it is.
    QTest::newRow("default font") << 0;
    QTest::newRow("12 point") << 12;
    QTest::newRow("16 point") << 16;
}

void TestLayout::fits()
{
    QFETCH(int, pointSize);
    if (pointSize > 0) {
        // The font is changed before the fixture exists, so that the window is built under it.
        QFont font = QApplication::font();
        font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
    WindowFixture f;

    // The whole window keeps the designed shape, and every control its place.
    const double scale = f.window.width() / 9888.0;
    // scale is pixels per twip. A window 659 pixels wide gives 659 / 9888 = 0.0666, and 3132 twips
    // then make 208.7, so a height of 208 or 209 passes.
    QVERIFY(qAbs(f.window.height() - 3132 * scale) <= 1);
    for (const Designed &control : designed) {
        auto *widget = f.window.findChild<QWidget *>(control.objectName);
        QVERIFY(widget);
        // Within a pixel: the scale read back from the window's width is rounded.
        QList<int> actual{inWindow(widget).x(), inWindow(widget).y()};
        QList<int> expected{control.twips.x(), control.twips.y()};
        if (!sizesItself(control.objectName)) {
            actual << widget->width() << widget->height();
            expected << control.twips.width() << control.twips.height();
        }
        for (int k = 0; k < actual.size(); ++k)
            QVERIFY2(qAbs(actual[k] - expected[k] * scale) <= 1, qPrintable(QString("%1: %2 where %3 was designed")
                                                                                .arg(control.objectName)
                                                                                .arg(actual[k])
                                                                                .arg(expected[k] * scale)));
    }

    // Captions fit their controls, the Stop button's in both of its captions.
    QList<QWidget *> captioned{f.cmdCompute, f.factorOption, f.primeOption};
    const QList<QLabel *> labels = f.window.findChildren<QLabel *>();
    for (QLabel *label : labels)
        if (!label->wordWrap())
            captioned << label;
    for (QWidget *widget : std::as_const(captioned)) {
        const QSize needed = widget->sizeHint();
        QVERIFY2(needed.width() <= widget->width() && needed.height() <= widget->height(),
                 qPrintable(describe(widget, needed)));
    }
    for (const char *caption : {"&Stop", "Aborting..."}) {
        f.cmdStop->setText(caption);
        const QSize needed = f.cmdStop->sizeHint();
        QVERIFY2(needed.width() <= f.cmdStop->width() && needed.height() <= f.cmdStop->height(),
                 qPrintable(describe(f.cmdStop, needed)));
    }
    auto *title = f.window.findChild<QLabel *>("Label3");
    // A wrapping label needs more lines the narrower it is, so its height is asked for at the
    // width it really has.
    QVERIFY2(title->heightForWidth(title->width()) <= title->height(),
             qPrintable(describe(title, {title->width(), title->heightForWidth(title->width())})));

    // Nine digits fit the entry box's text area.
    QStyleOptionFrame option;
    // initFrom fills in the general part of the option but not the frame width. Without lineWidth
    // the text area would be reckoned as if the box had no frame, and the check would be too easy.
    option.initFrom(f.txtInput);
    option.lineWidth = f.txtInput->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, f.txtInput);
    const QRect textArea = f.txtInput->style()->subElementRect(QStyle::SE_LineEditContents, &option, f.txtInput);
    const int lineEditMargins = 2 * 2;
    QVERIFY(f.txtInput->fontMetrics().horizontalAdvance("999999999") + lineEditMargins <= textArea.width());

    // Labels that size themselves stop short of their neighbours at their longest.
    auto *label1 = f.window.findChild<QLabel *>("Label1");
    auto *label2 = f.window.findChild<QLabel *>("Label2");
    // right() and bottom() name the last pixel inside a rectangle, so a label may touch its
    // neighbour but not share a pixel with it.
    QVERIFY(label1->geometry().right() < f.txtInput->x());
    QVERIFY(label2->geometry().bottom() < f.txtOutput->y());
    // The longest texts are put in by hand, and adjustSize gives the labels their new size before
    // the geometry is read.
    f.lblStatus->setText("100% done");
    f.lblStatus->adjustSize();
    f.lblCurrent->setText("999999998");
    f.lblCurrent->adjustSize();
    QVERIFY(f.lblStatus->geometry().right() < f.lblCurrent->x());
    QVERIFY(f.lblCurrent->geometry().right() < f.window.width());
    QVERIFY(f.lblStatus->geometry().bottom() < f.ProgressBar1->y());
    QVERIFY(f.lblCurrent->geometry().bottom() < f.ProgressBar1->y());
}

void TestLayout::placesAtAnyScale_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("as designed") << 1.0;
    QTest::newRow("a third larger") << 4.0 / 3;
    QTest::newRow("twice") << 2.0;
}

void TestLayout::placesAtAnyScale()
{
    QFETCH(double, scale);
    FrmMain window;
    // No fixture here: the scale comes from the row, so the expected pixels are known exactly and
    // no tolerance is needed.
    WindowLayout::place(window, scale);

    // 15 twips to the pixel at scale 1. Position and size are rounded separately: cmdCompute is
    // 1332 twips wide, which is 88.8 and so 89 pixels as designed, and 118.4 and so 118 a third
    // larger.
    const auto pixels = [scale](int twips) { return qRound(twips * scale / 15); };
    QCOMPARE(window.size(), QSize(pixels(9888), pixels(3132)));
    for (const Designed &control : designed) {
        auto *widget = window.findChild<QWidget *>(control.objectName);
        QVERIFY(widget);
        // Compared from the window's corner, so a control inside a frame must not gather the
        // rounding of the frame's position as well.
        QCOMPARE(inWindow(widget).topLeft(), QPoint(pixels(control.twips.x()), pixels(control.twips.y())));
        if (!sizesItself(control.objectName))
            QCOMPARE(widget->size(), QSize(pixels(control.twips.width()), pixels(control.twips.height())));
    }
}

void TestLayout::grows_data()
{
    QTest::addColumn<double>("factor");
    QTest::newRow("smallest") << 1.0;
    QTest::newRow("1.6 times") << 1.6;
    QTest::newRow("2.5 times") << 2.5;
}

void TestLayout::grows()
{
    QFETCH(double, factor);
    WindowFixture f;
    const QSize smallest = f.window.size();
    QCOMPARE(f.window.minimumSize(), smallest);
    QCOMPARE(f.window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // Hides the table of the same name for the rest of the function: these are pixel rectangles
    // measured in the window at its smallest, not twips.
    QHash<QString, QRect> designed;
    const QList<QWidget *> controls = designedControls(f.window);
    for (QWidget *control : controls)
        designed[control->objectName()] = inWindow(control);

    f.window.resize((QSizeF(smallest) * factor).toSize());
    QCOMPARE(f.window.size(), (QSizeF(smallest) * factor).toSize());
    // From 659 x 209, a factor of 1.6 gives 1054 x 334, so wider is 395 and taller 125. At factor
    // 1 both are 0 and nothing may move.
    const int wider = f.window.width() - smallest.width();
    const int taller = f.window.height() - smallest.height();

    // The output box takes all the room; the bottom row follows the bottom
    // edge, the progress bar across the width; everything else stays.
    QHash<QString, QRect> expected = designed;
    expected["txtOutput"].adjust(0, 0, wider, taller);
    expected["lblStatus"].translate(0, taller);
    expected["lblCurrent"].translate(0, taller);
    // Top and bottom both move by taller, so the bar keeps its height while its right edge follows
    // the window.
    expected["ProgressBar1"].adjust(0, taller, wider, taller);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(inWindow(f.window.findChild<QWidget *>(it.key())) == it.value(), qPrintable(it.key()));

    // Inside the window, below the output box, and no new overlap.
    f.lblStatus->setText("100% done");
    f.lblStatus->adjustSize();
    f.lblCurrent->setText("999999998");
    f.lblCurrent->adjustSize();
    const QRect window = f.window.rect();
    QList<QWidget *> shown;
    // Hidden controls keep a rectangle but cover nothing; cmdCompute and cmdStop, for instance,
    // are designed into the same one.
    for (QWidget *control : controls)
        if (!control->isHidden())
            shown << control;
    // Pairs that already intersected at the smallest size are let through, such as optAction0,
    // which ends at twip 372, and optAction1, which starts at 360.
    for (QWidget *control : std::as_const(shown)) {
        QVERIFY2(window.contains(inWindow(control)), qPrintable(control->objectName()));
        // Captions fit (the title wraps; the entry box is checked above).
        const auto *label = qobject_cast<QLabel *>(control);
        const bool captioned = qobject_cast<QAbstractButton *>(control) || (label && !label->wordWrap());
        const QSize needed = control->sizeHint();
        if (captioned)
            QVERIFY2(needed.width() <= control->width() && needed.height() <= control->height(),
                     qPrintable(describe(control, needed)));
        // The two mode buttons overlap a little by design; nothing else may.
        for (QWidget *other : std::as_const(shown))
            QVERIFY2(control == other || !inWindow(control).intersects(inWindow(other))
                         || designed[control->objectName()].intersects(designed[other->objectName()]),
                     qPrintable(control->objectName() + " overlaps " + other->objectName()));
    }
    for (QWidget *bottomRow : {static_cast<QWidget *>(f.lblStatus), static_cast<QWidget *>(f.lblCurrent),
                               static_cast<QWidget *>(f.ProgressBar1)})
        QVERIFY(bottomRow->y() > f.txtOutput->geometry().bottom());
}

WINDOW_TEST_MAIN(TestLayout)
#include "tst_layout.moc"
