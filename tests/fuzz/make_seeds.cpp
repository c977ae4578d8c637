// Writes a few small GIFs, each taking another path through the decoder, as
// the fuzzer's first inputs.
#include "gif_layout.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using parvona::test::GifFrame;
using parvona::test::GifLayout;

namespace {

// The palette and the pattern are made with one colour count, so each index has a colour until a
// caller changes one of them alone. The single frame covers the whole screen.
GifLayout screen(int w, int h, int colours) {
    GifLayout s;
    s.screenWidth = w;
    s.screenHeight = h;
    s.globalPalette = parvona::test::greyPalette(colours);
    s.frames.push_back(GifFrame{0, 0, w, h, parvona::test::pattern(w, h, colours), {}, false, -1});
    return s;
}

void save(const std::filesystem::path& dir, const std::string& name, const GifLayout& s) {
    const auto bytes = parvona::test::writeGif(s);
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);

    save(dir, "plain.gif", screen(8, 8, 4));

    // Eleven rows give each of GIF's four interlace passes something to do: rows 0 and 8, then 4,
    // then 2, 6 and 10, then the odd rows.
    GifLayout interlaced = screen(5, 11, 16);
    interlaced.frames[0].interlaced = true;
    save(dir, "interlaced.gif", interlaced);

    // The pattern is made again for eight colours, so that indices 2 to 7 exist only in the local
    // palette and the two-colour global one cannot serve them.
    GifLayout local = screen(6, 6, 2);
    local.frames[0].localPalette = parvona::test::greyPalette(8);
    local.frames[0].indices = parvona::test::pattern(6, 6, 8);
    local.gif87a = true;
    save(dir, "local87a.gif", local);

    GifLayout framed = screen(10, 8, 4);
    framed.background = 2;
    framed.extensions = true;
    // At 3,2 and 4 by 4, this frame covers columns 3 to 6 and rows 2 to 5, leaving screen
    // uncovered on all four sides. The second frame covers everything.
    framed.frames[0] = GifFrame{3, 2, 4, 4, parvona::test::pattern(4, 4, 4), {}, false, 1};
    framed.frames.push_back(GifFrame{0, 0, 10, 8, parvona::test::pattern(10, 8, 4), {}, true, -1});
    save(dir, "framed.gif", framed);

    GifLayout full = screen(64, 64, 256);
    full.clearWhenFull = false;
    // Bits 24 to 31 of the product become the index: 0, 158, 60 for the first three pixels. The
    // cast drops higher bits, so the width of size_t makes no difference.
    for (std::size_t i = 0; auto& p : full.frames[0].indices)
        p = static_cast<std::uint8_t>((i++ * 2654435761U) >> 24);
    save(dir, "fulltable.gif", full);

    GifLayout emptyFirst = screen(6, 5, 4);
    // Inserted in front, the frame of no size and no pixels pushes the real picture to second
    // place.
    emptyFirst.frames.insert(emptyFirst.frames.begin(), GifFrame{0, 0, 0, 0, {}, {}, false, 1});
    save(dir, "emptyfirst.gif", emptyFirst);

    GifLayout beyond = screen(7, 3, 2);
    beyond.frames[0].indices = parvona::test::pattern(7, 3, 4);  // indices 2 and 3 have no colour
    save(dir, "beyondtable.gif", beyond);

    // Code size 1: the writer picks 2 for two colours, so the data is put together here.
    auto bytes = parvona::test::gifAround(9, 9, 2, parvona::test::lzwImageData(parvona::test::pattern(9, 9, 2), 1));
    // save() takes a layout and encodes it, so these finished bytes are written directly.
    std::ofstream(dir / "codesize1.gif", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return 0;
}
