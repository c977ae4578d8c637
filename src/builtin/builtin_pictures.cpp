// Built-in pictures from the program's resources.
#include "builtin_pictures.h"

#include <QGuiApplication>
#include <QImage>
#include <QResource>

#include <array>
#include <optional>
#include <span>
#include <system_error>
#include <thread>

#include "decoded_image.h"
#include "picture_file.h"
#include "threads.h"
#include "translations.h"

namespace parvona::ui {

namespace {

QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

QString extensionOf(Builtin which) { return latin1(shipped::builtinFile(which).extension); }

// The resource without its extension in `language`: the language's own
// where it has one, else the English.
QString resourceBase(Builtin which, const QString& language) {
    const shipped::BuiltinFile& file = shipped::builtinFile(which);
    QString english = QStringLiteral(":/") + latin1(file.name);
    if (!file.carriesWords || language == QLatin1String("en")) return english;
    const QString own = QStringLiteral(":/") + language + english.mid(1);
    return QResource(own + extensionOf(which)).isValid() ? own : english;
}

constexpr std::size_t kBuiltinCount = shipped::kBuiltins.size();

// The GIFs go through the game's own decoder: Qt's would first have to find
// and load its image plugins.
QImage decodeGifResource(const QString& path) {
    const QResource resource(path);
    if (!resource.isValid()) return {};
    const QByteArray bytes = resource.uncompressedData();
    try {
        assets::Image image = assets::decodeGif(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                          static_cast<std::size_t>(bytes.size())));
        return toQImage(image);
    } catch (const std::exception&) {
        return {};
    }
}

// Decoded once and shared from then on, so the 24 tiles hold one tile back.
// The GIFs take the game's decoder on the window's thread. The JPEG needs
// Qt's plugin, which takes its time to load, so a worker reads it while the
// window is built; QImage may be read there, a QPixmap is made only on the
// window's thread. A worker started before the application object existed
// raced with Qt's plugin loader and crashed now and then, so nothing here
// runs before QApplication.
struct Decoded {
    QString language;  // pictureLanguage() at the prefetch
    std::array<QImage, kBuiltinCount> images;
    std::array<std::optional<QPixmap>, kBuiltinCount> pixmaps;
    std::optional<QIcon> icon;
    QImage background;  // written by the worker until it is joined
    std::thread backgroundReader;
};
// The prefetch that made it owns it; the functions below reach it here,
// since the window asks for its pictures through them wherever it is built.
Decoded* decoded = nullptr;

constexpr auto kBackground = static_cast<std::size_t>(Builtin::Background);

void joinBackground(Decoded& d) {
    if (!d.backgroundReader.joinable()) return;
    d.backgroundReader.join();
    d.images[kBackground] = std::move(d.background);
}

}  // namespace

BuiltinPrefetch::BuiltinPrefetch() {
    if (decoded != nullptr) return;
    owner_ = true;
    decoded = new Decoded;
    decoded->language = pictureLanguage();
    for (std::size_t k = 0; k < kBuiltinCount; ++k) {
        const auto which = static_cast<Builtin>(k);
        const QString path = resourceBase(which, decoded->language) + extensionOf(which);
        if (k == kBackground) {
            // Read here where no thread is to be had (a user's process limit
            // reached).
            bool started = false;
            if (threadsToSpare()) {
                try {
                    decoded->backgroundReader = std::thread([d = decoded, path] { d->background = QImage(path); });
                    started = true;
                } catch (const std::system_error&) {
                }
            }
            if (!started) decoded->images[k] = QImage(path);
        } else {
            decoded->images[k] = decodeGifResource(path);
        }
    }
}

BuiltinPrefetch::~BuiltinPrefetch() {
    if (!owner_) return;
    joinBackground(*decoded);
    // Its pixmaps go before the application object does; a picture asked for
    // later is read on the spot.
    delete decoded;
    decoded = nullptr;
}

QPixmap builtinPicture(Builtin which) {
    const QString language = pictureLanguage();
    const QString base = resourceBase(which, language);
    const QString ext = extensionOf(which);
    const bool highDensity = qGuiApp && qGuiApp->devicePixelRatio() > 1.0;
    if (Decoded* p = decoded; p != nullptr && !highDensity && p->language == language) {
        const auto k = static_cast<std::size_t>(which);
        if (k == kBackground) joinBackground(*p);
        if (!p->pixmaps[k] && !p->images[k].isNull()) p->pixmaps[k] = QPixmap::fromImage(std::move(p->images[k]));
        if (p->pixmaps[k]) return *p->pixmaps[k];
    }
    if (highDensity) {
        QPixmap hi(base + QStringLiteral("@2x") + ext);
        if (!hi.isNull()) {
            hi.setDevicePixelRatio(2.0);
            return hi;
        }
    }
    return QPixmap(base + ext);
}

bool prefetched(Builtin which) {
    Decoded* p = decoded;
    if (p == nullptr || (qGuiApp && qGuiApp->devicePixelRatio() > 1.0)) return false;
    if (p->language != pictureLanguage()) return false;
    const auto k = static_cast<std::size_t>(which);
    if (k == kBackground) joinBackground(*p);
    return p->pixmaps[k].has_value() || !p->images[k].isNull();
}

QIcon builtinIcon() {
    if (decoded != nullptr && decoded->icon) return *decoded->icon;
    QIcon icon;
    icon.addFile(QStringLiteral(":/parvona.ico"));
    for (const int size : shipped::kIconSizes) icon.addFile(QStringLiteral(":/icons/parvona-%1.png").arg(size));
    if (decoded != nullptr) decoded->icon = icon;
    return icon;
}

}  // namespace parvona::ui
