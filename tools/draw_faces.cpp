// The picture folder: twelve faces, each with its own shape and its own
// colour so that they are told apart at a glance even without colour vision,
// and the teal face-down picture that a tile shows after a turn-back.
#include "painting.h"
#include "pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace parvona::tools {
namespace {

// Shapes are built in a 100 x 100 box and placed on the tile afterwards.
constexpr double kSymbolBox = 62;

// Ten corners alternate between radius 50 and 21, starting at -90 degrees, which points up because
// y grows downwards. The centre sits at y 54 because a five-pointed star reaches less far below
// its centre than above it: the tips span from y 4 to about 94.5.
QPainterPath star() {
    QPainterPath p;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? 50 : 21;
        const QPointF pt(50 + r * std::cos(a), 54 + r * std::sin(a));
        i == 0 ? p.moveTo(pt) : p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

// The right half mirrors the left about x = 50, so a change to one control point needs the same
// change at 100 - x on the other side.
QPainterPath heart() {
    QPainterPath p;
    p.moveTo(50, 92);
    p.cubicTo(38, 80, 4, 62, 4, 34);
    p.cubicTo(4, 16, 17, 6, 30, 6);
    p.cubicTo(40, 6, 47, 12, 50, 21);
    p.cubicTo(53, 12, 60, 6, 70, 6);
    p.cubicTo(83, 6, 96, 16, 96, 34);
    p.cubicTo(96, 62, 62, 80, 50, 92);
    p.closeSubpath();
    return p;
}

// The crescent is what remains of the disc once the second circle is cut out. The circle centres
// lie about 25 apart, so the bite reaches past the disc at the upper right and leaves a body about
// 31 thick at the lower left.
QPainterPath moon() {
    QPainterPath disc, bite;
    disc.addEllipse(QPointF(46, 50), 44, 44);
    bite.addEllipse(QPointF(68, 38), 38, 38);
    return disc.subtracted(bite);
}

// The disc ends at radius 25 and the rays start at 30, so the rays stay separate islands with a
// visible gap around the disc.
QPainterPath sun() {
    QPainterPath p;
    p.addEllipse(QPointF(50, 50), 25, 25);
    for (int i = 0; i < 12; ++i) {
        // Rays are 30 degrees apart, about 0.52 radians. With 0.16 to each side a ray base covers
        // 0.32, so neighbouring rays do not touch.
        const double a = i * M_PI / 6;
        const double spread = 0.16;
        QPainterPath ray;
        ray.moveTo(50 + 30 * std::cos(a - spread), 50 + 30 * std::sin(a - spread));
        ray.lineTo(50 + 49 * std::cos(a), 50 + 49 * std::sin(a));
        ray.lineTo(50 + 30 * std::cos(a + spread), 50 + 30 * std::sin(a + spread));
        ray.closeSubpath();
        p = p.united(ray);
    }
    return p;
}

QPainterPath drop() {
    QPainterPath p;
    p.moveTo(50, 2);
    p.cubicTo(58, 22, 82, 44, 82, 64);
    p.cubicTo(82, 82, 68, 96, 50, 96);
    p.cubicTo(32, 96, 18, 82, 18, 64);
    p.cubicTo(18, 44, 42, 22, 50, 2);
    p.closeSubpath();
    return p;
}

// Blade and stem are joined into one area so that they share a single outline and shadow. The
// veins are kept apart in leafVeins(), because they are stroked rather than filled.
QPainterPath leaf() {
    QPainterPath p;
    p.moveTo(16, 86);
    p.cubicTo(4, 50, 30, 8, 92, 8);
    p.cubicTo(94, 66, 54, 94, 16, 86);
    p.closeSubpath();
    // A bare line has no area to unite with the blade, so the stroker first turns it into an
    // outline 6 wide. The line starts at (22, 80), inside the blade, which lets the two merge.
    QPainterPathStroker stem;
    stem.setWidth(6);
    stem.setCapStyle(Qt::RoundCap);
    QPainterPath s;
    s.moveTo(22, 80);
    s.lineTo(6, 96);
    return p.united(stem.createStroke(s));
}

// These are open lines in the same 100 x 100 box as leaf(). They fit the blade only when mapped
// with the transform that placed the leaf.
QPainterPath leafVeins() {
    QPainterPath v;
    v.moveTo(20, 82);
    v.quadTo(50, 52, 86, 14);
    for (const auto& [x, y, dx, dy] : std::array<std::array<double, 4>, 4>{
             {{36, 66, 4, -22}, {50, 52, 8, -20}, {40, 62, 20, 4}, {56, 45, 22, 2}}}) {
        // Each row holds a start point and an offset: the first vein runs from (36, 66) to (40,
        // 44).
        v.moveTo(x, y);
        v.lineTo(x + dx, y + dy);
    }
    return v;
}

QPainterPath bolt() {
    QPainterPath p;
    p.moveTo(56, 0);
    p.lineTo(12, 58);
    p.lineTo(42, 58);
    p.lineTo(28, 100);
    p.lineTo(88, 36);
    p.lineTo(58, 36);
    p.lineTo(76, 0);
    p.closeSubpath();
    return p;
}

// The shaft starts at x 42 while the bow reaches to x 48, so the two overlap and unite into one
// piece. The hole ends at x 33, clear of the shaft.
QPainterPath key() {
    QPainterPath bow, hole, shaft;
    bow.addEllipse(QPointF(26, 50), 22, 22);
    hole.addEllipse(QPointF(24, 50), 9, 9);
    shaft.addRoundedRect(QRectF(42, 44, 54, 12), 3, 3);
    shaft.addRect(QRectF(70, 52, 8, 20));
    shaft.addRect(QRectF(84, 52, 8, 14));
    // Lying diagonally, the key fills the tile as well as the rounder shapes.
    QTransform turn;
    // QTransform applies the latest call first: a point is moved so that the box centre is the
    // origin, then turned, then moved back. Without the two shifts the key would swing around the
    // box corner.
    turn.translate(50, 50);
    turn.rotate(-38);
    turn.translate(-50, -50);
    return turn.map(bow.united(shaft).subtracted(hole));
}

QPainterPath crown() {
    QPainterPath p;
    p.moveTo(10, 80);
    p.lineTo(6, 30);
    p.lineTo(30, 52);
    p.lineTo(50, 16);
    p.lineTo(70, 52);
    p.lineTo(94, 30);
    p.lineTo(90, 80);
    p.closeSubpath();
    p.addRoundedRect(QRectF(8, 78, 84, 14), 3, 3);
    // Each ball is centred 4 above its point and has radius 7, so it overlaps the point and merges
    // with it.
    for (const QPointF& tip : {QPointF(6, 26), QPointF(50, 12), QPointF(94, 26)}) {
        QPainterPath ball;
        ball.addEllipse(tip, 7, 7);
        p = p.united(ball);
    }
    return p.simplified();
}

// The knob spans y 1 to 15 and the clapper 80 to 98. Both cross the edge of the body, which ends
// at 10 and 84, so the union gives one outline with no inner lines.
QPainterPath bell() {
    QPainterPath p;
    p.moveTo(50, 10);
    p.cubicTo(72, 10, 76, 30, 76, 48);
    p.cubicTo(76, 64, 82, 72, 94, 80);
    p.lineTo(94, 84);
    p.lineTo(6, 84);
    p.lineTo(6, 80);
    p.cubicTo(18, 72, 24, 64, 24, 48);
    p.cubicTo(24, 30, 28, 10, 50, 10);
    p.closeSubpath();
    QPainterPath knob, clapper;
    knob.addEllipse(QPointF(50, 8), 7, 7);
    clapper.addEllipse(QPointF(50, 89), 9, 9);
    return p.united(knob).united(clapper);
}

QPainterPath fish() {
    QPainterPath body;
    body.moveTo(8, 50);
    body.cubicTo(22, 22, 56, 18, 74, 44);
    body.lineTo(96, 24);
    body.cubicTo(90, 40, 90, 60, 96, 76);
    body.lineTo(74, 56);
    body.cubicTo(56, 82, 22, 78, 8, 50);
    body.closeSubpath();
    QPainterPath fin;
    fin.moveTo(34, 28);
    fin.cubicTo(40, 14, 56, 14, 62, 30);
    fin.closeSubpath();
    // The eye is cut out as a real hole, and drawFace() later paints the white and the pupil over
    // it. Moving the eye means changing both places.
    QPainterPath eye;
    eye.addEllipse(QPointF(26, 45), 5, 5);
    return body.united(fin).subtracted(eye);
}

// The anchor is drawn as centre lines which are widened to areas, because the set operations that
// join the parts work on areas.
QPainterPath anchor() {
    QPainterPathStroker thick;
    thick.setWidth(10);
    thick.setCapStyle(Qt::FlatCap);
    thick.setJoinStyle(Qt::RoundJoin);
    QPainterPath lines;
    // The shank starts at y 22, between the edge of the ring's hole at 18 and the outer edge of
    // the ring at 24. It therefore joins the ring without reaching into the hole.
    lines.moveTo(50, 22);
    lines.lineTo(50, 90);
    lines.moveTo(28, 34);
    lines.lineTo(72, 34);
    QPainterPath arms;
    arms.moveTo(14, 62);
    arms.cubicTo(16, 80, 32, 90, 50, 90);
    arms.cubicTo(68, 90, 84, 80, 86, 62);
    QPainterPath ring, hole;
    ring.addEllipse(QPointF(50, 13), 11, 11);
    hole.addEllipse(QPointF(50, 13), 5, 5);
    QPainterPath p = thick.createStroke(lines).united(thick.createStroke(arms)).united(ring.subtracted(hole));
    // The sign mirrors one barb to both arm ends, at x 14 and 86. For the right side the corners
    // are (74, 58), (92, 50) and (94, 70).
    for (const double side : {-1.0, 1.0}) {
        const double x = 50 + side * 36;
        QPainterPath barb;
        barb.moveTo(x - 12 * side, 58);
        barb.lineTo(x + 6 * side, 50);
        barb.lineTo(x + 8 * side, 70);
        barb.closeSubpath();
        p = p.united(barb);
    }
    // The flat caps leave the crossbar ends square. These discs of radius 6, slightly more than
    // half the stroke width, round them off.
    QPainterPath cap;
    cap.addEllipse(QPointF(28, 34), 6, 6);
    cap.addEllipse(QPointF(72, 34), 6, 6);
    return p.united(cap).simplified();
}

// The shape is held as a function, so faceFor() picks an outline without building it, and
// drawFace() builds the one it needs.
struct Face {
    QPainterPath (*shape)();
    QColor colour;
};

// Colours differ in lightness as well as hue, and every shape is unique.
Face faceFor(ui::shipped::Drawing drawing) {
    using ui::shipped::Drawing;
    switch (drawing) {
    case Drawing::Star: return {star, QColor(255, 206, 0)};     // yellow
    case Drawing::Heart: return {heart, QColor(222, 20, 44)};   // red
    case Drawing::Moon: return {moon, QColor(64, 62, 178)};     // indigo
    case Drawing::Sun: return {sun, QColor(255, 124, 0)};       // orange
    case Drawing::Drop: return {drop, QColor(28, 158, 240)};    // sky-blue
    case Drawing::Leaf: return {leaf, QColor(44, 162, 46)};     // green
    case Drawing::Bolt: return {bolt, QColor(150, 52, 212)};    // purple
    case Drawing::Key: return {key, QColor(146, 90, 36)};       // brown
    case Drawing::Crown: return {crown, QColor(238, 76, 168)};  // pink
    case Drawing::Bell: return {bell, QColor(0, 160, 150)};     // teal
    case Drawing::Fish: return {fish, QColor(164, 206, 26)};    // lime
    case Drawing::Anchor: return {anchor, QColor(58, 66, 80)};  // slate
    }
    // Reached when the value matches none of the cases, for instance an integer cast to the enum.
    // The switch has no default label, so compilers can still warn about an enumerator without a
    // case.
    throw std::invalid_argument("no such drawing");
}

// Expects a painter in logical tile units, 90 x 90. The ground covers the whole tile; the light
// top and left edges against the dark bottom and right ones make the card look raised.
void paintCard(QPainter& p) {
    // The far corner (90, 90) lies about 76 from the gradient centre, beyond the radius of 70, so
    // it takes the last colour unchanged.
    QRadialGradient ground(QPointF(38, 34), 70);
    ground.setColorAt(0.0, QColor(255, 253, 246));
    ground.setColorAt(0.6, QColor(244, 238, 222));
    ground.setColorAt(1.0, QColor(212, 202, 180));
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRect(QRectF(0, 0, 90, 90));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255), 1.0));
    p.drawLine(QPointF(1, 1.5), QPointF(88.5, 1.5));
    p.drawLine(QPointF(1.5, 1), QPointF(1.5, 88.5));
    p.setPen(QPen(QColor(160, 148, 124), 1.0));
    p.drawLine(QPointF(1.5, 88.5), QPointF(89, 88.5));
    p.drawLine(QPointF(88.5, 1.5), QPointF(88.5, 89));
    // The frame comes last. A pen 1 wide centred on 0.5 covers the outermost unit of the tile,
    // while the bevel lines at 1.5 lie just inside it.
    p.setPen(QPen(QColor(90, 80, 64), 1.0));
    p.drawRect(QRectF(0.5, 0.5, 89, 89));
}

