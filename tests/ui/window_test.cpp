// The window as designed: places, stacking, first frame, panels and tiles.
#include <QLabel>
#include <QPushButton>
#include <QFontInfo>

#include <QFontMetricsF>
#include <QImage>

#include "builtin_pictures.h"
#include "credit_label.h"
#include "window_fixture.h"

namespace parvona::ui {
namespace {

// Checks a shown 800 x 600 window against its design, from the widget tree, geometry and fonts to
// the pixels of a grabbed frame, which are compared with the built-in pictures. Each test gets a
// window of its own from the fixture, which has not run load, so a test that needs the loaded
// state calls load itself. State is changed through runtime(), and input arrives as mouse events
// at the native window, so Qt's own hit testing decides which control is meant. Tests that count
// clicks end the dispatcher first and then read the signals from a ClickRecorder.
struct Place {
    QString name;
    QString parent;
    QRect rect;
};

std::vector<Place> designPlaces() {
    std::vector<Place> places{
        {"Picture2", "Form1", {224, 224, 280, 150}}, {"Command2", "Picture2", {72, 80, 133, 33}},
        {"Picture3", "Form1", {224, 224, 280, 150}}, {"Command3", "Picture3", {72, 80, 133, 33}},
        {"Label4", "Form1", {592, 48, 177, 25}},     {"Label3", "Form1", {592, 32, 161, 17}},
        {"Label2", "Form1", {592, 16, 177, 17}},     {"Label1", "Form1", {352, 32, 73, 33}},
    };
    // Tiles fill rows of six, 90 px wide with a 14 px gap, hence the step of 104. Tile 7 is column
    // 1 of row 1 and starts at (168, 200).
    for (int i = 0; i < Form1Window::kTiles; ++i)
        places.push_back(
            {QStringLiteral("Image1(%1)").arg(i), "Form1", {64 + 104 * (i % 6), 96 + 104 * (i / 6), 90, 90}});
    return places;
}

TEST_F(WindowTest, EveryControlLiesWhereTheDesignPlacesIt) {
    EXPECT_EQ(window->objectName(), "Form1");
    for (const Place& place : designPlaces()) {
        SCOPED_TRACE(place.name.toStdString());
        // The search covers all descendants, so it finds the buttons inside the panels too. Only
        // the parent check below tells a button in its panel from one placed directly on the
        // window, and the geometry is relative to that parent.
        auto* w = window->findChild<QWidget*>(place.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), place.parent);
        EXPECT_EQ(w->geometry(), place.rect);
    }
}

TEST_F(WindowTest, ControlsAreStackedInDesignOrder) {
    // Later siblings lie above earlier ones.
    QStringList order;
    // Timers are no widgets and have no place in the stacking, but they share the list of
    // children, so their position in the design order is checked along with the rest. Other helper
    // objects are skipped.
    for (QObject* child : window->children())
        if (child->isWidgetType() || qobject_cast<QTimer*>(child)) order << child->objectName();
    QStringList expected{"Picture2", "Picture3", "mal", "oras_m", "Label4", "Label3", "Label2"};
    for (int i = 0; i < 12; ++i) expected << QStringLiteral("Image1(%1)").arg(i);
    // Label1 comes between tiles 11 and 12, above the first two rows of tiles and below the last
    // two.
    expected << "Label1";
    for (int i = 12; i < 24; ++i) expected << QStringLiteral("Image1(%1)").arg(i);
    EXPECT_EQ(order, expected);
}

TEST_F(WindowTest, WindowHasTitleIconAndNoMaximiseButton) {
    EXPECT_EQ(window->windowTitle(), "Parvona");
    EXPECT_FALSE(window->windowIcon().isNull());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // The fixture has resized its own window, so the initial size can only be read from a new one.
    Form1Window fresh;
    EXPECT_EQ(fresh.size(), Form1Window::kRestoredClientSize);
}

TEST_F(WindowTest, TimersAreOffUntilLoadSwitchesTheClockOn) {
    for (Timer t : {Timer::mal, Timer::oras_m}) {
        EXPECT_EQ(window->timer(t)->interval(), 1000);
        EXPECT_EQ(window->timer(t)->timerType(), Qt::PreciseTimer);
        EXPECT_FALSE(window->timer(t)->isActive());
    }
    // The fixture's window has not been loaded, so the checks above see the timers as constructed.
    // Load starts oras_m alone; mal must stay off.
    ASSERT_TRUE(window->load());
    EXPECT_TRUE(window->timer(Timer::oras_m)->isActive());
    EXPECT_FALSE(window->timer(Timer::mal)->isActive());
}

struct LabelLook {
    const char* name;
    QString family;  // as fontconfig resolves the design's font
    // Compared with QFont::pixelSize, which is -1 for a font set in points, so the labels must set
    // their size in pixels.
    int pixelSize;
    bool bold;
    QColor text;
    bool opaque;
    Qt::Alignment alignment;
};

TEST_F(WindowTest, LabelsCarryTheDesignFontsAndColours) {
    // The credit labels keep to the left in a right-to-left language too.
    const LabelLook looks[] = {
        {"Label1", "Liberation Sans", 27, false, QColor(255, 0, 0), false, Qt::AlignHCenter | Qt::AlignTop},
        {"Label2", "DejaVu Sans", 11, true, QColor(224, 224, 224), true,
         Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop},
        {"Label3", "DejaVu Sans", 11, true, QColor(0, 128, 0), true,
         Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop},
        {"Label4", "DejaVu Sans", 11, true, QColor(62, 87, 189), true,
         Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop},
    };
    for (const LabelLook& look : looks) {
        SCOPED_TRACE(look.name);
        auto* label = window->findChild<QLabel*>(look.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(QFontInfo(label->font()).family(), look.family);
        EXPECT_EQ(label->font().pixelSize(), look.pixelSize);
        EXPECT_EQ(label->font().bold(), look.bold);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), look.text);
        EXPECT_EQ(label->palette().color(QPalette::Window), QColor(Qt::black));
        EXPECT_EQ(label->autoFillBackground(), look.opaque);
        EXPECT_EQ(label->alignment(), look.alignment);
        EXPECT_TRUE(label->wordWrap());
    }
    EXPECT_EQ(window->label1()->text(), "80");
    EXPECT_EQ(window->runtime().caption(), "80");
}

