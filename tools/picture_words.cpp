// The pictures' words are kept with the program's texts, in the context
// "Pictures" of translations/parvona_<language>.ts: lupdate extracts them
// from this file, translators meet them in Qt Linguist beside the rest, and
// the translations' completeness check covers them. This tool reads the .ts
// files themselves rather than the compiled .qm ones, so that redrawing the
// pictures needs no build of the program's translations.
#include "picture_words.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>

#include <stdexcept>

namespace parvona::tools {
namespace {

constexpr const char* kContext = "Pictures";

// Each word is drawn in the English word's letters, or smaller where it is
// longer, to fit its place; the comments tell the translators so.

//: Drawn in capitals across the top of the panel shown when every pair is
//: found; no final punctuation, as in English. A word longer than the
//: English one is drawn in smaller letters to fit: keep it short.
const char* const kWin = QT_TRANSLATE_NOOP("Pictures", "CONGRATULATIONS");
//: Drawn in capitals across the top of the panel shown when the time runs
//: out, over a red cross: the game's "game over", not a sentence. A text
//: longer than the English one is drawn in smaller letters to fit.
const char* const kLose = QT_TRANSLATE_NOOP("Pictures", "GAME OVER");
//: Engraved in capitals on the small plate over the clock, which counts the
//: seconds left. The plate holds about six letters: one short word.
const char* const kTime = QT_TRANSLATE_NOOP("Pictures", "TIME");

struct Translation {
    QString language;
    std::map<QString, QString> texts;  // source -> translation, finished ones only
};

Translation readTs(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    QXmlStreamReader xml(&file);
    Translation out;
    QString context, source, translation;
    bool finished = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("TS")) {
                out.language = xml.attributes().value(QLatin1String("language")).toString();
            } else if (name == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                source.clear();
                translation.clear();
                finished = false;
            } else if (name == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (name == QLatin1String("translation")) {
                finished = xml.attributes().value(QLatin1String("type")).isEmpty();
                translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            if (context == QLatin1String(kContext) && finished && !translation.isEmpty())
                out.texts[source] = translation;
        }
    }
    if (xml.hasError()) throw std::runtime_error(path.toStdString() + ": " + xml.errorString().toStdString());
    return out;
}

}  // namespace

PictureWords englishWords() {
    return {QString::fromLatin1(kWin), QString::fromLatin1(kLose), QString::fromLatin1(kTime)};
}

std::map<QString, PictureWords> translatedWords(const QDir& translations) {
    std::map<QString, PictureWords> out;
    const QStringList files = translations.entryList({QStringLiteral("parvona_*.ts")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        const Translation t = readTs(translations.filePath(name));
        if (t.language.isEmpty() || t.language == QLatin1String("en")) continue;
        auto word = [&t](const char* english) {
            const auto found = t.texts.find(QString::fromLatin1(english));
            return found != t.texts.end() ? found->second : QString::fromLatin1(english);
        };
        const PictureWords words{word(kWin), word(kLose), word(kTime)};
        const PictureWords english = englishWords();
        if (words.win == english.win && words.lose == english.lose && words.time == english.time) continue;
        out[t.language] = words;
    }
    return out;
}

}  // namespace parvona::tools
