// The window background: a black field in a rough grey stone frame with a
// glowing red line inside, and the time box that holds the clock label.
#include "painting.h"
#include "picture_words.h"
#include "pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace parvona::tools {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr double kFrame = 9;  // width of the stone frame
// The clock label lies exactly in the dark window of the time box.
constexpr QRectF kClockWindow(352, 32, 73, 33);
constexpr QRectF kTimeHeader(350, 12, 77, 17);
constexpr QRectF kTimeBox(338, 0, 101, 77);
constexpr double kBevel = 4.5;

QPainterPath timeBoxShape() {
    QPainterPath box;
    box.addRoundedRect(kTimeBox.adjusted(0, -20, 0, 0), 7, 7);
    return box;
}

// Where the stone lies, at device resolution: the frame and the time box,
// except the header plate and the clock window set into it.
std::vector<std::uint8_t> stoneMask(int scale) {
    QImage mask(kWidth * scale, kHeight * scale, QImage::Format_Grayscale8);
    mask.fill(255);
    QPainter p(&mask);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    QPainterPath field;
    field.addRect(QRectF(kFrame, kFrame, kWidth - 2 * kFrame, kHeight - 2 * kFrame));
    field = field.subtracted(timeBoxShape());
    p.drawPath(field);
    p.drawRect(kTimeHeader);
    p.drawRect(kClockWindow.adjusted(-2, -2, 2, 2));
    p.end();
    std::vector<std::uint8_t> out(std::size_t(mask.width()) * mask.height());
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* row = mask.constScanLine(y);
        for (int x = 0; x < mask.width(); ++x) out[std::size_t(y) * mask.width() + x] = row[x] >= 128;
    }
    return out;
}

// Distance in logical pixels from each stone pixel to the nearest non-stone
// pixel or the picture's edge (two-pass chamfer), capped at the bevel width.
std::vector<float> bevelDistance(const std::vector<std::uint8_t>& stone, int w, int h, int scale) {
    const float cap = float(kBevel * scale + 2);
    std::vector<float> d(stone.size());
    for (std::size_t i = 0; i < d.size(); ++i) d[i] = stone[i] ? cap : 0.0f;
    auto at = [&](int x, int y) -> float {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0.0f;
        return d[std::size_t(y) * w + x];
    };
    constexpr float kDiagonal = 1.41421356f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float& v = d[std::size_t(y) * w + x];
            if (v == 0) continue;
            v = std::min({v, at(x - 1, y) + 1, at(x, y - 1) + 1, at(x - 1, y - 1) + kDiagonal,
                          at(x + 1, y - 1) + kDiagonal});
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            float& v = d[std::size_t(y) * w + x];
            if (v == 0) continue;
            v = std::min({v, at(x + 1, y) + 1, at(x, y + 1) + 1, at(x + 1, y + 1) + kDiagonal,
                          at(x - 1, y + 1) + kDiagonal});
        }
    for (float& v : d) v /= float(scale);
    return d;
}

void paintStone(QImage& canvas, int scale) {
    const int w = canvas.width(), h = canvas.height();
    const std::vector<std::uint8_t> stone = stoneMask(scale);
    const std::vector<float> dist = bevelDistance(stone, w, h, scale);

    // Height of the stone: a rounded bevel towards every edge, roughened by
    // fine noise; the light comes from the top left.
    std::vector<float> height(stone.size(), 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            if (!stone[i]) continue;
            const double lx = (x + 0.5) / scale, ly = (y + 0.5) / scale;
            const double bevel = std::sin(std::min(1.0, dist[i] / kBevel) * M_PI / 2);
            const double rough = fractalNoise(lx, ly, 3.0, 4, 11) - 0.5;
            const double pits = std::max(0.0, 0.62 - fractalNoise(lx, ly, 1.6, 2, 23)) * 2.5;
            height[i] = float(bevel * 3.2 + rough * 1.6 - pits * 0.9);
        }
    const double lightX = -0.55, lightY = -0.65, lightZ = 0.52;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            if (!stone[i]) continue;
            auto hAt = [&](int xx, int yy) {
                xx = std::clamp(xx, 0, w - 1);
                yy = std::clamp(yy, 0, h - 1);
                const std::size_t j = std::size_t(yy) * w + xx;
                return stone[j] ? double(height[j]) : 0.0;
            };
            // Slopes per logical pixel.
            const double dx = (hAt(x + 1, y) - hAt(x - 1, y)) * scale / 2.0;
            const double dy = (hAt(x, y + 1) - hAt(x, y - 1)) * scale / 2.0;
            const double nz = 1.0 / std::sqrt(dx * dx + dy * dy + 1.0);
            const double nx = -dx * nz, ny = -dy * nz;
            const double lambert = std::max(0.0, nx * lightX + ny * lightY + nz * lightZ);
            const double lx = (x + 0.5) / scale, ly = (y + 0.5) / scale;
            const double mottle = fractalNoise(lx, ly, 14.0, 3, 5);
            const double grain = valueNoise(lx * 1.7, ly * 1.7, 31);
            const double base = 112 + 50 * mottle + 18 * (grain - 0.5);
            const double shade = 0.30 + 1.05 * lambert;
            const int g = std::clamp(int(base * shade), 0, 255);
            // Slightly warm grey, like weathered granite.
            row[x] = qRgb(std::min(255, g + 4), g, std::max(0, g - 5));
        }
    }
}

