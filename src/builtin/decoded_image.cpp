#include "decoded_image.h"

#include <algorithm>
#include <cstring>

namespace parvona::ui {

QImage toQImage(const assets::Image& image) {
    const bool opaque = std::all_of(image.argb.begin(), image.argb.end(),
                                    [](std::uint32_t pixel) { return (pixel >> 24U) == 0xFFU; });
    QImage out(image.width, image.height, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    if (out.isNull()) return out;
    const auto width = static_cast<std::size_t>(image.width);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(out.scanLine(y), image.argb.data() + static_cast<std::size_t>(y) * width,
                    width * sizeof(std::uint32_t));
    return out;
}

}  // namespace parvona::ui