// Takes the shape already placed in tile coordinates, since shadow offset, pen width and gradients
// are all in tile units. The layers go from back to front: shadow, filled and outlined shape,
// gloss.
void paintSymbol(QPainter& p, const QPainterPath& shape, const QColor& colour) {
    const QRectF r = shape.boundingRect();
    paintSoftShadow(p, shape, QPointF(1.6, 2.4), 2.2, 120);
    QLinearGradient fill(r.topLeft(), r.bottomRight());
    fill.setColorAt(0.0, lighter(colour, 0.45));
    fill.setColorAt(0.45, colour);
    fill.setColorAt(1.0, darker(colour, 0.42));
    p.setPen(QPen(darker(colour, 0.62), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(shape);
    // The clip keeps the gloss inside the shape. It must be undone by the restore, because
    // drawFace() may go on drawing with the same painter.
    p.save();
    p.setClipPath(shape);
    // The ellipse starts above and left of the shape and ends 0.40 of its height below the top, so
    // just its lower curve shows. The sheen runs to 0.45, so the gloss still has a faint visible
    // edge.
    QPainterPath gloss;
    gloss.addEllipse(
        QRectF(r.left() - r.width() * 0.2, r.top() - r.height() * 0.55, r.width() * 1.1, r.height() * 0.95));
    QLinearGradient sheen(r.topLeft(), QPointF(r.left(), r.top() + r.height() * 0.45));
    sheen.setColorAt(0.0, QColor(255, 255, 255, 170));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 25));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawPath(gloss);
    p.restore();
}

}  // namespace