// Accepts strong red only: (255, 0, 0) passes, while an edge pixel blended halfway into black,
// about (128, 0, 0), does not.
bool isRed(QRgb c) { return qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90; }

TEST_F(WindowTest, FirstFrameShowsTwentyFourTileBacksTheClockAndNoPanel) {
    ASSERT_TRUE(window->load());
    const QImage shot = frame();
    // QImage equality also looks at the format, so both sides are brought to the RGB32 that
    // frame() returns.
    const QImage back = builtinPicture(Builtin::TileBack).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage background = builtinPicture(Builtin::Background).toImage().convertToFormat(QImage::Format_RGB32);
    for (int i = 0; i < Form1Window::kTiles; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shot.copy(QRect(64 + 104 * (i % 6), 96 + 104 * (i / 6), 90, 90)), back);
    }

    // The clock's red digits lie inside its box; the background shows around them.
    const QRect clock(352, 32, 73, 33);
    // The scan stops above y 96, where the tiles start, and left of the credit labels at x 592.
    // Pixels that are already red in the background picture are not counted, so what remains was
    // painted by the window's controls.
    int red = 0;
    int redOutside = 0;
    for (int y = 0; y < 96; ++y) {
        for (int x = 300; x < 480; ++x) {
            const bool inside = clock.contains(x, y);
            if (isRed(shot.pixel(x, y)) && !isRed(background.pixel(x, y))) (inside ? red : redOutside)++;
        }
    }
    EXPECT_GT(red, 60);
    EXPECT_EQ(redOutside, 0);
    // QRect::bottomRight is the last pixel inside, here (424, 64). Background colour at both
    // corners shows that the label's box is not filled.
    EXPECT_EQ(shot.pixel(clock.topLeft()), background.pixel(clock.topLeft()));
    EXPECT_EQ(shot.pixel(clock.bottomRight()), background.pixel(clock.bottomRight()));

    // No panel: the gaps between tiles under the panel show the background.
    for (QPoint p : {QPoint(230, 300), QPoint(265, 230), QPoint(470, 370), QPoint(500, 299)}) {
        // The points lie inside the panel's area, x 224 to 503 and y 224 to 373, but on no tile:
        // (230, 300) is in the row gap y 290 to 303, (265, 230) in the column gap x 258 to 271.
        SCOPED_TRACE(p.x());
        EXPECT_EQ(shot.pixel(p), background.pixel(p));
    }
    // A widget with a hidden parent is never visible, so the button checks also hold when only the
    // panel is hidden.
    for (Control c : {Control::Picture2, Control::Command2, Control::Picture3, Control::Command3})
        EXPECT_FALSE(window->control(c)->isVisible());

    // The credit labels are black boxes behind their text.
    EXPECT_EQ(shot.pixel(768, 18), qRgb(0, 0, 0));
    // Both points are on a label's right edge: 592 + 177 - 1 = 768 for Label2 and 592 + 161 - 1 =
    // 752 for Label3.
    EXPECT_EQ(shot.pixel(752, 46), qRgb(0, 0, 0));
}

