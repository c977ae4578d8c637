// The game installed into a scratch folder of its own, with a picture folder
// of solid colours that tell the pictures apart on screen; a test may break
// that folder, or play as a user who owns none of it.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "image.h"

namespace parvona::test {

// The picture files by the names the game gives them: faces 0 to 11, then the
// face-down picture of the turn-back.
inline constexpr std::array<const char*, 13> kPictureFiles = {"a", "b",  "c",  "d",  "e",  "f",     "8",
                                                              "9", "10", "11", "12", "13", "back_m"};
inline constexpr int kTurnBackFile = 12;
// The side of a tile, and of each test picture, which fills one.
inline constexpr int kTileSize = 90;

class InstalledGame {
public:
    // `name` names the scratch directory; it is emptied now and removed at the end.
    explicit InstalledGame(const std::string& name);
    ~InstalledGame();
    InstalledGame(const InstalledGame&) = delete;
    InstalledGame& operator=(const InstalledGame&) = delete;

    // The session's own folder: the prefix, HOME (home/), the runtime
    // directory (run/) and the logs.
    const std::string& scratchDir() const { return scratch_; }
    // The build whose program is installed: this one, or the one named by
    // the environment variable PARVONA_E2E_BUILD_DIR.
    static std::string buildDir();
    // Installs the built program into the scratch prefix with `cmake --install`
    // and fills its picture folder with the test pictures. With the environment
    // variable PARVONA_E2E_PREFIX set, the tree installed there (an unpacked
    // package, say) is played instead, and only its pictures are replaced.
    void install();
    // The scratch prefix's own name, for a test of unusual install folders
    // (its bytes are used as they stand). Set before install().
    void setPrefixName(const std::string& name) { prefix_ = scratch_ + "/" + name; }
    // The program and the picture folder where the build installs them, in
    // the layout of its configuration (CMAKE_INSTALL_BINDIR, PARVONA_DATADIR).
    std::string programPath() const;
    std::string pictureFolder() const;
    std::string picturePath(int file) const;
    static Rgb pictureColour(int file);
    void removePicture(int file);
    void removePictureFolder();

    // For a test run by root, who reads every file: plays as the user nobody
    // (setpriv), from a copy of the whole scratch folder (and of the installed
    // tree, when that lies elsewhere) in a new folder under /tmp that nobody
    // can reach whatever the build folder's parents allow, with a home and a
    // runtime folder of nobody's own. Does nothing for any
    // other user. Call after install(), before the program starts and before
    // changing the pictures.
    void playUnprivileged();
    // What the program is started through to run as that user; empty
    // unless playUnprivileged() made it so.
    const std::vector<std::string>& runAs() const { return runAs_; }
    // Hands that prefix to a test that places it inside a launcher of its
    // own, whose first programs must still run as root; the program is then
    // started through the test's launcher alone.
    std::vector<std::string> takeRunAs() { return std::exchange(runAs_, {}); }

private:
    std::string scratch_;
    std::string prefix_;
    std::string movedFrom_;  // the scratch folder in the build, once moved
    std::vector<std::string> runAs_;
};

}  // namespace parvona::test
