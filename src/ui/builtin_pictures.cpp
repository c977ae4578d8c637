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
#include "start_up.h"
#include "translations.h"

namespace parvona::ui {

namespace {

struct BuiltinInfo {
    const char* resource;  // ":/name" without its extension
    const char* extension;
};

BuiltinInfo info(Builtin which) {
    switch (which) {
    case Builtin::Background: return {":/background", ".jpg"};
    case Builtin::TileBack: return {":/tileback", ".gif"};
    case Builtin::Win: return {":/win", ".gif"};
    case Builtin::Lose: return {":/lose", ".gif"};
    case Builtin::Ok: return {":/ok", ".gif"};
    }
    return {"", ""};
}

// The background and the panels carry words, and are built in once more for
// each language they are drawn in, as :/<language>/background.jpg and so on.
bool carriesWords(Builtin which) {
    return which == Builtin::Background || which == Builtin::Win || which == Builtin::Lose;
}

// The resource without its extension in `language`: the language's own
// where it has one, else the English.
QString resourceBase(Builtin which, const QString& language) {
    const BuiltinInfo i = info(which);
    const QString english = QString::fromLatin1(i.resource);
    if (!carriesWords(which) || language == QLatin1String("en")) return english;
    const QString own = QStringLiteral(":/") + language + english.mid(1);
    return QResource(own + QString::fromLatin1(i.extension)).isValid() ? own : english;
}

constexpr std::array kAll{Builtin::Background, Builtin::TileBack, Builtin::Win, Builtin::Lose, Builtin::Ok};
constexpr std::array kIconFiles{":/parvona.ico", ":/icons/parvona-32.png", ":/icons/parvona-64.png",
                                ":/icons/parvona-128.png"};

// The GIFs go through the game's own decoder: Qt's would first have to find
// and load its image plugins.
QImage decodeGifResource(const QString& path) {
    const QResource resource(path);
    if (!resource.isValid()) return {};
    const QByteArray bytes = resource.uncompressedData();
    try {
        assets::Image image = assets::decodeGif(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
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
    std::array<QImage, kAll.size()> images;
    std::array<std::optional<QPixmap>, kAll.size()> pixmaps;
    std::optional<QIcon> icon;
    QImage background;       // written by the worker until it is joined
    std::thread backgroundReader;
};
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
    decoded = new Decoded;  // lives to the end of the program
    decoded->language = pictureLanguage();
    for (std::size_t k = 0; k < kAll.size(); ++k) {
        const QString path =
            resourceBase(kAll[k], decoded->language) + QString::fromLatin1(info(kAll[k]).extension);
        if (k == kBackground) {
            // Read here where no thread is to be had (a user's process limit
            // reached).
            bool started = false;
            if (StartUp::threadsToSpare()) {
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
    if (decoded != nullptr) joinBackground(*decoded);
}

QPixmap builtinPicture(Builtin which) {
    const QString language = pictureLanguage();
    const QString base = resourceBase(which, language);
    const QString ext = QString::fromLatin1(info(which).extension);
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
    for (const char* file : kIconFiles) icon.addFile(QString::fromLatin1(file));
    if (decoded != nullptr) decoded->icon = icon;
    return icon;
}

}  // namespace parvona::ui
