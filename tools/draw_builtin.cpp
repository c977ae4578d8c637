// The built-in pictures other than the background: the tile back, the win
// and lose panels, the OK button and the window icon.
#include "painting.h"
#include "picture_words.h"
#include "pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace parvona::tools {
namespace {

// Paints the tile back, the two panels, the OK button and the icon. The tile back is computed
// pixel by pixel from a colour formula, the others are built up from QPainter layers, so the order
// of the calls decides what covers what. Coordinates are logical pixels throughout; a larger scale
// gives a larger canvas but leaves the numbers in the drawing code as they are. Both panels start
// from the same body and then add their own ornaments and a word, fitted with the English word as
// reference. The icon alone keeps transparency, while the other pictures end as RGB32.
constexpr double kTile = 90;

// Colour of the tile back at a point in logical pixels.
QColor tileBackAt(double x, double y) {
    const double cx = kTile / 2, cy = kTile / 2;
    const double r = std::hypot(x - cx, y - cy);
    // Ground: dark red, darkening towards the edges and most at the corners.
    const double edge = std::min({x, y, kTile - x, kTile - y});
    // In the middle fall is 0 and the ground is (118, 8, 12). In a corner, where r is 63.6 and
    // edge is 0, both terms are full, fall is 1 and the ground drops to (28, 1, 2).
    const double fall = smoothstep(8, 62, r) * 0.75 + (1 - smoothstep(0, 14, edge)) * 0.25;
    double red = 118 - 90 * fall, green = 8 - 7 * fall, blue = 12 - 10 * fall;

    // Rings: raised red tubes every 8 px, brightest near the middle.
    const double period = 8.0;
    // The shift by 2 puts the ring crests, phase 0.5, at r = 2, 10, 18 and so on.
    const double phase = std::fmod(r + 2.0, period) / period;  // 0..1 across a ring cell
    // 1 on the crest, falling to 0 at 0.26 of a period, about 2.1 px, to either side. At r = 10 it
    // is 1; at r = 14 the phase is 0, the value would be negative, and the ground stays bare.
    const double tube = std::max(0.0, 1.0 - std::abs(phase - 0.5) / 0.26);
    if (tube > 0) {
        // The square root rises steeply at the rim and flattens at the crest, which makes the ring
        // look round instead of roof-shaped.
        const double profile = std::sqrt(tube);
        // Light from the top left: the side of a ring facing it is brighter.
        const double facing = r > 0.001 ? ((cx - x) + (cy - y)) / (r * 1.41421356) : 0.0;
        const double side = (phase - 0.5) / 0.26;  // -1 inner edge .. 1 outer edge
        const double lit = 0.78 + 0.3 * profile - 0.22 * side * facing;
        const double glow = 1.0 - 0.55 * smoothstep(6, 66, r);
        const double ringR = std::clamp(236 * lit * glow, 0.0, 255.0);
        // Green takes lit twice, so it fades faster than red and dim parts turn a deeper red. With
        // glow 1 and lit 0.8, red is about 189 and green about 28.
        const double ringG = std::clamp(44 * lit * glow * lit, 0.0, 255.0);
        const double ringB = std::clamp(30 * lit * glow, 0.0, 255.0);
        // Blends the ring into the ground over its outer flank; without this the ring would end in
        // a hard step.
        const double a = smoothstep(0.0, 0.35, tube);
        red = red + (ringR - red) * a;
        green = green + (ringG - green) * a;
        blue = blue + (ringB - blue) * a;
    }
    // A faint sheen across the upper left, as on glazed tiles.
    const double sheen = 0.16 * (1 - smoothstep(0, 70, x + y)) + 0.05 * (1 - smoothstep(0, 4, edge));
    // Applied after the rings so that it lies over them like a glaze. It is strongest at the top
    // left corner, 0.16 + 0.05 = 0.21, and the second term brightens a narrow border on all four
    // sides.
    red += (255 - red) * sheen;
    green += (150 - green) * sheen;
    blue += (140 - blue) * sheen;
    // A small glowing boss in the middle.
    const double boss = 1 - smoothstep(2.0, 3.6, r);
    // Comes last and fully replaces what is below it up to r = 2, including the innermost ring
    // crest, then fades out by r = 3.6.
    red += (255 - red) * boss;
    green += (120 - green) * boss;
    blue += (90 - blue) * boss;
    return QColor(int(std::clamp(red, 0.0, 255.0)), int(std::clamp(green, 0.0, 255.0)),
                  int(std::clamp(blue, 0.0, 255.0)));
}

QPainterPath panelShape() {
    QPainterPath path;
    // Keeps 1 px from the edges of the 280 x 150 canvas, which the rim's pen, reaching 1.2 px
    // outwards, fills.
    path.addRoundedRect(QRectF(1, 1, 278, 148), 16, 16);
    return path;
}

void paintPanel(QPainter& p) {
    const QPainterPath shape = panelShape();
    QLinearGradient body(0, 0, 0, 150);
    body.setColorAt(0.00, QColor(90, 170, 255));
    body.setColorAt(0.22, QColor(30, 110, 240));
    body.setColorAt(0.55, QColor(8, 40, 130));
    body.setColorAt(0.85, QColor(2, 8, 30));
    body.setColorAt(1.00, QColor(0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(shape);

    // Gloss: a broad pale arc over the upper half.
    p.save();
    // The ellipse and the rectangle below both spill over the rounded corners, so they are clipped
    // to the panel.
    p.setClipPath(shape);
    QPainterPath gloss;
    // Centred above the panel, its lower edge is at -62 + 118 = 56 in the middle, just where the
    // sheen gradient ends, and rises to about y 32 at the sides.
    gloss.addEllipse(QPointF(140, -62), 230, 118);
    QLinearGradient sheen(0, 0, 0, 56);
    sheen.setColorAt(0.0, QColor(255, 255, 255, 120));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 14));
    p.setBrush(sheen);
    p.drawPath(gloss);
    // A faint bounce of light along the bottom.
    QRadialGradient bounce(QPointF(140, 170), 150, QPointF(140, 170));
    // The centre lies 20 px below the panel, so even the bottom edge gets less than the full alpha
    // of 60. The light has faded out at y = 20.
    bounce.setColorAt(0.0, QColor(60, 120, 255, 60));
    bounce.setColorAt(1.0, QColor(60, 120, 255, 0));
    p.setBrush(bounce);
    p.drawRect(QRectF(0, 0, 280, 150));
    p.restore();

    // Bevelled rim: light on top, fading to a steely blue at the bottom.
    QLinearGradient rim(0, 0, 0, 150);
    rim.setColorAt(0.0, QColor(245, 250, 255));
    rim.setColorAt(0.5, QColor(170, 200, 240));
    rim.setColorAt(1.0, QColor(90, 110, 150));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(rim), 2.4));
    // Drawn after the clip is lifted, which would otherwise cut away the outer half of the stroke.
    p.drawPath(shape);
    QPainterPath inner;
    inner.addRoundedRect(QRectF(3.6, 3.6, 272.8, 142.8), 13.5, 13.5);
    p.setPen(QPen(QColor(0, 20, 70, 150), 1.0));
    p.drawPath(inner);
    QPainterPath outer;
    outer.addRoundedRect(QRectF(0.3, 0.3, 279.4, 149.4), 16.5, 16.5);
    p.setPen(QPen(QColor(0, 0, 0, 170), 0.8));
    p.drawPath(outer);
}

