// The tile, the picture box and the graphical button.
#include "controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "pixel_ratio.h"

namespace parvona::ui {

Tile::Tile(int index, QWidget* parent) : QWidget(parent), index_(index) { setFocusPolicy(Qt::StrongFocus); }

void Tile::setAnswersClicks(bool answers) {
    answersClicks_ = answers;
    // A press that began before the tile was disabled does not click it later.
    if (!answers) pressed_ = false;
}

void Tile::press() {
    if (answersClicks_) emit Click(index_);
}

void Tile::setPicture(QPixmap picture) {
    picture_ = std::move(picture);
    // A picture with clear pixels shows the window beneath them, so the
    // window paints there first; an opaque one covers the whole tile and
    // spares that.
    setAttribute(Qt::WA_OpaquePaintEvent, !picture_.hasAlphaChannel());
    resize(picture_.deviceIndependentSize().toSize());
    update();
}

void Tile::paintEvent(QPaintEvent*) {
    // Painted by hand: a disabled widget's picture would otherwise be greyed.
    QPainter p(this);
    drawPicture(p, {0, 0}, picture_);
}

void Tile::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    event->accept();
}

void Tile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) press();
}

void Tile::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key raises one Click, as a held mouse button does.
        if (!event->isAutoRepeat()) press();
        event->accept();
        return;
    default: QWidget::keyPressEvent(event);
    }
}

Panel::Panel(QPixmap picture, QWidget* parent) : QWidget(parent), picture_(std::move(picture)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    drawPicture(p, {0, 0}, picture_);
}

void Panel::mousePressEvent(QMouseEvent* event) { event->accept(); }
void Panel::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void Panel::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

PictureButton::PictureButton(const QPixmap& picture, QWidget* parent) : QPushButton(parent), picture_(picture) {
    setFlat(true);
    setIcon(QIcon(picture));
    setIconSize(picture.deviceIndependentSize().toSize());
}

void PictureButton::paintEvent(QPaintEvent*) {
    // The style's frame only while pressed, and never its focus rectangle:
    // the picture is the button's whole face.
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_HasFocus;
    const bool down = isDown();
    if (down) p.drawPrimitive(QStyle::PE_PanelButtonCommand, option);
    const QSize size = picture_.deviceIndependentSize().toSize();
    const int shift = down ? 1 : 0;
    drawPicture(p, {(width() - size.width()) / 2 + shift, (height() - size.height()) / 2 + shift}, picture_);
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace parvona::ui
