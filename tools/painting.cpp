// Shared drawing helpers.
#include "painting.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainterPathStroker>
#include <QLinearGradient>
#include <QStringList>
#include <QTransform>

#include <algorithm>
#include <string>
#include <cmath>
#include <limits>
#include <vector>
#include <stdexcept>

namespace parvona::tools {
namespace {

// Mixes both coordinates and the seed in wrapping unsigned 64-bit arithmetic, so negative
// coordinates are well defined and equal arguments give equal results on every run. The separate
// multipliers for x and y keep a point and its mirror (y, x) from sharing a value.
std::uint32_t hash(std::int64_t x, std::int64_t y, std::uint32_t seed) {
    auto h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ULL;
    h ^= static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4FULL + seed * 0x165667B19E3779F9ULL;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
}

// Keeps the low 24 bits and divides by their largest value, so both ends are reachable: 0 gives
// 0.0 and 0xFFFFFF gives exactly 1.0.
double lattice(std::int64_t x, std::int64_t y, std::uint32_t seed) {
    return (hash(x, y, seed) & 0xFFFFFFU) / double(0xFFFFFF);
}

}  // namespace

QImage makeCanvas(int width, int height, int scale, QColor fill) {
    QImage canvas(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the fill has to come before any drawing.
    canvas.fill(fill);
    return canvas;
}

// The painter stays active on return: the caller must end it before the canvas goes away. The
// scale set here is also what paintLettering reads back to learn the size of a device pixel.
void beginLogical(QPainter& painter, QImage& canvas, int scale) {
    painter.begin(&canvas);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.scale(scale, scale);
}

// The edges must differ, since their distance is the divisor. Values outside them are held at 0 or
// 1; with edges 0 and 1, x = 0.25 gives 0.0625 * 2.5 = 0.15625.
double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

double valueNoise(double x, double y, std::uint32_t seed) {
    // Floor, not a plain cast, keeps negative points right: -0.25 belongs to cell -1 with fraction
    // 0.75. A cast would choose cell 0 and a negative fraction, which smoothstep would flatten to
    // 0.
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int64_t>(fx), iy = static_cast<std::int64_t>(fy);
    // The eased fractions have zero slope at the cell edges, so neighbouring cells meet without a
    // visible crease.
    const double tx = smoothstep(0, 1, x - fx), ty = smoothstep(0, 1, y - fy);
    const double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    const double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// Needs at least one octave and a non-zero baseCell, as both the total weight and the cell size
// are divisors.
double fractalNoise(double x, double y, double baseCell, int octaves, std::uint32_t seed) {
    double sum = 0, weight = 1, total = 0, cell = baseCell;
    for (int i = 0; i < octaves; ++i) {
        // Each octave gets its own seed, so that the finer layers are not shrunken copies of the
        // first.
        sum += weight * valueNoise(x / cell, y / cell, seed + static_cast<std::uint32_t>(i) * 7919U);
        total += weight;
        weight *= 0.5;
        cell *= 0.5;
    }
    // Three octaves weigh 1 + 0.5 + 0.25 = 1.75; dividing by that total brings the sum back into
    // the range of a single layer.
    return sum / total;
}

namespace {

// The family of the first font file found, added once.
QString familyFrom(const QStringList& files, const QString& family, const char* package) {
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(file);
        // A negative id means the file is missing or unreadable as a font, so the next candidate
        // is tried.
        if (id < 0) continue;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // An empty family name accepts whatever family the file reports first. A collection holds
        // several, so its callers must name the one they want.
        if (family.isEmpty() && !families.isEmpty()) return families.front();
        if (families.contains(family)) return family;
    }
    throw std::runtime_error(std::string("no lettering font for these words: install ") + package);
}

enum class Script { Latin, Arabic, Japanese, Chinese, Devanagari, Korean, TraditionalChinese };

// Whose words are being lettered: Han characters alone are the same
// characters in Simplified and Traditional writing, drawn in different forms.
QString& letteringLanguage() {
    static QString language;
    return language;
}

// Japanese words carry kana, Korean ones Hangul; Han characters alone are
// drawn in their Chinese forms, Taiwan's in its own.
Script scriptOf(const QString& text) {
    bool han = false;
    for (const QChar c : text) {
        switch (c.script()) {
        case QChar::Script_Arabic: return Script::Arabic;
        case QChar::Script_Devanagari: return Script::Devanagari;
        case QChar::Script_Hangul: return Script::Korean;
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana: return Script::Japanese;
        case QChar::Script_Han: han = true; break;
        default: break;
        }
    }
    if (!han) return Script::Latin;
    return letteringLanguage() == QLatin1String("zh_TW") ? Script::TraditionalChinese : Script::Chinese;
}

QString familyFor(Script script) {
    static const QString kNotoCjk = QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc");
    static const QString latin =
        familyFrom({QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"),
                    QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf")},
                   {}, "fonts-dejavu-core");
    switch (script) {
    case Script::Latin: return latin;
    case Script::Arabic: {
        // Kufi's open, even strokes keep the word's dots apart at the clock
        // plate's 9 px; the file is the same in Debian 12, 13 and 14.
        static const QString arabic = familyFrom(
            {QStringLiteral("/usr/share/fonts/truetype/noto/NotoKufiArabic-Bold.ttf")}, {}, "fonts-noto-core");
        return arabic;
    }
    // One collection holds both, each with its own forms of the shared characters.
    case Script::Japanese: {
        static const QString japanese =
            familyFrom({kNotoCjk}, QStringLiteral("Noto Sans CJK JP"), "fonts-noto-cjk");
        return japanese;
    }
    case Script::Chinese: {
        static const QString chinese = familyFrom({kNotoCjk}, QStringLiteral("Noto Sans CJK SC"), "fonts-noto-cjk");
        return chinese;
    }
    case Script::TraditionalChinese: {
        static const QString traditional =
            familyFrom({kNotoCjk}, QStringLiteral("Noto Sans CJK TC"), "fonts-noto-cjk");
        return traditional;
    }
    case Script::Korean: {
        static const QString korean = familyFrom({kNotoCjk}, QStringLiteral("Noto Sans CJK KR"), "fonts-noto-cjk");
        return korean;
    }
    // One weight only, made bold by the toolkit as the window's text is.
    case Script::Devanagari: {
        static const QString devanagari =
            familyFrom({QStringLiteral("/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf")}, {},
                       "fonts-lohit-deva");
        return devanagari;
    }
    }
    return latin;
}

}  // namespace

void setLetteringLanguage(const QString& language) { letteringLanguage() = language; }

QFont letteringFont(const QString& text) {
    QFont font(familyFor(scriptOf(text)));
    font.setBold(true);
    // The size is only a unit, as the outlines are scaled afterwards. Every scale that fitScale
    // returns is relative to it, so measuring and drawing must use the same font.
    font.setPixelSize(100);
    // Hinting would bend the outlines to the pixel grid of this size, and the distortion would be
    // scaled along with them.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    // The family's own glyphs only: a character it lacks would come from
    // whatever font the machine has, and the pictures would differ by machine.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

namespace {

QPainterPath letteringPath(const QString& text) {
    const QFont font = letteringFont(text);
    QPainterPath path;
    path.addText(0, 0, font, text);
    // A family of one weight (Lohit Devanagari) is made bold as its bold
    // face would be, its strokes widened on both sides: the outlines that
    // the toolkit gives are the regular ones.
    if (!QFontInfo(font).bold()) {
        QPainterPathStroker widen;
        widen.setWidth(0.06 * font.pixelSize());
        widen.setJoinStyle(Qt::RoundJoin);
        widen.setCapStyle(Qt::RoundCap);
        path = path.united(widen.createStroke(path)).simplified();
    }
    return path;
}

// The squeeze narrows only the width, so it can free room for taller letters. Bounds of 400x80 in
// a 100x40 box give min(0.25, 0.5) = 0.25, but with a squeeze of 0.5 both ratios are 0.5. The
// bounds must not be empty, as both sides are divisors.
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
    // Each QTransform call acts before the ones already made, so read these upwards: the outline
    // is centred on the origin, scaled there, then moved to the middle of the box. In another
    // order the scaling would shift the word.
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(s * squeeze, s);
    t.translate(-bounds.center().x(), -bounds.center().y());
    return t.map(path);
}

QPainterPath fittedLike(const QString& text, const QString& english, const QRectF& box, double squeeze,
                        const QRectF& englishBox) {
    // The English word's scale is passed as the upper limit. If it fits at 0.5, a longer word that
    // fits at 0.3 is drawn at 0.3, and a shorter one that would fit at 0.8 stays at 0.5.
    return fittedText(text, box, squeeze, fitScale(english, englishBox.isNull() ? box : englishBox, squeeze));
}

void paintSoftShadow(QPainter& painter, const QPainterPath& shape, QPointF offset, double blur, int alpha) {
    painter.save();
    painter.translate(offset);
    const int steps = 6;
    // Strokes run from the widest, reaching `blur` beyond the shape, to the narrowest. Points near
    // the shape are covered by more layers, which makes the shadow fade outwards.
    for (int i = steps; i >= 1; --i) {
        const double w = blur * 2.0 * i / steps;
        // Integer division: an alpha of 200 gives 33 for each layer, and an alpha below 6 gives no
        // shadow at all.
        QColor c(0, 0, 0, alpha / steps);
        painter.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(c);
        painter.drawPath(shape);
    }
    painter.restore();
}

LetteringShapes letteringShapes(const QPainterPath& letters) {
    std::vector<QPainterPath> contours;
    for (int i = 0; i < letters.elementCount(); ++i) {
        const QPainterPath::Element e = letters.elementAt(i);
        if (e.isMoveTo()) {
            contours.emplace_back();
            contours.back().moveTo(e);
        } else if (e.isLineTo()) {
            contours.back().lineTo(e);
        } else if (e.isCurveTo()) {
            contours.back().cubicTo(e, letters.elementAt(i + 1), letters.elementAt(i + 2));
            i += 2;
        }
    }
    LetteringShapes out;
    double tallest = 0;
    for (const QPainterPath& c : contours) tallest = std::max(tallest, c.boundingRect().height());
    // The bodies reach the top of the capitals and the baseline; marks lie
    // wholly above the one or below the other.
    double top = std::numeric_limits<double>::infinity(), bottom = -top;
    for (const QPainterPath& c : contours) {
        const QRectF b = c.boundingRect();
        if (b.height() < 0.5 * tallest) continue;
        top = std::min(top, b.top());
        bottom = std::max(bottom, b.bottom());
    }
    for (const QPainterPath& c : contours) {
        const QRectF b = c.boundingRect();
        const bool mark = b.bottom() <= top + 0.01 * tallest || b.top() >= bottom - 0.01 * tallest;
        (mark ? out.marks : out.bodies).push_back({c, b});
    }
    return out;
}

namespace {

// Strict comparisons: ranges that merely touch do not overlap.
bool overlap(double a0, double a1, double b0, double b1) { return a0 < b1 && b0 < a1; }

// Moves the marks, where they lie too close for their rims, up from (or
// down from) their letter and apart from each other, so that between the
// yellow of any two shapes a device pixel and a half of dark remains.
void spaceMarks(LetteringShapes& shapes, double outline, double markRim, double devicePixel) {
    const double clear = 1.5 * devicePixel;
    for (auto& m : shapes.marks) {
        const bool above = m.bounds.center().y() < shapes.bodies.front().bounds.center().y();
        double shift = 0;
        for (const auto& b : shapes.bodies) {
            if (!overlap(m.bounds.left(), m.bounds.right(), b.bounds.left(), b.bounds.right())) continue;
            const double gap = above ? b.bounds.top() - m.bounds.bottom() : m.bounds.top() - b.bounds.bottom();
            shift = std::max(shift, outline + markRim + clear - gap);
        }
        if (shift > 0) {
            const double dy = above ? -shift : shift;
            m.path.translate(0, dy);
            m.bounds.translate(0, dy);
        }
    }
    // Stacked on one side of the letter (the tone marks over the circumflex
    // of Vietnamese Ế and Ầ): the outer one moves further out. A contour
    // inside another is its hole (the ring of Å), not a mark of its own.
    for (std::size_t i = 0; i < shapes.marks.size(); ++i)
        for (std::size_t j = 0; j < shapes.marks.size(); ++j) {
            auto& inner = shapes.marks[i];
            auto& outer = shapes.marks[j];
            if (i == j ||
                !overlap(inner.bounds.left(), inner.bounds.right(), outer.bounds.left(), outer.bounds.right()))
                continue;
            const double body = shapes.bodies.front().bounds.center().y();
            const bool above = inner.bounds.center().y() < body;
            if (above != (outer.bounds.center().y() < body)) continue;
            if (outer.bounds.contains(inner.bounds) || inner.bounds.contains(outer.bounds)) continue;
            if (above ? outer.bounds.center().y() >= inner.bounds.center().y()
                      : outer.bounds.center().y() <= inner.bounds.center().y())
                continue;
            const double gap = above ? inner.bounds.top() - outer.bounds.bottom()
                                     : outer.bounds.top() - inner.bounds.bottom();
            const double shift = 2 * markRim + clear - gap;
            if (shift <= 0) continue;
            const double dy = above ? -shift : shift;
            outer.path.translate(0, dy);
            outer.bounds.translate(0, dy);
        }
    // Side by side over one letter (the two dots of Ü): apart by halves.
    for (std::size_t i = 0; i < shapes.marks.size(); ++i)
        for (std::size_t j = i + 1; j < shapes.marks.size(); ++j) {
            auto& l = shapes.marks[i].bounds.left() <= shapes.marks[j].bounds.left() ? shapes.marks[i]
                                                                                     : shapes.marks[j];
            auto& r = &l == &shapes.marks[i] ? shapes.marks[j] : shapes.marks[i];
            if (!overlap(l.bounds.top(), l.bounds.bottom(), r.bounds.top(), r.bounds.bottom())) continue;
            const double gap = r.bounds.left() - l.bounds.right();
            if (gap < 0 || gap > l.bounds.width() * 2) continue;
            const double half = (2 * markRim + clear - gap) / 2;
            if (half <= 0) continue;
            l.path.translate(-half, 0);
            l.bounds.translate(-half, 0);
            r.path.translate(half, 0);
            r.bounds.translate(half, 0);
        }
}

void strokeRims(QPainter& painter, const QPainterPath& shape, const QRectF& r, double outline) {
    painter.setBrush(Qt::NoBrush);
    // A stroke is centred on the outline, so only half its width shows outside: hence twice the
    // rim. The extra 1.2 leaves 0.6 of dark beyond the yellow drawn on top.
    painter.setPen(QPen(QColor(90, 40, 0), outline * 2.0 + 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(shape);
    // `r` is the whole word's rectangle, not the shape's, so letters and marks share one run of
    // colour.
    QLinearGradient rim(r.topLeft(), r.bottomLeft());
    rim.setColorAt(0.0, QColor(255, 255, 170));
    rim.setColorAt(0.5, QColor(255, 236, 40));
    rim.setColorAt(1.0, QColor(240, 200, 0));
    painter.setPen(QPen(QBrush(rim), outline * 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(shape);
}

}  // namespace

// Layers go from back to front: shadow, rims, orange fill, gloss. The fill must follow the rims,
// as it covers the half of each stroke that falls inside the letters.
void paintLettering(QPainter& painter, const QPainterPath& word, double outline) {
    painter.save();
    // The marks over and under the letters (the dots of Ü, the accent of É)
    // get a narrow rim, and room where the letters' rims would close the gap
    // to them at this resolution.
    LetteringShapes shapes = letteringShapes(word);
    QPainterPath letters = word;
    const double markRim = std::min(outline, 0.5);
    if (!shapes.marks.empty() && !shapes.bodies.empty()) {
        // m22 is the number of device pixels per logical pixel, so at 2x a device pixel is 0.5
        // here. The lower limit of 0.01 prevents a division by zero.
        spaceMarks(shapes, outline, markRim, 1.0 / std::max(0.01, painter.worldTransform().m22()));
        letters = QPainterPath();
        // Holes are contours among the bodies, so the rebuilt path needs the word's own fill rule
        // to leave them open.
        letters.setFillRule(word.fillRule());
        for (const auto& b : shapes.bodies) letters.addPath(b.path);
    }
    // Measured on the word as passed in, before any mark moved, so the gradients run alike at 1x
    // and 2x although the marks may shift by different amounts.
    const QRectF r = word.boundingRect();
    QPainterPath all = letters;
    for (const auto& m : shapes.marks) all.addPath(m.path);
    if (shapes.bodies.empty()) letters = all;
    paintSoftShadow(painter, all, QPointF(outline * 0.6, outline * 1.1), outline * 1.4, 200);

    // A thin dark line around the yellow keeps the letters crisp on light
    // ground.
    strokeRims(painter, letters, r, outline);
    if (!shapes.bodies.empty())
        for (const auto& m : shapes.marks) strokeRims(painter, m.path, r, markRim);

    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0.0, QColor(255, 196, 60));
    fill.setColorAt(0.45, QColor(255, 140, 0));
    fill.setColorAt(1.0, QColor(214, 78, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(all);

    // Gloss: a pale band over the upper part of every letter.
    painter.setClipPath(all);
    QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.top() + r.height() * 0.55));
    gloss.setColorAt(0.0, QColor(255, 255, 255, 150));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 10));
    painter.setBrush(gloss);
    // The band stops at 48 per cent of the height while its gradient runs to 55, so it ends at an
    // alpha of about 28 instead of fading out. The clip set above keeps it inside the letters.
    painter.drawRect(QRectF(r.left() - 2, r.top() - 2, r.width() + 4, r.height() * 0.48 + 2));
    painter.restore();
}

// Holds t to [0, 1] and rounds to nearest, so every channel stays valid: halfway from 0 to 255
// gives 128. Alpha is mixed like the colours.
QColor mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()), m(a.alpha(), b.alpha()));
}

// The target takes the alpha of `c`, so only the colour changes and a translucent colour stays as
// translucent.
QColor lighter(const QColor& c, double t) { return mix(c, QColor(255, 255, 255, c.alpha()), t); }
QColor darker(const QColor& c, double t) { return mix(c, QColor(0, 0, 0, c.alpha()), t); }

}  // namespace parvona::tools
