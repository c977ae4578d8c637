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
#include "painting.h"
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
#include <string_view>
#include <vector>

namespace {

using namespace parvona::tools;
namespace shipped = parvona::ui::shipped;

// Replaces any earlier file entirely. A failed open leaves the stream in a failed state, so the
// one test after the write reports that as well.
void writeBytes(const QString& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.toStdString());
}

// `format` must have 32 bits per pixel, since the rows are read as QRgb.
std::vector<std::uint32_t> pixels(const QImage& picture, QImage::Format format) {
    // The canvases are premultiplied; converting gives plain colour values, with the alpha kept
    // for ARGB32 and dropped for RGB32.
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

// Encodes into memory first, so a picture that cannot be encoded throws before the existing file
// is touched.
void writeQt(const QString& path, const QImage& picture, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, format, quality)) throw std::runtime_error("cannot encode " + path.toStdString());
    writeBytes(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// A string_view need not end in a zero byte, so its length is passed along.
QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

QImage drawBuiltin(shipped::Builtin which, int scale, const PictureWords& words) {
    using shipped::Builtin;
    switch (which) {
    case Builtin::Background: return drawBackground(scale, words.time);
    case Builtin::TileBack: return drawTileBack(scale);
    case Builtin::Win: return drawWinPanel(scale, words.win);
    case Builtin::Lose: return drawLosePanel(scale, words.lose);
    case Builtin::Ok: return drawOkButton(scale);
    }
    // Reached only by a value outside the enumerators, which the cast from an index in
    // writeBuiltins could produce.
    throw std::invalid_argument("no such built-in picture");
}

// The built-in pictures that carry words (`worded`), or the others, at 1x and 2x.
void writeBuiltins(const QDir& dir, const PictureWords& words, bool worded) {
    // The index is cast to shipped::Builtin below, so kBuiltins must keep the order of the
    // enumerators; otherwise pictures would land under each other's names.
    for (std::size_t k = 0; k < shipped::kBuiltins.size(); ++k) {
        const shipped::BuiltinFile& file = shipped::kBuiltins[k];
        if (file.carriesWords != worded) continue;
        for (int scale : {1, 2}) {
            const QString name =
                latin1(file.name) + (scale == 1 ? QString() : QStringLiteral("@2x")) + latin1(file.extension);
            const QImage picture = drawBuiltin(static_cast<shipped::Builtin>(k), scale, words);
            // Anything other than .jpg is written as a GIF, whatever its extension says.
            if (file.extension == ".jpg") {
                writeQt(dir.filePath(name), picture, "JPG", 95);
            } else {
                writeGif(dir.filePath(name), picture, true);
            }
        }
    }
}

void writeAll(const QDir& builtin, const QDir& folder, const QDir& translations) {
    writeBuiltins(builtin, englishWords(), true);
    writeBuiltins(builtin, englishWords(), false);
    for (const auto& [language, words] : translatedWords(translations)) {
        if (!builtin.mkpath(language)) throw std::runtime_error("cannot create " + language.toStdString());
        setLetteringLanguage(language);
        writeBuiltins(QDir(builtin.filePath(language)), words, true);
    }
    setLetteringLanguage({});
    const int ico = shipped::kIcoSize;
    writeBytes(builtin.filePath("parvona.ico"), encodeIcon(ico, pixels(drawIcon(ico), QImage::Format_ARGB32)));
    if (!builtin.mkpath(QStringLiteral("icons"))) throw std::runtime_error("cannot create the icons folder");
    for (const int size : shipped::kIconSizes)
        writeQt(builtin.filePath(QStringLiteral("icons/parvona-%1.png").arg(size)), drawIcon(size), "PNG", -1);

    for (const shipped::Face& face : shipped::kFaces)
        writeGif(folder.filePath(latin1(face.file)), drawFace(face.drawing, 1), false);
    writeGif(folder.filePath(latin1(shipped::kFaceDownFile)), drawFaceDown(1), true);
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing needs fonts, not a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform while this object is constructed, so the variable has to be set
    // before it; a value the user has set is kept.
    QGuiApplication app(argc, argv);
    // Counted after the application object exists, because Qt removes the options it recognises
    // from argc and argv. A wrong count returns 2, a failure while drawing or writing returns 1.
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s BUILTIN_DIR FOLDER_DIR TRANSLATIONS_DIR\n", argv[0]);
        return 2;
    }
    try {
        const QDir builtin(QString::fromLocal8Bit(argv[1]));
        const QDir folder(QString::fromLocal8Bit(argv[2]));
        // mkpath also succeeds for a folder that already exists, so repeated runs pass.
        if (!QDir().mkpath(builtin.path()) || !QDir().mkpath(folder.path()))
            throw std::runtime_error("cannot create the output folders");
        const QDir translations(QString::fromLocal8Bit(argv[3]));
        // Without this test a mistyped folder would merely list no .ts files, and the run would
        // succeed without any translated pictures.
        if (!translations.exists()) throw std::runtime_error("no folder " + std::string(argv[3]));
        writeAll(builtin, folder, translations);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "parvona_draw: %s\n", e.what());
        return 1;
    }
    return 0;
}