// Builds the cross from two thick diagonal strokes. Uniting and simplifying them leaves a single
// outline; otherwise the coloured borders drawn along it would also run through the middle.
QPainterPath crossShape(QPointF centre, double half, double thickness) {
    const QPointF d1(half, half), d2(half, -half);
    QPainterPathStroker stroker;
    stroker.setWidth(thickness);
    stroker.setCapStyle(Qt::SquareCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    QPainterPath l1, l2;
    l1.moveTo(centre - d1);
    l1.lineTo(centre + d1);
    l2.moveTo(centre - d2);
    l2.lineTo(centre + d2);
    return stroker.createStroke(l1).united(stroker.createStroke(l2)).simplified();
}

void paintCross(QPainter& p) {
    // Square caps make the shape reach 29 + 17 x 0.707, about 41 px, from its centre. It spans y
    // 61 to 143, below the lettering box that ends at 54.
    const QPainterPath cross = crossShape(QPointF(140, 102), 29, 17);
    const QRectF r = cross.boundingRect();
    paintSoftShadow(p, cross, QPointF(2, 3), 3, 200);
    p.setBrush(Qt::NoBrush);
    // Pens straddle the path, and the fill later hides their inner halves. What remains is 2.5 px
    // of yellow, half of 5.0, with 0.7 px of brown around it.
    p.setPen(QPen(QColor(80, 30, 0), 6.4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(cross);
    p.setPen(QPen(QColor(255, 230, 30), 5.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(cross);
    QLinearGradient fill(r.topLeft(), r.bottomRight());
    fill.setColorAt(0.0, QColor(255, 90, 70));
    fill.setColorAt(0.45, QColor(230, 10, 10));
    fill.setColorAt(1.0, QColor(130, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(cross);
    p.save();
    p.setClipPath(cross);
    QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.center().y()));
    gloss.setColorAt(0.0, QColor(255, 255, 255, 130));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(gloss);
    // Stops at half height, where the gloss gradient reaches alpha 0, so no edge shows.
    p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() / 2));
    p.restore();
}

// A four-pointed glint of light.
void paintSparkle(QPainter& p, QPointF at, double size) {
    QPainterPath glint;
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        // Even steps are the long points, starting at the top because y grows downwards; odd steps
        // pull the outline in to 0.18 of the size between them.
        const double r = i % 2 == 0 ? size : size * 0.18;
        const QPointF pt = at + QPointF(r * std::sin(a), -r * std::cos(a));
        i == 0 ? glint.moveTo(pt) : glint.lineTo(pt);
    }
    glint.closeSubpath();
    QRadialGradient halo(at, size * 0.9);
    halo.setColorAt(0.0, QColor(255, 255, 255, 150));
    halo.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    // The halo ends at 0.9 of the size, so the tips of the glint, drawn over it, stand out beyond
    // the glow.
    p.drawEllipse(at, size * 0.9, size * 0.9);
    p.setBrush(QColor(255, 255, 240));
    p.drawPath(glint);
}

void paintGlobe(QPainter& p) {
    // The globe, upper right, with the sheet lying across its lower left.
    const QPointF centre(19.5, 13.5);
    // Gives a disc from 7.5 to 31.5 across and 1.5 to 25.5 down. With half the outline's width,
    // 0.45, it just stays inside the 32-unit grid.
    const double radius = 12.0;
    QPainterPath globe;
    globe.addEllipse(centre, radius, radius);
    QRadialGradient sea(centre + QPointF(-4, -4.5), radius * 1.55);
    sea.setColorAt(0.0, QColor(130, 205, 255));
    sea.setColorAt(0.5, QColor(34, 116, 226));
    sea.setColorAt(1.0, QColor(8, 40, 130));
    p.setPen(Qt::NoPen);
    p.setBrush(sea);
    p.drawPath(globe);
    p.save();
    // The land shapes run slightly past the disc, for example at (8, 9), and are cut off at its
    // edge here.
    p.setClipPath(globe);
    QPainterPath west;
    west.moveTo(12, 3.5);
    west.cubicTo(16, 2, 20, 4, 19.5, 7.5);
    west.cubicTo(19, 10, 15.5, 10, 16, 13);
    west.cubicTo(16.5, 16, 19, 17, 17.5, 21);
    west.cubicTo(16, 25, 12, 24, 11, 20);
    west.cubicTo(10, 16, 7, 13, 8, 9);
    west.cubicTo(8.5, 6, 10, 4.5, 12, 3.5);
    QPainterPath east;
    east.moveTo(23, 4);
    east.cubicTo(27, 3.5, 31, 7, 31.5, 11);
    east.cubicTo(32, 15, 28, 14, 27.5, 18);
    east.cubicTo(27, 22, 24, 24.5, 23, 21.5);
    east.cubicTo(22, 18.5, 24.5, 16, 23, 13);
    east.cubicTo(21.5, 10, 20.5, 5, 23, 4);
    // One gradient serves both land masses, so they are shaded together from the upper left to the
    // lower right.
    QLinearGradient green(8, 2, 30, 26);
    green.setColorAt(0.0, QColor(130, 225, 90));
    green.setColorAt(1.0, QColor(24, 130, 36));
    p.setBrush(green);
    p.drawPath(west);
    p.drawPath(east);
    QRadialGradient shine(centre + QPointF(-5, -6), 8);
    shine.setColorAt(0.0, QColor(255, 255, 255, 150));
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(shine);
    p.drawPath(globe);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(5, 30, 90), 0.9));
    // Needs the clip removed by the restore above, or only the inner half of the outline would
    // show.
    p.drawPath(globe);
}

