// Decoded pixels of the picture reader as a QImage.
#pragma once

#include <QImage>

#include "picture_file.h"

namespace parvona::ui {

// RGB32 when every pixel is opaque, as the game's GIFs are, since it draws
// faster; ARGB32 otherwise. A null image when it cannot be allocated.
QImage toQImage(const assets::Image& image);

}  // namespace parvona::ui