// An unknown drawing throws before any canvas is made. The finished tile is returned without an
// alpha channel, which suits it because paintCard() covers the full area.
QImage drawFace(ui::shipped::Drawing drawing, int scale) {
    const Face face = faceFor(drawing);
    QImage canvas = makeCanvas(90, 90, scale, Qt::white);
    QPainter p;
    beginLogical(p, canvas, scale);
    paintCard(p);
    // Every shape fills the same square in the middle of the tile, so that no
    // face looks smaller than another.
    const QPainterPath shape = face.shape();
    const QRectF bounds = shape.boundingRect();
    // The smaller ratio is taken so that the longer side becomes 62 and the shorter one stays
    // within it. The fish is 88 wide, which gives a factor of about 0.70. The outline adds 1 unit
    // on each side.
    const double fit = std::min(kSymbolBox / bounds.width(), kSymbolBox / bounds.height());
    QTransform place;
    // Read from the last call to the first: the middle of the bounding box goes to the origin, is
    // scaled there, and then lands on the tile centre (45, 45).
    place.translate(45, 45);
    place.scale(fit, fit);
    place.translate(-bounds.center().x(), -bounds.center().y());
    paintSymbol(p, place.map(shape), face.colour);
    // The veins follow paintSymbol() so that neither fill nor gloss covers them. The brush must be
    // cleared, because the painter still holds the symbol's gradient and drawPath() would fill the
    // curves with it.
    if (drawing == ui::shipped::Drawing::Leaf) {
        p.setPen(QPen(darker(face.colour, 0.5), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(place.map(leafVeins()));
    }
    if (drawing == ui::shipped::Drawing::Fish) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255));
        // Only the centre goes through the transform; the radius is in tile units. The hole of
        // radius 5 shrinks to about 3.5, so a white of 3.2 nearly fills it and overlaps the inner
        // edge of the outline.
        p.drawEllipse(place.map(QPointF(26, 45)), 3.2, 3.2);
        p.setBrush(QColor(20, 20, 20));
        p.drawEllipse(place.map(QPointF(27, 45)), 1.7, 1.7);
    }
    // Painting must be finished before the canvas is read for the conversion.
    p.end();
    return canvas.convertToFormat(QImage::Format_RGB32);
}