void paintSheet(QPainter& p) {
    // The sheet lies tilted across the globe's lower left, over its own shadow.
    QTransform tilt;
    // The calls take effect on a point in reverse: it is first turned about the sheet's own
    // centre, then moved to (11.5, 19).
    tilt.translate(11.5, 19.0);
    tilt.rotate(-16);
    QPainterPath sheet;
    sheet.addRect(QRectF(-7, -9.5, 14, 19));
    // The path is mapped instead of the painter being turned, so the shadow offsets below follow
    // the icon's axes and not the tilted sheet. The gradient's ends have to be mapped for the same
    // reason.
    sheet = tilt.map(sheet);
    const QPainterPath shadow = sheet.translated(1.8, 1.6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30, 60));
    // A fainter copy, set further off, goes under the darker shadow and softens its edge.
    p.drawPath(shadow.translated(0.6, 0.6));
    p.setBrush(QColor(60, 60, 60, 130));
    p.drawPath(shadow);
    QLinearGradient paper(tilt.map(QPointF(-7, -9.5)), tilt.map(QPointF(7, 9.5)));
    paper.setColorAt(0.0, QColor(255, 255, 255));
    paper.setColorAt(1.0, QColor(220, 224, 230));
    p.setBrush(paper);
    p.setPen(QPen(QColor(110, 114, 120), 0.7));
    p.drawPath(sheet);
    // Red writing: a heading and short lines, plain enough to read at 32 px.
    p.save();
    // True combines the tilt with the scale already set on the painter. Replacing it would draw
    // the writing and the clip at 32 px size whatever the icon's size.
    p.setTransform(tilt, true);
    p.setPen(QPen(QColor(215, 10, 10), 1.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(-4.5, -4.5), QPointF(2.5, -4.5));
    p.setPen(QPen(QColor(225, 40, 40), 1.0, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 4; ++i) {
        // The lines lie at y = -1.0, 1.6, 4.2 and 6.8, above the sheet's lower edge at 9.5. The
        // last one is cut short like the end of a paragraph.
        const double y = -1.0 + i * 2.6;
        p.drawLine(QPointF(-4.5, y), QPointF(i == 3 ? 1.0 : 4.5, y));
    }
    // The yellow clip over the top edge.
    QPainterPath clip;
    // The sheet's top edge is at -9.5, so the clip stands 2 units above it and covers 2.2 units of
    // paper.
    clip.addRoundedRect(QRectF(-3.5, -11.5, 7, 4.2), 1.2, 1.2);
    QLinearGradient brass(0, -11.5, 0, -7.3);
    brass.setColorAt(0.0, QColor(255, 246, 130));
    brass.setColorAt(1.0, QColor(232, 176, 0));
    p.setBrush(brass);
    p.setPen(QPen(QColor(120, 80, 0), 0.7));
    p.drawPath(clip);
    p.restore();
}

// Each caller ends its painter before this, so all drawing is in the canvas when it is converted.
QImage finish(QImage& canvas) { return canvas.convertToFormat(QImage::Format_RGB32); }

}  // namespace

