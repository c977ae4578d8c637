// Shared drawing helpers.
#include "painting.h"

#include <QFontDatabase>
#include <QStringList>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace parvona::tools {
namespace {

std::uint32_t hash(std::int64_t x, std::int64_t y, std::uint32_t seed) {
    auto h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ULL;
    h ^= static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4FULL + seed * 0x165667B19E3779F9ULL;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
}

double lattice(std::int64_t x, std::int64_t y, std::uint32_t seed) {
    return (hash(x, y, seed) & 0xFFFFFFU) / double(0xFFFFFF);
}

}  // namespace

QImage makeCanvas(int width, int height, int scale, QColor fill) {
    QImage canvas(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(fill);
    return canvas;
}

void beginLogical(QPainter& painter, QImage& canvas, int scale) {
    painter.begin(&canvas);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.scale(scale, scale);
}

double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

double valueNoise(double x, double y, std::uint32_t seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int64_t>(fx), iy = static_cast<std::int64_t>(fy);
    const double tx = smoothstep(0, 1, x - fx), ty = smoothstep(0, 1, y - fy);
    const double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    const double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

double fractalNoise(double x, double y, double baseCell, int octaves, std::uint32_t seed) {
    double sum = 0, weight = 1, total = 0, cell = baseCell;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * valueNoise(x / cell, y / cell, seed + static_cast<std::uint32_t>(i) * 7919U);
        total += weight;
        weight *= 0.5;
        cell *= 0.5;
    }
    return sum / total;
}

QFont letteringFont() {
    static const QString family = [] {
        const QStringList candidates{
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"),
            QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"),
        };
        for (const QString& file : candidates) {
            const int id = QFontDatabase::addApplicationFont(file);
            if (id >= 0) {
                const QStringList families = QFontDatabase::applicationFontFamilies(id);
                if (!families.isEmpty()) return families.front();
            }
        }
        throw std::runtime_error("no lettering font: install fonts-dejavu-core");
    }();
    QFont font(family);
    font.setBold(true);
    font.setPixelSize(100);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

namespace {

QPainterPath letteringPath(const QString& text) {
    QPainterPath path;
    path.addText(0, 0, letteringFont(), text);
    return path;
}

double scaleToFit(const QRectF& bounds, const QRectF& box, double squeeze) {
    return std::min(box.width() / (bounds.width() * squeeze), box.height() / bounds.height());
}

}  // namespace

double fitScale(const QString& text, const QRectF& box, double squeeze) {
    return scaleToFit(letteringPath(text).boundingRect(), box, squeeze);
}

QPainterPath fittedText(const QString& text, const QRectF& box, double squeeze, double maxScale) {
    const QPainterPath path = letteringPath(text);
    const QRectF bounds = path.boundingRect();
    const double s = std::min(scaleToFit(bounds, box, squeeze), maxScale);
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(s * squeeze, s);
    t.translate(-bounds.center().x(), -bounds.center().y());
    return t.map(path);
}

QPainterPath fittedLike(const QString& text, const QString& english, const QRectF& box, double squeeze,
                        const QRectF& englishBox) {
    return fittedText(text, box, squeeze, fitScale(english, englishBox.isNull() ? box : englishBox, squeeze));
}

void paintSoftShadow(QPainter& painter, const QPainterPath& shape, QPointF offset, double blur, int alpha) {
    painter.save();
    painter.translate(offset);
    const int steps = 6;
    for (int i = steps; i >= 1; --i) {
        const double w = blur * 2.0 * i / steps;
        QColor c(0, 0, 0, alpha / steps);
        painter.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(c);
        painter.drawPath(shape);
    }
    painter.restore();
}

void paintLettering(QPainter& painter, const QPainterPath& letters, double outline) {
    painter.save();
    const QRectF r = letters.boundingRect();
    paintSoftShadow(painter, letters, QPointF(outline * 0.6, outline * 1.1), outline * 1.4, 200);

    // A thin dark line around the yellow keeps the letters crisp on light ground.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(90, 40, 0), outline * 2.0 + 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(letters);
    QLinearGradient rim(r.topLeft(), r.bottomLeft());
    rim.setColorAt(0.0, QColor(255, 255, 170));
    rim.setColorAt(0.5, QColor(255, 236, 40));
    rim.setColorAt(1.0, QColor(240, 200, 0));
    painter.setPen(QPen(QBrush(rim), outline * 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(letters);

    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0.0, QColor(255, 196, 60));
    fill.setColorAt(0.45, QColor(255, 140, 0));
    fill.setColorAt(1.0, QColor(214, 78, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(letters);

    // Gloss: a pale band over the upper part of every letter.
    painter.setClipPath(letters);
    QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.top() + r.height() * 0.55));
    gloss.setColorAt(0.0, QColor(255, 255, 255, 150));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 10));
    painter.setBrush(gloss);
    painter.drawRect(QRectF(r.left() - 2, r.top() - 2, r.width() + 4, r.height() * 0.48 + 2));
    painter.restore();
}

QColor mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()), m(a.alpha(), b.alpha()));
}

QColor lighter(const QColor& c, double t) { return mix(c, QColor(255, 255, 255, c.alpha()), t); }
QColor darker(const QColor& c, double t) { return mix(c, QColor(0, 0, 0, c.alpha()), t); }

}  // namespace parvona::tools
