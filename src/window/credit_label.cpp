#include "credit_label.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

namespace parvona::ui {

namespace {

struct PatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

const FcChar8* text8(const QByteArray& bytes) { return reinterpret_cast<const FcChar8*>(bytes.constData()); }

// Fontconfig's best bold sans-serif font for `family` (none: any) in text of
// the language `tag` ("en", "zh-cn"), and whether that font is made for it.
struct Matched {
    QString family;
    bool hasLanguage = false;
};

Matched match(const QByteArray& family, const QByteArray& tag) {
    Pattern pattern(FcPatternCreate());
    if (!pattern) return {};
    if (!family.isEmpty()) FcPatternAddString(pattern.get(), FC_FAMILY, text8(family));
    FcPatternAddString(pattern.get(), FC_FAMILY, text8("sans-serif"));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
    FcPatternAddString(pattern.get(), FC_LANG, text8(tag));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern font(FcFontMatch(nullptr, pattern.get(), &result));
    Matched out;
    FcChar8* name = nullptr;
    if (!font || FcPatternGetString(font.get(), FC_FAMILY, 0, &name) != FcResultMatch) return out;
    out.family = QString::fromUtf8(reinterpret_cast<const char*>(name));
    FcLangSet* languages = nullptr;
    out.hasLanguage = FcPatternGetLangSet(font.get(), FC_LANG, 0, &languages) == FcResultMatch &&
                      FcLangSetHasLang(languages, text8(tag)) != FcLangDifferentLang;
    return out;
}

// Whether some installed font has each letter of `text` (format marks such
// as the right-to-left mark aside, which are not drawn).
bool installedFontsHave(const QString& text) {
    const Pattern any(FcPatternCreate());
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> charsets(FcObjectSetBuild(FC_CHARSET, nullptr),
                                                                         &FcObjectSetDestroy);
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(FcFontList(nullptr, any.get(), charsets.get()),
                                                                  &FcFontSetDestroy);
    if (!fonts) return false;
    const QList<uint> letters = text.toUcs4();
    return std::all_of(letters.begin(), letters.end(), [&](uint letter) {
        if (QChar::category(letter) == QChar::Other_Format || QChar::isSpace(letter)) return true;
        for (int i = 0; i < fonts->nfont; ++i) {
            FcCharSet* charset = nullptr;
            if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch &&
                FcCharSetHasChar(charset, letter))
                return true;
        }
        return false;
    });
}

}  // namespace

void CreditLabel::paintEvent(QPaintEvent* event) {
    const QFontMetricsF metrics(font());
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    QTextLayout layout(text(), font());
    layout.setTextOption(option);
    layout.beginLayout();
    bool taller = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(contentsRect().width());
        taller = taller || line.height() > metrics.height() + 0.5;
    }
    layout.endLayout();
    // Lines of the label's own font are the toolkit's to draw.
    if (!taller) {
        QLabel::paintEvent(event);
        return;
    }
    const QPointF origin = contentsRect().topLeft();
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        // Each baseline where a line of the label's font would have it.
        const qreal baseline = i * metrics.lineSpacing() + metrics.ascent();
        line.setPosition(QPointF(0, baseline - line.ascent()));
        line.draw(&painter, origin);
    }
}

void useTheDesignsFontLanguage() {
    if (!qEnvironmentVariableIsSet("FC_LANG")) qputenv("FC_LANG", "en");
}

QString designFamily(const QString& family) {
    const Matched matched = match(family.toUtf8(), "en");
    return matched.family.isEmpty() ? family : matched.family;
}

QString languageFamily(const QString& language) {
    // Fontconfig writes a language as RFC 3066 does: "zh-cn" for "zh_CN".
    const Matched matched = match({}, language.toLower().replace(QLatin1Char('_'), QLatin1Char('-')).toUtf8());
    return matched.hasLanguage ? matched.family : QString();
}

bool drawable(const QString& text, const QFont& font) {
    // The toolkit lays out a script that no font has (Devanagari without a
    // Devanagari font) in boxes of a glyph engine of its own, whose glyphs are
    // not the missing glyph: so the system's fonts are asked for the letters too.
    if (!installedFontsHave(text)) return false;
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return std::none_of(runs.begin(), runs.end(), [](const QGlyphRun& run) {
        const QList<quint32> glyphs = run.glyphIndexes();
        return std::find(glyphs.begin(), glyphs.end(), 0U) != glyphs.end();
    });
}

}  // namespace parvona::ui
