// Placeholder until the GIF decoder lands.
#include "basic.h"
#include "picture_file.h"

namespace parvona::assets {

Image decodeGif(std::span<const std::uint8_t>) {
    throw RuntimeError(ErrorNumber::InvalidPicture, "Invalid picture");
}

}  // namespace parvona::assets
