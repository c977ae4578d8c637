// The runtime services on Qt.
#include "qt_runtime.h"

#include <chrono>

#include "decoded_image.h"
#include "dispatcher.h"
#include "form1.h"
#include "picture_file.h"

namespace parvona::ui {

namespace {

std::uint64_t clockNanoseconds() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
}

}  // namespace

QtRuntime::QtRuntime(RuntimeControls controls, Dispatcher& dispatcher, std::string driveCRoot)
    : controls_(controls), dispatcher_(dispatcher), driveCRoot_(std::move(driveCRoot)),
      caption_(controls.label1->text().toStdString()), rng_(clockNanoseconds) {}

QWidget* RuntimeControls::control(Control which) const {
    switch (which) {
    case Control::Picture2: return picture2;
    case Control::Command2: return command2;
    case Control::Picture3: return picture3;
    case Control::Command3: return command3;
    }
    return nullptr;
}

int QtRuntime::tileIndex(Int16 index) const {
    const int i = index.value();
    if (i < 0 || i >= static_cast<int>(controls_.tiles.size())) raiseSubscriptOutOfRange();
    return i;
}

void QtRuntime::setTilePicture(Int16 index, PictureRef picture) {
    const int i = tileIndex(index);
    const auto* loaded = dynamic_cast<const QtPicture*>(picture.get());
    if (!loaded) raiseError(ErrorNumber::InvalidPicture);
    controls_.tiles.at(static_cast<std::size_t>(i))->setPicture(loaded->pixmap());
    TileShown& shown = shown_.at(static_cast<std::size_t>(i));
    shown.picture = loaded->path();
    shown.faceDown = shown.picture.empty() || shown.picture == game::Form1::kBackFile;
}

void QtRuntime::setTileEnabled(Int16 index, bool enabled) {
    const int i = tileIndex(index);
    controls_.tiles.at(static_cast<std::size_t>(i))->setAnswersClicks(enabled);
    shown_.at(static_cast<std::size_t>(i)).enabled = enabled;
}

void QtRuntime::setTimerEnabled(Timer timer, bool enabled) {
    QTimer* t = controls_.timer(timer);
    if (!enabled) {
        t->stop();
    } else if (!t->isActive()) {
        t->start();
    }
}

void QtRuntime::setCaption(const std::string& text) {
    caption_ = text;
    controls_.label1->setText(QString::fromStdString(text));
}

void QtRuntime::setVisible(Control control, bool visible) {
    QWidget* w = controls_.control(control);
    if (!w) raiseError(ErrorNumber::InvalidProcedureCall);
    w->setVisible(visible);
    // A picture box lies above the lightweight tiles it overlaps.
    if (visible && (control == Control::Picture2 || control == Control::Picture3)) w->raise();
}

PictureRef QtRuntime::loadPicture(const std::string& path) {
    const assets::Image image = assets::loadPictureFile(path, assets::hostPath(path, driveCRoot_));
    if (image.width <= 0 || image.height <= 0 ||
        image.argb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        raiseError(ErrorNumber::InvalidPicture, path);
    const QImage q = toQImage(image);
    if (q.isNull()) raiseError(ErrorNumber::OutOfMemory, path);
    return std::make_unique<QtPicture>(QPixmap::fromImage(q), path);
}

void QtRuntime::end() { dispatcher_.end(0); }

}  // namespace parvona::ui
