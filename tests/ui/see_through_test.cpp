// Face pictures with clear pixels: a tile shows what lies beneath it in the
// window there, whatever the tile showed before. Read from the screen's
// backing store, where a remnant of an earlier picture would stay.
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "builtin_pictures.h"
#include "form1_window.h"
#include "gif_layout.h"
#include "window_fixture.h"

namespace parvona::ui {
namespace {

constexpr std::uint32_t kRing = 0x00C000;
// The colour of the clear index: a loader that drops the transparency shows it.
constexpr std::uint32_t kUnderClear = 0xFF00FF;

// `width` x `height`, clear inside a border of `border` opaque green pixels.
parvona::test::Bytes clearCentredGif(int width, int height, int border) {
    parvona::test::GifFrame frame{0, 0, width, height, {}, {}, false, 1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool edge = x < border || y < border || x >= width - border || y >= height - border;
            frame.indices.push_back(edge ? 0 : 1);
        }
    return parvona::test::writeGif({width, height, {kRing, kUnderClear}, 0, {frame}});
}

// Pixels that differ between two pictures of one size; -1 for another size.
int differingPixelCount(const QImage& a, const QImage& b) {
    return a.size() == b.size() ? static_cast<int>(differingPixels(a, b).size()) : -1;
}

class SeeThroughTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(driveC.isValid());
        const QString folder = driveC.filePath(QStringLiteral("parvona"));
        ASSERT_TRUE(QDir().mkpath(folder));
        write(folder + "/a.gif", clearCentredGif(90, 90, 30));
        write(folder + "/b.gif", clearCentredGif(300, 250, 10));
        write(folder + "/c.gif", clearCentredGif(300, 250, 125));  // green throughout
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(PARVONA_TEST_DRIVE_C "/parvona/back_m.gif"), folder + "/back_m.gif"));

        Form1Window::Options options;
        options.driveCRoot = driveC.path().toStdString();
        options.reporter = [](const Dispatcher::Failure& failure) { ADD_FAILURE() << failure.report; };
        options.quit = [](int) {};
        window = std::make_unique<Form1Window>(std::move(options));
        window->resize(1000, 700);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    static void write(const QString& path, const parvona::test::Bytes& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())),
                  static_cast<qint64>(bytes.size()));
    }

    void setPicture(int tile, const char* path) {
        window->runtime().setTilePicture(tile, window->runtime().loadPicture(path));
    }

    // What the screen shows of the window once the pending updates are painted.
    QImage shown() {
        QCoreApplication::processEvents();
        return window->screen()
            ->grabWindow(window->winId(), 0, 0, window->width(), window->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    QTemporaryDir driveC;
    std::unique_ptr<Form1Window> window;
    const QImage background = builtinPicture(Builtin::Background).toImage().convertToFormat(QImage::Format_RGB32);
};

TEST_F(SeeThroughTest, ClearCentreOfAFaceShowsTheBackgroundWhateverTheTileShowedBefore) {
    const QRect tile = window->tile(7)->geometry();
    const QRect centre = tile.adjusted(30, 30, -30, -30);
    const auto expectFaceOverField = [&](const char* when) {
        SCOPED_TRACE(when);
        const QImage screen = shown();
        EXPECT_EQ(differingPixelCount(screen.copy(centre), background.copy(centre)), 0);
        EXPECT_EQ(screen.pixel(tile.topLeft() + QPoint(5, 5)), qRgb(0, 0xC0, 0));
        EXPECT_EQ(screen.pixel(tile.bottomRight() - QPoint(5, 5)), qRgb(0, 0xC0, 0));
    };

    setPicture(7, "c:\\parvona\\a.gif");  // over the built-in tile back
    expectFaceOverField("over the tile back");

    setPicture(7, "c:\\parvona\\back_m.gif");  // turned back
    const PictureRef backM = window->runtime().loadPicture("c:\\parvona\\back_m.gif");
    const QImage backMPixels =
        dynamic_cast<const QtPicture&>(*backM).pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(differingPixelCount(shown().copy(tile), backMPixels), 0);
    setPicture(7, "c:\\parvona\\a.gif");
    expectFaceOverField("over the turn-back picture");

    const QImage enabled = shown().copy(tile);
    window->runtime().setTileEnabled(7, false);
    window->tile(7)->update();  // a repaint that a greyed picture would show in
    EXPECT_EQ(differingPixelCount(shown().copy(tile), enabled), 0) << "the disabled tile looks different";
}

TEST_F(SeeThroughTest, BeyondTheBackgroundAClearPictureShowsTheButtonFace) {
    // Tile 23 at 584, 408 with a 300 x 250 picture reaches past the 800 x 600
    // background; an opaque picture of that size lay there before.
    setPicture(23, "c:\\parvona\\c.gif");
    EXPECT_EQ(shown().pixel(850, 500), qRgb(0, 0xC0, 0));
    setPicture(23, "c:\\parvona\\b.gif");
    const QImage screen = shown();
    const QRgb face = window->palette().color(QPalette::Button).rgb();
    EXPECT_EQ(screen.pixel(700, 500), background.pixel(700, 500));
    EXPECT_EQ(screen.pixel(850, 500), face);
    EXPECT_EQ(screen.pixel(700, 620), face);
    EXPECT_EQ(screen.pixel(590, 500), qRgb(0, 0xC0, 0));
}

}  // namespace
}  // namespace parvona::ui
