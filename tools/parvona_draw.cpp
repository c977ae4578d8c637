// Draws every picture of the game and writes the files that the source tree
// carries: the built-in pictures and the picture folder. The background and
// the two panels, which carry words, are drawn again in every language that
// TRANSLATIONS_DIR has a .ts file for, into BUILTIN_DIR/<language>. The
// output depends only on this program, its fonts and the words, so running
// it again rewrites the same bytes.
//
//   parvona_draw BUILTIN_DIR FOLDER_DIR TRANSLATIONS_DIR
#include "gif_writer.h"
#include "icon_writer.h"
#include "picture_words.h"
#include "pictures.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <array>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace parvona::tools;

void writeBytes(const QString& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.toStdString());
}

std::vector<std::uint32_t> pixels(const QImage& picture, QImage::Format format) {
    const QImage image = picture.convertToFormat(format);
    std::vector<std::uint32_t> out;
    out.reserve(std::size_t(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        out.insert(out.end(), row, row + image.width());
    }
    return out;
}

void writeGif(const QString& path, const QImage& picture, bool dither) {
    const std::vector<std::uint32_t> rgb = pixels(picture, QImage::Format_RGB32);
    writeBytes(path, encodeGif(quantize(picture.width(), picture.height(), rgb, dither)));
}

void writeQt(const QString& path, const QImage& picture, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, format, quality)) throw std::runtime_error("cannot encode " + path.toStdString());
    writeBytes(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// The pictures that carry words: the background and the two panels.
void writeWorded(const QDir& dir, const PictureWords& words) {
    for (int scale : {1, 2}) {
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@2x");
        writeQt(dir.filePath("background" + suffix + ".jpg"), drawBackground(scale, words.time), "JPG", 95);
        writeGif(dir.filePath("win" + suffix + ".gif"), drawWinPanel(scale, words.win), true);
        writeGif(dir.filePath("lose" + suffix + ".gif"), drawLosePanel(scale, words.lose), true);
    }
}

void writeAll(const QDir& builtin, const QDir& folder, const QDir& translations) {
    writeWorded(builtin, englishWords());
    for (int scale : {1, 2}) {
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@2x");
        writeGif(builtin.filePath("tileback" + suffix + ".gif"), drawTileBack(scale), true);
        writeGif(builtin.filePath("ok" + suffix + ".gif"), drawOkButton(scale), true);
    }
    for (const auto& [language, words] : translatedWords(translations)) {
        if (!builtin.mkpath(language)) throw std::runtime_error("cannot create " + language.toStdString());
        writeWorded(QDir(builtin.filePath(language)), words);
    }
    writeBytes(builtin.filePath("parvona.ico"), encodeIcon(32, pixels(drawIcon(32), QImage::Format_ARGB32)));
    builtin.mkpath(QStringLiteral("icons"));
    for (int size : {32, 64, 128})
        writeQt(builtin.filePath(QStringLiteral("icons/parvona-%1.png").arg(size)), drawIcon(size), "PNG", -1);

    static const std::array<const char*, kFaceCount> names{"a",  "b",  "c",  "d",  "e",  "f",
                                                           "8",  "9",  "10", "11", "12", "13"};
    for (int id = 0; id < kFaceCount; ++id)
        writeGif(folder.filePath(QString::fromLatin1(names[std::size_t(id)]) + ".gif"), drawFace(id, 1), false);
    writeGif(folder.filePath(QStringLiteral("back_m.gif")), drawFaceDown(1), true);
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing needs fonts, not a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s BUILTIN_DIR FOLDER_DIR TRANSLATIONS_DIR\n", argv[0]);
        return 2;
    }
    try {
        const QDir builtin(QString::fromLocal8Bit(argv[1]));
        const QDir folder(QString::fromLocal8Bit(argv[2]));
        if (!QDir().mkpath(builtin.path()) || !QDir().mkpath(folder.path()))
            throw std::runtime_error("cannot create the output folders");
        const QDir translations(QString::fromLocal8Bit(argv[3]));
        if (!translations.exists()) throw std::runtime_error("no folder " + std::string(argv[3]));
        writeAll(builtin, folder, translations);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "parvona_draw: %s\n", e.what());
        return 1;
    }
    return 0;
}
