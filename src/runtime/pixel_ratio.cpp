// Drawing pictures at the device's pixel ratio.
#include "pixel_ratio.h"

namespace parvona::ui {

void drawPicture(QPainter& painter, QPoint at, const QPixmap& picture) {
    const qreal deviceRatio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const bool resampled = !qFuzzyCompare(picture.devicePixelRatio(), deviceRatio);
    const bool wasSmooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, resampled || wasSmooth);
    painter.drawPixmap(at, picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, wasSmooth);
}

}  // namespace parvona::ui