void paintGlowLine(QPainter& p) {
    const double inset = kFrame + 3.5;
    QPainterPath line;
    line.addRect(QRectF(inset, inset, kWidth - 2 * inset, kHeight - 2 * inset));
    QPainterPath around;
    around.addRoundedRect(kTimeBox.adjusted(-3.5, -20, 3.5, 3.5), 9, 9);
    line = line.subtracted(around);
    p.setBrush(Qt::NoBrush);
    const std::array<std::pair<double, int>, 4> glow{{{7.0, 18}, {4.5, 34}, {2.8, 70}, {1.8, 130}}};
    for (const auto& [width, alpha] : glow) {
        p.setPen(QPen(QColor(255, 20, 10, alpha), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(line);
    }
    p.setPen(QPen(QColor(255, 40, 25), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(line);
    p.setPen(QPen(QColor(255, 170, 140, 200), 0.45, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(line);
}

void paintTimeBox(QPainter& p, const QString& time) {
    // The header plate: light grey metal, raised from the stone.
    QLinearGradient plate(kTimeHeader.topLeft(), kTimeHeader.bottomLeft());
    plate.setColorAt(0.0, QColor(236, 236, 234));
    plate.setColorAt(0.5, QColor(204, 204, 202));
    plate.setColorAt(1.0, QColor(168, 168, 166));
    p.setPen(Qt::NoPen);
    p.setBrush(plate);
    p.drawRect(kTimeHeader);
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.0));
    p.drawLine(QPointF(kTimeHeader.left() + 0.5, kTimeHeader.top() + 0.5),
               QPointF(kTimeHeader.right() - 0.5, kTimeHeader.top() + 0.5));
    p.drawLine(QPointF(kTimeHeader.left() + 0.5, kTimeHeader.top() + 0.5),
               QPointF(kTimeHeader.left() + 0.5, kTimeHeader.bottom() - 0.5));
    p.setPen(QPen(QColor(90, 90, 88), 1.0));
    p.drawLine(QPointF(kTimeHeader.left() + 0.5, kTimeHeader.bottom() - 0.5),
               QPointF(kTimeHeader.right() - 0.5, kTimeHeader.bottom() - 0.5));
    p.drawLine(QPointF(kTimeHeader.right() - 0.5, kTimeHeader.top() + 0.5),
               QPointF(kTimeHeader.right() - 0.5, kTimeHeader.bottom() - 0.5));

    // The English word sets the letters' size in the middle of the plate; a
    // longer word may take the plate to within 6 px of its ends before its
    // letters shrink.
    const QRectF english = kTimeHeader.adjusted(20, 3.5, -20, -3.5);
    const QRectF wide = kTimeHeader.adjusted(6, 3.5, -6, -3.5);
    const QPainterPath word = fittedLike(time, englishWords().time, wide, 1.0, english);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawPath(word.translated(0, 0.7));  // engraved: a light edge below
    p.setBrush(QColor(205, 0, 0));
    p.drawPath(word);

    // The clock window: dark, sunk into the stone, lit faintly from below.
    QLinearGradient glass(kClockWindow.topLeft(), kClockWindow.bottomLeft());
    glass.setColorAt(0.0, QColor(6, 6, 8));
    glass.setColorAt(1.0, QColor(26, 24, 28));
    p.setBrush(glass);
    p.drawRect(kClockWindow);
    // Inner shadow along the top and left, a faint lip along the bottom and right.
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(QColor(0, 0, 0, 150 - 45 * i), 1.0));
        p.drawLine(QPointF(kClockWindow.left(), kClockWindow.top() + 0.5 + i),
                   QPointF(kClockWindow.right(), kClockWindow.top() + 0.5 + i));
        p.drawLine(QPointF(kClockWindow.left() + 0.5 + i, kClockWindow.top()),
                   QPointF(kClockWindow.left() + 0.5 + i, kClockWindow.bottom()));
    }
    p.setPen(QPen(QColor(70, 66, 66), 1.0));
    p.drawLine(QPointF(kClockWindow.left() + 1, kClockWindow.bottom() - 0.5),
               QPointF(kClockWindow.right(), kClockWindow.bottom() - 0.5));
    p.drawLine(QPointF(kClockWindow.right() - 0.5, kClockWindow.top() + 1),
               QPointF(kClockWindow.right() - 0.5, kClockWindow.bottom()));
    // The edge of the cut in the stone.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(10, 10, 10), 1.0));
    p.drawRect(kClockWindow.adjusted(-0.5, -0.5, 0.5, 0.5));
    p.setPen(QPen(QColor(40, 40, 40), 1.0));
    p.drawRect(kClockWindow.adjusted(-1.5, -1.5, 1.5, 1.5));
}

}  // namespace

QImage drawBackground(int scale, const QString& time) {
    QImage canvas = makeCanvas(kWidth, kHeight, scale, Qt::black);
    paintStone(canvas, scale);
    QPainter p;
    beginLogical(p, canvas, scale);
    paintGlowLine(p);
    paintTimeBox(p, time);
    p.end();
    return canvas.convertToFormat(QImage::Format_RGB32);
}

}  // namespace parvona::tools
