// The pictures that the game ships, written once for the program, the
// drawing tool (tools/parvona_draw) and the build, which reads the lists
// below from this file: keep each entry on a line of its own, as written.
// The rules name the files they load (form1.h); this is what lies in them.
#pragma once

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <string_view>

namespace parvona::ui::shipped {

// What a shipped face picture shows; the drawing tool draws each one.
enum class Drawing { Star, Heart, Moon, Sun, Drop, Leaf, Bolt, Key, Crown, Bell, Fish, Anchor };

// A face file of the picture folder, the name a screen reader gives it (in
// English, translated in the context "Face"), and what it shows. A replaced
// picture keeps the name of the one it replaced.
struct Face {
    std::string_view file;
    const char* name;
    Drawing drawing;
};

// In the order of the face ids 0 to 11.
inline constexpr std::array<Face, 12> kFaces{{
    {"a.gif", QT_TRANSLATE_NOOP("Face", "star"), Drawing::Star},
    {"b.gif", QT_TRANSLATE_NOOP("Face", "heart"), Drawing::Heart},
    {"c.gif", QT_TRANSLATE_NOOP("Face", "moon"), Drawing::Moon},
    {"d.gif", QT_TRANSLATE_NOOP("Face", "sun"), Drawing::Sun},
    {"e.gif", QT_TRANSLATE_NOOP("Face", "drop"), Drawing::Drop},
    {"f.gif", QT_TRANSLATE_NOOP("Face", "leaf"), Drawing::Leaf},
    {"8.gif", QT_TRANSLATE_NOOP("Face", "bolt"), Drawing::Bolt},
    {"9.gif", QT_TRANSLATE_NOOP("Face", "key"), Drawing::Key},
    {"10.gif", QT_TRANSLATE_NOOP("Face", "crown"), Drawing::Crown},
    {"11.gif", QT_TRANSLATE_NOOP("Face", "bell"), Drawing::Bell},
    {"12.gif", QT_TRANSLATE_NOOP("Face", "fish"), Drawing::Fish},
    {"13.gif", QT_TRANSLATE_NOOP("Face", "anchor"), Drawing::Anchor},
}};

// The picture folder's face-down picture, which a turn-back loads.
inline constexpr std::string_view kFaceDownFile = "back_m.gif";

// The pictures built into the program, as the resources ":/<name><extension>"
// with ":/<name>@2x<extension>" beside each for high-density screens. Those
// that carry words are drawn again in each language, as
// ":/<language>/<name><extension>".
enum class Builtin { Background, TileBack, Win, Lose, Ok };

struct BuiltinFile {
    std::string_view name;
    std::string_view extension;
    bool carriesWords;
};

// In the order of Builtin.
inline constexpr std::array<BuiltinFile, 5> kBuiltins{{
    {"background", ".jpg", true},
    {"tileback", ".gif", false},
    {"win", ".gif", true},
    {"lose", ".gif", true},
    {"ok", ".gif", false},
}};

constexpr const BuiltinFile& builtinFile(Builtin which) { return kBuiltins[static_cast<std::size_t>(which)]; }

// The program's icon: ":/parvona.ico" at kIcoSize, and ":/icons/parvona-<size>.png"
// at each of kIconSizes, which the desktop's icon theme gets too.
inline constexpr int kIcoSize = 32;
inline constexpr std::array<int, 3> kIconSizes{32, 64, 128};

}  // namespace parvona::ui::shipped
