// Shared drawing helpers: canvases at 1x or 2x, seeded noise, the lettering
// font and the orange-on-yellow lettering of the panels and the OK button.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <limits>
#include <vector>

namespace parvona::tools {

// A canvas of `width` x `height` logical pixels at `scale` device pixels per
// logical pixel, filled with `fill`.
QImage makeCanvas(int width, int height, int scale, QColor fill);

// A painter that draws in logical pixels on a canvas from makeCanvas.
void beginLogical(QPainter& painter, QImage& canvas, int scale);

// Smooth value noise in [0, 1] at a point given in logical pixels; the same
// point gives the same value at every scale. `seed` picks the pattern.
double valueNoise(double x, double y, std::uint32_t seed);
// Sum of `octaves` layers of value noise, each at twice the frequency and
// half the weight of the one before, normalised to [0, 1].
double fractalNoise(double x, double y, double baseCell, int octaves, std::uint32_t seed);

// The bold face in which `text` is drawn, by its script (DejaVu Sans for
// Latin and Cyrillic, Noto Kufi Arabic for Arabic, Noto Sans CJK for Japanese and
// Chinese), loaded from the font file itself so that no font configuration
// changes the drawing. Throws, naming the package, where the file is missing.
// Greek and Hebrew take DejaVu Sans as well; Hindi takes Lohit Devanagari,
// Korean and Taiwan's Chinese Noto Sans CJK KR and TC.
QFont letteringFont(const QString& text);

// The language whose words are lettered from now on ("zh_TW"), by the name
// its translation gives; empty for English. Only Chinese depends on it: Han
// characters are drawn in Taiwan's forms for zh_TW, in the Simplified forms
// otherwise.
void setLetteringLanguage(const QString& language);

// The scale at which `text` in the lettering font just fits into `box`.
double fitScale(const QString& text, const QRectF& box, double squeeze = 1.0);

// The outline of `text` in the lettering font, scaled uniformly to fit into
// `box`, and to no more than `maxScale`, and centred in it. `squeeze` < 1
// narrows the letters.
QPainterPath fittedText(const QString& text, const QRectF& box, double squeeze = 1.0,
                        double maxScale = std::numeric_limits<double>::infinity());

// `text` fitted into `box` with letters no larger than those of `english`
// fitted into `englishBox` (by default the same box): a translated word
// keeps the English word's lettering, smaller only where it is longer.
QPainterPath fittedLike(const QString& text, const QString& english, const QRectF& box, double squeeze,
                        const QRectF& englishBox = QRectF());

// The contours of lettering: the letters' bodies, and the marks that lie
// wholly above the capitals or below the baseline (the dots of Ü, the accent
// of É; an ogonek, which touches its letter, is the letter's).
struct LetteringShapes {
    struct Shape {
        QPainterPath path;
        QRectF bounds;
    };
    std::vector<Shape> bodies, marks;
};
LetteringShapes letteringShapes(const QPainterPath& letters);

// Where a picture draws its word: the box it fits into, in which the
// English word also sets the largest size, how much narrower its letters
// are drawn, and its rim in logical px.
struct LetteringPlace {
    QRectF box;
    double squeeze;
    double outline;
};

// Orange capitals with a yellow outline, a dark drop shadow and a gloss on
// their upper half. `outline` is the width of the yellow rim in logical px.
void paintLettering(QPainter& painter, const QPainterPath& letters, double outline);

// A soft shadow of `shape`, built from widening translucent strokes.
void paintSoftShadow(QPainter& painter, const QPainterPath& shape, QPointF offset, double blur, int alpha);

// Helpers for colours.
QColor mix(const QColor& a, const QColor& b, double t);
QColor lighter(const QColor& c, double t);  // towards white by t in [0, 1]
QColor darker(const QColor& c, double t);   // towards black by t in [0, 1]

double smoothstep(double edge0, double edge1, double x);

}  // namespace parvona::tools