TEST_F(WindowTest, BackgroundIsNeitherStretchedNorRepeated) {
    // Leaves a strip of 200 px on the right and 100 px below that the 800 x 600 picture does not
    // reach. Those strips must show the palette's button colour, not a second copy of the picture.
    window->resize(1000, 700);
    const QImage shot = frame();
    const QImage background = builtinPicture(Builtin::Background).toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb face = window->palette().color(QPalette::Button).rgb();
    EXPECT_EQ(shot.pixel(5, 5), background.pixel(5, 5));
    EXPECT_EQ(shot.pixel(799, 599), background.pixel(799, 599));
    EXPECT_EQ(shot.pixel(800, 10), face);
    EXPECT_EQ(shot.pixel(10, 600), face);
    EXPECT_EQ(shot.pixel(999, 699), face);
}

struct Probe {
    QPoint point;
    int tile;  // -1: nothing
};

TEST_F(WindowTest, VisiblePanelTakesClicksOverTilesButNotBesideIt) {
    window->dispatcher().end(0);  // the routing alone is under test
    ClickRecorder recorder(*window);
    window->runtime().setVisible(Control::Picture2, true);
    // The panel starts at (224, 224) while tile 7 covers x 168 to 257 and y 200 to 289. Its upper
    // rows and left strip must still answer, and only the overlap belongs to the panel.
    const Probe probes[] = {
        {{240, 250}, -1},  // tile 7, its strip under the panel
        {{240, 210}, 7},   // tile 7, the rows above the panel
        {{200, 250}, 7},   // tile 7, left of the panel
        {{300, 250}, -1},  // tile 8, its lower rows
        {{300, 330}, -1},  // tile 14, upper rows
        {{300, 385}, 14},  // tile 14, below the panel
        {{520, 330}, 16},  // tile 16, right of the panel
        {{490, 330}, -1},  // tile 16, covered strip
        {{265, 300}, -1},  // the panel between tiles
        {{120, 330}, 12},  // a tile nowhere near the panel
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(testing::Message() << probe.point.x() << "," << probe.point.y());
        recorder.clicks.clear();
        clickAt(probe.point);
        if (probe.tile < 0) EXPECT_TRUE(recorder.clicks.empty());
        else EXPECT_EQ(recorder.clicks, std::vector<int>{probe.tile});
    }
}

TEST_F(WindowTest, ButtonShowsOnlyOnceItsPanelAndItselfAreVisible) {
    const std::pair<Control, Control> pairs[] = {{Control::Picture2, Control::Command2},
                                                 {Control::Picture3, Control::Command3}};
    for (auto [panel, button] : pairs) {
        QWidget* b = window->control(button);
        // The button is switched on while its panel is still hidden. Qt reports it as visible only
        // once the parent is shown too.
        window->runtime().setVisible(button, true);
        EXPECT_FALSE(b->isVisible());
        window->runtime().setVisible(panel, true);
        EXPECT_TRUE(window->control(panel)->isVisible());
        EXPECT_TRUE(b->isVisible());
    }
    // In the fixture's window both buttons are switched on by now, so a new window is needed to
    // show that a panel alone does not bring up its button. A child that was not hidden explicitly
    // would appear with its parent.
    Form1Window other;
    other.resize(800, 600);
    other.show();
    other.runtime().setVisible(Control::Picture3, true);
    EXPECT_TRUE(other.control(Control::Picture3)->isVisible());
    EXPECT_FALSE(other.control(Control::Command3)->isVisible());
}

TEST_F(WindowTest, ButtonShowsOnlyTheOkPicture) {
    window->runtime().setVisible(Control::Picture2, true);
    window->runtime().setVisible(Control::Command2, true);
    auto* button = qobject_cast<QPushButton*>(window->control(Control::Command2));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->text().isEmpty());
    EXPECT_EQ(button->iconSize(), QSize(132, 30));
    // The picture sits centred on the button face: 133 x 33 around 132 x 30.
    const QImage shot = frame();
    const QImage ok = builtinPicture(Builtin::Ok).toImage().convertToFormat(QImage::Format_RGB32);
    // Centring leaves (133 - 132) / 2 and (33 - 30) / 2, which round down to 0 and 1. The picture
    // thus starts at (296, 305) in the window.
    const QPoint origin = button->mapTo(window.get(), QPoint(0, 1));
    EXPECT_EQ(shot.copy(QRect(origin, QSize(132, 30))), ok);
}

