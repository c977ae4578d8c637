// The rules name the picture files they load as the design does
// ("c:\parvona\a.gif", form1.h); the build ships the files that
// src/shipped/shipped_pictures.cmake lists. Renaming a file in either list
// alone stops the build here, instead of a game whose tiles fail to load.
#include <cstddef>
#include <string_view>

#include "form1.h"
#include "shipped_pictures.h"

namespace parvona::ui {
namespace {

// The picture folder as the rules name it; hostPath (src/assets) maps it to
// drive_c/parvona, where the build copies the shipped files.
constexpr std::string_view kGameFolder = "c:\\parvona\\";

constexpr bool namesShippedFile(std::string_view gamePath, std::string_view file) {
    return gamePath.size() == kGameFolder.size() + file.size() &&
           gamePath.substr(0, kGameFolder.size()) == kGameFolder && gamePath.substr(kGameFolder.size()) == file;
}

// Every card shows the face file that the shipped list gives its face id,
// and every shipped face is dealt.
constexpr bool cardsNameTheShippedFaces() {
    std::size_t dealt = 0;
    for (std::size_t face = 0; face < shipped::kFaces.size(); ++face) {
        bool found = false;
        for (const game::CardRow& row : game::Form1::kCards) {
            if (row.face < 0 || static_cast<std::size_t>(row.face) >= shipped::kFaces.size()) return false;
            if (static_cast<std::size_t>(row.face) != face) continue;
            if (!namesShippedFile(row.file, shipped::kFaces[face].file)) return false;
            found = true;
        }
        if (found) ++dealt;
    }
    return dealt == shipped::kFaces.size();
}

static_assert(cardsNameTheShippedFaces(),
              "Form1::kCards and the faces of src/shipped/shipped_pictures.cmake name different files");
static_assert(namesShippedFile(game::Form1::kBackFile, shipped::kFaceDownFile),
              "Form1::kBackFile is not the face-down file of src/shipped/shipped_pictures.cmake");

}  // namespace
}  // namespace parvona::ui
