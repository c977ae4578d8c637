// Built-in pictures from the resources, with painted stand-ins.
#include "builtin_pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QResource>

#include <array>
#include <optional>
#include <span>
#include <thread>

#include "decoded_image.h"
#include "picture_file.h"

namespace parvona::ui {

namespace {

struct BuiltinInfo {
    const char* resource;  // ":/name" without its extension
    const char* extension;
    QSize size;
};

BuiltinInfo info(Builtin which) {
    switch (which) {
    case Builtin::Background: return {":/background", ".jpg", {800, 600}};
    case Builtin::TileBack: return {":/tileback", ".gif", {90, 90}};
    case Builtin::Win: return {":/win", ".gif", {280, 150}};
    case Builtin::Lose: return {":/lose", ".gif", {280, 150}};
    case Builtin::Ok: return {":/ok", ".gif", {132, 30}};
    }
    return {"", "", {1, 1}};
}

void paintPanel(QPainter& p, const QSize& size, const QString& text, bool cross) {
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0, QColor(40, 110, 230));
    shade.setColorAt(1, Qt::black);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(QPoint(0, 0), size), Qt::black);
    p.setBrush(shade);
    p.setPen(QPen(QColor(200, 200, 220), 2));
    p.drawRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 12, 12);
    if (cross) {
        p.setPen(QPen(QColor(220, 20, 20), 10));
        p.drawLine(100, 70, 180, 140);
        p.drawLine(180, 70, 100, 140);
    }
    QFont font;
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(255, 150, 20));
    p.drawText(QRect(0, 14, size.width(), 50), Qt::AlignCenter, text);
}

// Stand-ins of the design's sizes; only a build without the resource
// library shows them.
QPixmap standIn(Builtin which, const QSize& size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::black);
    QPainter p(&pixmap);
    switch (which) {
    case Builtin::Background:
        p.setPen(QPen(QColor(120, 120, 120), 8));
        p.drawRect(QRect(4, 4, size.width() - 8, size.height() - 8));
        p.fillRect(QRect(336, 8, 105, 16), QColor(200, 200, 200));
        p.setPen(Qt::red);
        p.drawText(QRect(336, 8, 105, 16), Qt::AlignCenter, QStringLiteral("TIME"));
        p.fillRect(QRect(344, 26, 89, 45), QColor(20, 20, 20));
        break;
    case Builtin::TileBack: {
        QRadialGradient rings(45, 45, 45);
        rings.setSpread(QGradient::ReflectSpread);
        rings.setColorAt(0, QColor(200, 20, 20));
        rings.setColorAt(0.2, QColor(90, 0, 0));
        rings.setRadius(12);
        p.fillRect(pixmap.rect(), rings);
        break;
    }
    case Builtin::Win: paintPanel(p, size, QStringLiteral("CONGRATULATIONS"), false); break;
    case Builtin::Lose: paintPanel(p, size, QStringLiteral("TIME IS UP"), true); break;
    case Builtin::Ok:
        p.fillRect(pixmap.rect(), QColor(60, 60, 60));
        p.setPen(QColor(255, 150, 20));
        p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("OK"));
        break;
    }
    return pixmap;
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
    for (std::size_t k = 0; k < kAll.size(); ++k) {
        const BuiltinInfo i = info(kAll[k]);
        const QString path = QString::fromLatin1(i.resource) + QString::fromLatin1(i.extension);
        if (k == kBackground) {
            decoded->backgroundReader = std::thread([d = decoded, path] { d->background = QImage(path); });
        } else {
            decoded->images[k] = decodeGifResource(path);
        }
    }
}

BuiltinPrefetch::~BuiltinPrefetch() {
    if (decoded != nullptr) joinBackground(*decoded);
}

QPixmap builtinPicture(Builtin which) {
    const BuiltinInfo i = info(which);
    const QString base = QString::fromLatin1(i.resource);
    const QString ext = QString::fromLatin1(i.extension);
    const bool highDensity = qGuiApp && qGuiApp->devicePixelRatio() > 1.0;
    if (Decoded* p = decoded; p != nullptr && !highDensity) {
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
    QPixmap pixmap(base + ext);
    if (!pixmap.isNull()) return pixmap;
    return standIn(which, i.size);
}

QIcon builtinIcon() {
    if (decoded != nullptr && decoded->icon) return *decoded->icon;
    QIcon icon;
    for (const char* file : kIconFiles) {
        if (QFile::exists(QString::fromLatin1(file))) icon.addFile(QString::fromLatin1(file));
    }
    if (icon.isNull()) icon.addPixmap(standIn(Builtin::TileBack, {32, 32}));
    if (decoded != nullptr) decoded->icon = icon;
    return icon;
}

}  // namespace parvona::ui