QImage drawTileBack(int scale) {
    const int n = int(kTile) * scale;
    QImage canvas(n, n, QImage::Format_RGB32);
    constexpr int kSamples = 4;  // per axis, for smooth rings
    for (int y = 0; y < n; ++y) {
        auto* row = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        for (int x = 0; x < n; ++x) {
            int r = 0, g = 0, b = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4 x 4 grid inside the device pixel, at
                    // offsets 0.125, 0.375, 0.625 and 0.875. Dividing by scale brings them back to
                    // logical pixels.
                    const QColor c =
                        tileBackAt((x + (sx + 0.5) / kSamples) / scale, (y + (sy + 0.5) / kSamples) / scale);
                    r += c.red();
                    g += c.green();
                    b += c.blue();
                }
            constexpr int k = kSamples * kSamples;
            // Adding half the divisor rounds to nearest: a sum of 1000 gives 1008 / 16 = 63, where
            // plain division gives 62.
            row[x] = qRgb((r + k / 2) / k, (g + k / 2) / k, (b + k / 2) / k);
        }
    }
    // A thin bevel gives the tile an edge against the black field.
    QPainter p;
    beginLogical(p, canvas, scale);
    // The bevel runs along pixel centres and should stay crisp. Its colours are translucent, so
    // the computed pattern must be complete before this point.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(200, 60, 50, 150), 1.0));
    p.drawLine(QPointF(0.5, 0.5), QPointF(89.5, 0.5));
    p.drawLine(QPointF(0.5, 0.5), QPointF(0.5, 89.5));
    p.setPen(QPen(QColor(0, 0, 0, 160), 1.0));
    p.drawLine(QPointF(0.5, 89.5), QPointF(89.5, 89.5));
    p.drawLine(QPointF(89.5, 0.5), QPointF(89.5, 89.5));
    p.end();
    return canvas;
}

