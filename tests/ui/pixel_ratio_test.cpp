// The window on a screen of another pixel ratio: this program runs once per
// ratio (QT_SCALE_FACTOR in its environment), and the window must scale as
// one, answer clicks where the player sees the tiles, and draw its built-in
// pictures from their sharp variants.
#include <QImage>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <cmath>

#include "window_fixture.h"

namespace parvona::ui {
namespace {

qreal expectedRatio() {
    bool ok = false;
    const qreal ratio = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? ratio : 1.0;
}

QPoint tileOrigin(int index) { return {64 + 104 * (index % 6), 96 + 104 * (index / 6)}; }

QRect physical(const QRect& logical, qreal ratio) {
    return {qRound(logical.x() * ratio), qRound(logical.y() * ratio), qRound(logical.width() * ratio),
            qRound(logical.height() * ratio)};
}

QImage rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// Mean difference per colour channel, 0 to 255.
double meanDifference(const QImage& a, const QImage& b) {
    EXPECT_EQ(a.size(), b.size());
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

using PixelRatioTest = WindowTest;

TEST_F(PixelRatioTest, TheWholeWindowKeepsItsDesignPlacesInDeviceIndependentPixels) {
    ASSERT_DOUBLE_EQ(window->devicePixelRatio(), expectedRatio());
    for (int i = 0; i < Form1Window::kTiles; ++i)
        EXPECT_EQ(window->tile(i)->geometry(), QRect(tileOrigin(i), QSize(90, 90))) << i;
    EXPECT_EQ(window->label1()->geometry(), QRect(352, 32, 73, 33));
    EXPECT_EQ(window->control(Control::Picture2)->geometry(), QRect(224, 224, 280, 150));
    EXPECT_EQ(window->control(Control::Command3)->geometry(), QRect(72, 80, 133, 33));
    // A bigger font would break the clock out of its box.
    EXPECT_EQ(window->label1()->font().pixelSize(), 27);
}

TEST_F(PixelRatioTest, AClickReachesTheTileUnderThePointerAndNoneBetweenTiles) {
    ClickRecorder recorder(*window);
    const struct {
        QPoint offset;  // from the tile's top-left corner
        bool hits;
    } points[] = {{{45, 45}, true},  {{0, 0}, true},    {{89, 89}, true}, {{0, 89}, true},
                  {{90, 45}, false}, {{45, 90}, false}, {{97, 97}, false}};
    for (int i = 0; i < Form1Window::kTiles; ++i) {
        for (const auto& p : points) {
            const QPoint at = tileOrigin(i) + p.offset;
            recorder.clicks.clear();
            clickAt(at);
            const bool gap = !p.hits;
            SCOPED_TRACE(testing::Message() << "tile " << i << " at " << at.x() << "," << at.y());
            if (gap) {
                EXPECT_TRUE(recorder.clicks.empty());
            } else {
                EXPECT_EQ(recorder.clicks, std::vector<int>{i});
            }
        }
    }
}

TEST_F(PixelRatioTest, AGrabbedFrameHasThePhysicalSizeAndTheBuiltInsAreDrawnFromTheirSharpPictures) {
    const qreal ratio = expectedRatio();
    window->runtime().setVisible(Control::Picture2, true);
    window->runtime().setVisible(Control::Command2, true);
    const QImage shot = frame();
    ASSERT_EQ(shot.size(), QSize(qRound(800 * ratio), qRound(600 * ratio)));
    if (ratio != std::floor(ratio)) {
        // Resampled: the tile back must come from the sharper picture, so it
        // lies nearer to the @2x one scaled down than to the 1x one scaled up.
        const QImage shown = rgb(shot.copy(physical({tileOrigin(0), QSize(90, 90)}, ratio)));
        auto scaled = [&](const char* name) {
            return rgb(QImage(QString::fromLatin1(name))
                           .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        };
        EXPECT_LT(meanDifference(shown, scaled(":/tileback@2x.gif")),
                  meanDifference(shown, scaled(":/tileback.gif")));
        return;
    }

    const QString variant = ratio > 1 ? QStringLiteral("@2x") : QString();
    const struct {
        const char* resource;
        QRect logical;      // where the picture lies in the window
        QRect picturePart;  // the part of it that shows there, in logical pixels
    } cases[] = {
        {":/tileback%1.gif", {tileOrigin(0), QSize(90, 90)}, {0, 0, 90, 90}},
        {":/tileback%1.gif", {tileOrigin(23), QSize(90, 90)}, {0, 0, 90, 90}},
        // The panel's part above its button.
        {":/win%1.gif", {224, 224, 280, 80}, {0, 0, 280, 80}},
        // The OK picture, 132 x 30, centred on the 133 x 33 button.
        {":/ok%1.gif", {224 + 72, 224 + 81, 132, 30}, {0, 0, 132, 30}},
        // Background where no control lies.
        {":/background%1.jpg", {0, 0, 64, 96}, {0, 0, 64, 96}},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.resource).arg(variant);
        SCOPED_TRACE(name.toStdString());
        const QImage picture(name);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(rgb(shot.copy(physical(c.logical, ratio))), rgb(picture.copy(physical(c.picturePart, ratio))));
    }
}

TEST_F(PixelRatioTest, AFolderPictureIsDrawnAtItsOwnSizeAndResampledSmoothly) {
    const qreal ratio = expectedRatio();
    QImage face(90, 90, QImage::Format_RGB32);
    // A checkerboard of 3 x 3 squares: hard edges everywhere.
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 90; ++x) face.setPixel(x, y, ((x / 3 + y / 3) % 2) ? 0xffffffff : 0xff0000ff);
    window->tile(7)->setPicture(QPixmap::fromImage(face));
    EXPECT_EQ(window->tile(7)->size(), QSize(90, 90));

    const QImage shown = rgb(frame().copy(physical({tileOrigin(7), QSize(90, 90)}, ratio)));
    if (ratio == 1) {
        EXPECT_EQ(shown, face);
        return;
    }
    // Repeating pixels would show only the picture's two colours; a smooth
    // resampling blends them along every edge.
    int blended = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (const QRgb p = shown.pixel(x, y); p != 0xff0000ffu && p != 0xffffffffu) ++blended;
    EXPECT_GT(blended, shown.width() * shown.height() / 10);
    // Smooth, yet the same picture: the middle of each square keeps its colour.
    EXPECT_EQ(shown.pixel(qRound(1.5 * ratio), qRound(1.5 * ratio)), 0xff0000ffu);
    EXPECT_EQ(shown.pixel(qRound(4.5 * ratio), qRound(1.5 * ratio)), 0xffffffffu);
}

}  // namespace
}  // namespace parvona::ui