TEST_F(WindowTest, DisabledTileLooksExactlyLikeAnEnabledOneButRaisesNoClick) {
    window->dispatcher().end(0);
    ClickRecorder recorder(*window);
    const QRect place = window->tile(5)->geometry();
    // Taken before the tile is disabled, because a plain QLabel would grey its pixmap in that
    // state.
    const QImage enabled = frame().copy(place);
    window->runtime().setTileEnabled(5, false);
    EXPECT_EQ(frame().copy(place), enabled);
    clickAt(place.center());
    EXPECT_TRUE(recorder.clicks.empty());
    // Enabling the tile again and clicking the same point shows that the silence came from the
    // disabled state and not from a missed click.
    window->runtime().setTileEnabled(5, true);
    clickAt(place.center());
    EXPECT_EQ(recorder.clicks, std::vector<int>{5});
}

TEST_F(WindowTest, TileTakesTheSizeOfItsPictureAndAnswersClicksOverIt) {
    window->dispatcher().end(0);
    ClickRecorder recorder(*window);
    // At (64, 96) this picture reaches x 163 and y 155. It is wider than the tile back but less
    // high, so one test covers growing and shrinking, and it still ends before tile 1 at x 168.
    QPixmap wide(100, 60);
    wide.fill(Qt::green);
    window->runtime().setTilePicture(0, std::make_unique<QtPicture>(wide));
    EXPECT_EQ(window->tile(0)->geometry(), QRect(64, 96, 100, 60));
    EXPECT_EQ(frame().pixel(160, 150), QColor(Qt::green).rgb());

    clickAt({160, 150});  // beyond the tile back's width
    EXPECT_EQ(recorder.clicks, std::vector<int>{0});
    recorder.clicks.clear();
    clickAt({100, 170});  // inside the tile back, below the new picture
    EXPECT_TRUE(recorder.clicks.empty());

    window->runtime().setTilePicture(0, std::make_unique<QtPicture>(builtinPicture(Builtin::TileBack)));
    EXPECT_EQ(window->tile(0)->geometry(), QRect(64, 96, 90, 90));
    clickAt({100, 170});
    EXPECT_EQ(recorder.clicks, std::vector<int>{0});
}

TEST_F(WindowTest, ClickIsAPressAndReleaseOnTheSameTile) {
    window->dispatcher().end(0);
    ClickRecorder recorder(*window);
    QWindow* w = window->windowHandle();
    // The press lands on tile 0 and the release at (20, 20), outside every tile. The right button
    // then makes a complete click on the same tile, which must not count either.
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, {100, 130});
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, {20, 20});
    QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, {100, 130});
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.clicks.empty());
}

// Two lines of a script the label's font lacks, drawn from a fallback font
// whose lines are taller (the CJK fonts'): each baseline stays where a line
// of the label's font would put it, one line spacing below the other.
TEST(CreditLabelPitch, LinesOfATallerFallbackFontKeepTheLabelsLineSpacing) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    const QFontMetricsF metrics(font);
    CreditLabel label(QString::fromUtf8("\xe6\x97\xa5 \xe6\x97\xa5"), nullptr);  // two ideographs a line each
    label.setFont(font);
    label.setWordWrap(true);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.setGeometry(0, 0, 16, 60);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    label.render(&image);
    // The first row of ink of each line.
    std::vector<int> tops;
    bool inked = false;
    for (int y = 0; y < image.height(); ++y) {
        bool any = false;
        for (int x = 0; x < image.width(); ++x) any = any || qGray(image.pixel(x, y)) < 128;
        if (any && !inked) tops.push_back(y);
        inked = any;
    }
    ASSERT_EQ(tops.size(), 2U) << "the ideographs did not wrap to two lines";
    EXPECT_NEAR(tops[1] - tops[0], metrics.lineSpacing(), 1.5)
        << "the lines are " << tops[1] - tops[0] << " px apart; the label's font spaces them "
        << metrics.lineSpacing();
}

}  // namespace
}  // namespace parvona::ui
