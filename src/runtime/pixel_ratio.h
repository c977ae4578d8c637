// Pictures on screens of more than one device pixel per pixel. Every place
// and size stays in device-independent pixels; only the drawing of pictures
// needs care, since a picture may carry fewer or more pixels than the screen.
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QPoint>

namespace parvona::ui {

// Draws `picture` at its own size in device-independent pixels from `at`. A
// picture whose pixel ratio is not the device's (a 90 x 90 file on a screen of
// ratio 2, or a @2x built-in at ratio 1.5) is resampled smoothly instead of
// having its pixels repeated or dropped.
void drawPicture(QPainter& painter, QPoint at, const QPixmap& picture);

}  // namespace parvona::ui
