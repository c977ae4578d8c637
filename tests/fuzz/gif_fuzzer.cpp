// libFuzzer target: any bytes at all must give a picture or a RuntimeError,
// never a crash, a hang or an oversized allocation.
#include "basic.h"
#include "picture_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace parvona;
    try {
        const assets::Image img = assets::decodeGif({data, size});
        const auto pixels = static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height);
        if (img.width <= 0 || img.height <= 0 || img.argb.size() != pixels ||
            pixels * sizeof(std::uint32_t) > assets::kMaxDecodedBytes)
            std::abort();
    } catch (const RuntimeError& e) {
        if (e.number() != ErrorNumber::InvalidPicture && e.number() != ErrorNumber::OutOfMemory) std::abort();
    }
    return 0;
}
