// The words drawn into the panels stay legible at 1x and 2x: every capital
// that carries a mark (the dots of Ü, the accent of É, an ogonek) shows its
// marks apart from each other and from the letter, at the size and with the
// rim that the panel draws it in, in every language's words and in a fixture
// of the marked capitals of the Latin scripts.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "painting.h"
#include "picture_words.h"
#include "pictures.h"

namespace parvona::tools {
namespace {

// Bright shapes (the orange fill and the yellow rim) in `image`, counted as
// 8-connected regions: two marks whose rims touch even at a corner count as one.
int brightShapes(const QImage& image) {
    const int w = image.width(), h = image.height();
    std::vector<char> seen(std::size_t(w) * h, 0);
    auto bright = [&](int x, int y) { return qRed(image.pixel(x, y)) >= 200; };
    int shapes = 0;
    std::vector<QPoint> stack;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (seen[std::size_t(y) * w + x] || !bright(x, y)) continue;
            ++shapes;
            stack.push_back({x, y});
            seen[std::size_t(y) * w + x] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = p.x() + dx, ny = p.y() + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        if (seen[std::size_t(ny) * w + nx] || !bright(nx, ny)) continue;
                        seen[std::size_t(ny) * w + nx] = 1;
                        stack.push_back({nx, ny});
                    }
            }
        }
    return shapes;
}

// A capital with a mark: one that decomposes into a letter and combining marks.
bool marked(QChar c) { return c.isUpper() && QString(c).normalized(QString::NormalizationForm_D).size() > 1; }

struct Panel {
    const char* name;
    LetteringPlace place;
    QString english;
};

std::vector<Panel> panels() {
    return {{"win", winLettering(), englishWords().win}, {"lose", loseLettering(), englishWords().lose}};
}

// `letter` alone, at the size it has in `word` on `panel`, lettered as the
// panel letters it, on black.
QImage lettered(const QString& letter, const QString& word, const Panel& panel, int scale) {
    const LetteringPlace& at = panel.place;
    const double size = std::min(fitScale(word, at.box, at.squeeze), fitScale(panel.english, at.box, at.squeeze));
    QImage canvas = makeCanvas(120, 120, scale, Qt::black);
    QPainter p;
    beginLogical(p, canvas, scale);
    paintLettering(p, fittedText(letter, QRectF(0, 0, 120, 120), at.squeeze, size), at.outline);
    p.end();
    return canvas;
}

// The letter and each of its marks, where every mark is drawn apart.
int shapesOf(const QString& letter, const Panel& panel, const QString& word) {
    const LetteringPlace& at = panel.place;
    const double size = std::min(fitScale(word, at.box, at.squeeze), fitScale(panel.english, at.box, at.squeeze));
    const LetteringShapes shapes = letteringShapes(fittedText(letter, QRectF(0, 0, 120, 120), at.squeeze, size));
    int marks = 0;
    for (const auto& m : shapes.marks) {
        bool hole = false;
        for (const auto& other : shapes.marks)
            if (&other != &m && other.bounds.contains(m.bounds)) hole = true;
        if (!hole) ++marks;
    }
    return 1 + marks;
}

// Returns how many letters had marks of their own to check (a cedilla or an
// ogonek that touches its letter is the letter's).
int expectMarksApart(const QString& word, const std::string& where) {
    int checked = 0;
    for (const Panel& panel : panels())
        for (const QChar c : word) {
            if (!marked(c)) continue;
            const int expected = shapesOf(QString(c), panel, word);
            if (expected < 2) continue;
            for (int scale : {1, 2})
                EXPECT_EQ(brightShapes(lettered(QString(c), word, panel, scale)), expected)
                    << where << ", " << panel.name << " panel, " << QString(c).toStdString() << " in "
                    << word.toStdString() << " at scale " << scale;
            ++checked;
        }
    return checked;
}

TEST(Lettering, MarkedCapitalsOfEveryLanguagesWordsShowTheirMarksApart) {
    const std::map<QString, PictureWords> words = translatedWords(QDir(QStringLiteral(PARVONA_TRANSLATIONS_DIR)));
    ASSERT_FALSE(words.empty());
    int checked = 0;
    for (const auto& [language, w] : words) {
        setLetteringLanguage(language);
        for (const QString& word : {w.win, w.lose}) checked += expectMarksApart(word, language.toStdString());
    }
    setLetteringLanguage({});
    // The German and Brazilian win words carry Ü and É, on each panel's lettering.
    EXPECT_GE(checked, 4);
}

// Capitals whose marks lie close to each other or to the letter, drawn at
// the size of the longest words (as long as the English win word).
TEST(Lettering, MarkedCapitalsOfTheLatinScriptsShowTheirMarksApart) {
    const QString fixture = QStringLiteral("ÄÖÜÏËÉÈÊÂÎÔÛÀÇÑÃÕÁÍÓÚŃŚŹŻĄĘ");
    QString word = fixture;
    while (word.size() < englishWords().win.size()) word += QLatin1Char('A');
    // All but Ç, Ą and Ę, whose marks touch their letters.
    EXPECT_GE(expectMarksApart(word.left(englishWords().win.size()), "fixture"), 2 * 12);
}

}  // namespace
}  // namespace parvona::tools

int main(int argc, char** argv) {
    // Drawing needs fonts, not a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