// The box spans y 20 to 56, and drawWinPanel uses the three values as box, squeeze and outline.
LetteringPlace winLettering() { return {QRectF(16, 20, 248, 36), 0.92, 1.4}; }

LetteringPlace loseLettering() { return {QRectF(30, 14, 220, 40), 1.0, 1.5}; }

QImage drawWinPanel(int scale, const QString& word) {
    QImage canvas = makeCanvas(280, 150, scale, Qt::black);
    QPainter p;
    beginLogical(p, canvas, scale);
    paintPanel(p);
    const LetteringPlace at = winLettering();
    paintLettering(p, fittedLike(word, englishWords().win, at.box, at.squeeze), at.outline);
    // The glints come after the lettering because some of them reach into its box.
    paintSparkle(p, QPointF(24, 22), 7);
    paintSparkle(p, QPointF(252, 50), 6);
    paintSparkle(p, QPointF(160, 19), 4.5);
    p.end();
    return finish(canvas);
}

QImage drawLosePanel(int scale, const QString& word) {
    QImage canvas = makeCanvas(280, 150, scale, Qt::black);
    QPainter p;
    beginLogical(p, canvas, scale);
    paintPanel(p);
    paintCross(p);
    const LetteringPlace at = loseLettering();
    paintLettering(p, fittedLike(word, englishWords().lose, at.box, at.squeeze), at.outline);
    p.end();
    return finish(canvas);
}

QImage drawOkButton(int scale) {
    QImage canvas = makeCanvas(132, 30, scale, QColor(20, 20, 22));
    QPainter p;
    beginLogical(p, canvas, scale);
    const QRectF bar(0, 0, 132, 30);
    QLinearGradient body(0, 0, 0, 30);
    body.setColorAt(0.00, QColor(128, 128, 134));
    // This stop and the next lie at y 14.4 and 15.6, so the grey drops within about 1 px and forms
    // the sharp middle edge of a glass button.
    body.setColorAt(0.48, QColor(70, 70, 76));
    body.setColorAt(0.52, QColor(44, 44, 48));
    body.setColorAt(1.00, QColor(26, 26, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRect(bar);
    QLinearGradient gloss(0, 0, 0, 15);
    gloss.setColorAt(0.0, QColor(255, 255, 255, 90));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 12));
    p.setBrush(gloss);
    p.drawRoundedRect(QRectF(2, 1.5, 128, 13), 3, 3);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(200, 200, 205), 1.0));
    p.drawLine(QPointF(1, 1.5), QPointF(131, 1.5));
    p.setPen(QPen(QColor(10, 10, 10), 1.0));
    // Inset by half the pen's width, the black frame fills exactly the outermost pixel on each
    // side. The light and dark lines around it lie in the next pixel inwards.
    p.drawRect(bar.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(QPen(QColor(90, 90, 96), 1.0));
    p.drawLine(QPointF(1.5, 2), QPointF(1.5, 28));
    p.setPen(QPen(QColor(16, 16, 18), 1.0));
    p.drawLine(QPointF(1, 28.5), QPointF(131, 28.5));
    // The text is fixed, unlike the panels' words. The box is centred: (132 - 52) / 2 = 40 and (30
    // - 18) / 2 = 6.
    paintLettering(p, fittedText(QStringLiteral("OK"), QRectF(40, 6, 52, 18), 1.0), 1.2);
    p.end();
    return finish(canvas);
}

QImage drawIcon(int size) {
    // Here size is the edge in pixels and not a scale factor. A new QImage holds undefined pixels,
    // so the canvas must be cleared before painting.
    QImage canvas(size, size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Maps the 32-unit grid used by the globe and the sheet to the requested size; an icon of 256
    // px gets a factor of 8.
    p.scale(size / 32.0, size / 32.0);

    paintGlobe(p);
    paintSheet(p);
    p.end();
    return canvas;
}

}  // namespace parvona::tools