// Paints from back to front on the same 90 x 90 logical tile as drawFace(): ground, lattice,
// frame, compass rose and bevel. Later layers cover earlier ones, so their order matters.
QImage drawFaceDown(int scale) {
    QImage canvas = makeCanvas(90, 90, scale, Qt::black);
    QPainter p;
    beginLogical(p, canvas, scale);
    QLinearGradient ground(0, 0, 90, 90);
    ground.setColorAt(0.0, QColor(0, 150, 160));
    ground.setColorAt(0.5, QColor(0, 92, 128));
    ground.setColorAt(1.0, QColor(6, 30, 80));
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRect(QRectF(0, 0, 90, 90));

    // A lattice of fine diagonal lines.
    p.save();
    // The lattice stops at 5 units from the edge, under the frame line at 5.5, so the cut ends of
    // the lines are hidden.
    p.setClipRect(QRectF(5, 5, 80, 80));
    p.setPen(QPen(QColor(140, 240, 240, 70), 1.0));
    // With k at -90 a falling line just touches the bottom left corner, and at 90 the top right
    // one, so the values between cover the tile. A step of 10 puts the lines about 7 apart.
    for (int k = -90; k <= 180; k += 10) {
        p.drawLine(QPointF(k, 0), QPointF(k + 90, 90));
        p.drawLine(QPointF(k, 90), QPointF(k + 90, 0));
    }
    p.restore();
    // Inner frame.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(170, 250, 245, 200), 1.4));
    p.drawRoundedRect(QRectF(5.5, 5.5, 79, 79), 4, 4);
    p.setPen(QPen(QColor(0, 30, 50, 160), 1.0));
    p.drawRoundedRect(QRectF(7.5, 7.5, 75, 75), 3, 3);

    // A compass rose in the middle: four long points, four short ones.
    QPainterPath disc;
    disc.addEllipse(QPointF(45, 45), 17, 17);
    QRadialGradient discFill(QPointF(40, 39), 22);
    discFill.setColorAt(0.0, QColor(60, 200, 210));
    discFill.setColorAt(1.0, QColor(0, 60, 100));
    p.setPen(QPen(QColor(170, 250, 245, 220), 1.2));
    p.setBrush(discFill);
    p.drawPath(disc);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(170, 250, 245, 120), 0.8));
    p.drawEllipse(QPointF(45, 45), 12.5, 12.5);
    // Eight corners alternate between outer and inner radius, which makes a four-pointed star
    // around (45, 45). The turn is in radians, with 0 pointing up.
    auto points = [](double outer, double inner, double turn) {
        QPainterPath rose;
        for (int i = 0; i < 8; ++i) {
            const double a = -M_PI / 2 + turn + i * M_PI / 4;
            const double r = i % 2 == 0 ? outer : inner;
            const QPointF pt(45 + r * std::cos(a), 45 + r * std::sin(a));
            i == 0 ? rose.moveTo(pt) : rose.lineTo(pt);
        }
        rose.closeSubpath();
        return rose;
    };
    // The eighth of a turn puts the short points on the diagonals, between the long ones. Their
    // tips end on the rim of the disc at radius 17, while the long tips reach 27 and pass beyond
    // it.
    const QPainterPath minor = points(17, 4.5, M_PI / 4);
    const QPainterPath major = points(27, 6, 0);
    // Both stars cast one shadow from their union; two separate shadows would add up to a darker
    // patch where they overlap.
    paintSoftShadow(p, major.united(minor), QPointF(1, 1.5), 1.5, 120);
    QLinearGradient minorFill(30, 30, 60, 60);
    minorFill.setColorAt(0.0, QColor(120, 220, 225));
    minorFill.setColorAt(1.0, QColor(20, 120, 140));
    p.setPen(QPen(QColor(0, 40, 60), 0.9));
    p.setBrush(minorFill);
    p.drawPath(minor);
    QLinearGradient majorFill(25, 18, 65, 72);
    majorFill.setColorAt(0.0, QColor(245, 255, 255));
    majorFill.setColorAt(1.0, QColor(110, 200, 215));
    // The pen set for the short points stays in force, so both stars get the same outline. The
    // long star comes second and covers the middle of the short one.
    p.setBrush(majorFill);
    p.drawPath(major);
    // The shaded half of each long point gives the rose its relief.
    p.save();
    p.setClipPath(major);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 60, 80, 70));
    for (int i = 0; i < 4; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 2;
        QPainterPath half;
        half.moveTo(45, 45);
        // Each triangle spans the 45 degrees clockwise from a point's axis, so the clip leaves it
        // on one half of that point. Its radius of 30 exceeds the tip at 27, so the shading
        // reaches the end.
        half.lineTo(45 + 30 * std::cos(a), 45 + 30 * std::sin(a));
        half.lineTo(45 + 30 * std::cos(a + M_PI / 4), 45 + 30 * std::sin(a + M_PI / 4));
        half.closeSubpath();
        p.drawPath(half);
    }
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 255, 255));
    p.drawEllipse(QPointF(45, 45), 2.2, 2.2);

    // Bevel.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(150, 240, 240, 170), 1.0));
    p.drawLine(QPointF(0.5, 0.5), QPointF(89.5, 0.5));
    p.drawLine(QPointF(0.5, 0.5), QPointF(0.5, 89.5));
    // The dark edges follow the light ones and so take the two corners that both share.
    p.setPen(QPen(QColor(0, 10, 30, 200), 1.0));
    p.drawLine(QPointF(0.5, 89.5), QPointF(89.5, 89.5));
    p.drawLine(QPointF(89.5, 0.5), QPointF(89.5, 89.5));
    p.end();
    return canvas.convertToFormat(QImage::Format_RGB32);
}

}  // namespace parvona::tools
