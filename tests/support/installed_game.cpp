// The game installed into a scratch folder, with the test pictures.
#include "installed_game.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

#include "files.h"
#include "gif_writer.h"
#include "process.h"

namespace fs = std::filesystem;

namespace parvona::test {

namespace {

// Solid colours far from one another, from the red of the built-in tile back
// and from the black of the playing field.
constexpr std::array<Rgb, 13> kColours = {{
    {60, 180, 75},    // a
    {255, 225, 25},   // b
    {67, 99, 216},    // c
    {245, 130, 49},   // d
    {145, 30, 180},   // e
    {70, 240, 240},   // f
    {240, 50, 230},   // 8
    {188, 246, 12},   // 9
    {0, 128, 128},    // 10
    {154, 99, 36},    // 11
    {255, 250, 200},  // 12
    {0, 0, 117},      // 13
    {128, 128, 128},  // back_m
}};

// Holds an exclusive lock on a file while it lives: `cmake --install` writes
// its manifest into the build directory, which tests running at once share.
class FileLock {
public:
    explicit FileLock(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_CREAT, 0644)) {
        if (fd_ >= 0) flock(fd_, LOCK_EX);
    }
    ~FileLock() {
        if (fd_ >= 0) close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

// A value of the build's CMake cache, or `otherwise` if it has none.
std::string cacheValue(const std::string& buildDir, const std::string& name, const std::string& otherwise) {
    std::ifstream cache(buildDir + "/CMakeCache.txt");
    for (std::string line; std::getline(cache, line);) {
        const auto colon = line.find(':');
        const auto equals = line.find('=');
        if (colon != std::string::npos && equals != std::string::npos && colon < equals &&
            line.compare(0, colon, name) == 0 && colon == name.size())
            return line.substr(equals + 1);
    }
    return otherwise;
}

// The folder of the tests' scratch folders; PARVONA_E2E_SCRATCH gives another,
// for the same test run at once against another build.
std::string scratchRoot() {
    const char* other = std::getenv("PARVONA_E2E_SCRATCH");
    return other != nullptr && *other != '\0' ? other : PARVONA_E2E_SCRATCH;
}

std::string installedPrefix() {
    const char* prefix = std::getenv("PARVONA_E2E_PREFIX");
    return prefix != nullptr ? prefix : "";
}

}  // namespace

InstalledGame::InstalledGame(const std::string& name)
    : scratch_(scratchRoot() + "/" + name), prefix_(scratch_ + "/prefix") {
    fs::remove_all(scratch_);
    fs::create_directories(scratch_ + "/home");
    fs::create_directories(scratch_ + "/run");
    fs::permissions(scratch_ + "/run", fs::perms::owner_all, fs::perm_options::replace);
}

InstalledGame::~InstalledGame() {
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
    if (!movedFrom_.empty()) fs::remove_all(movedFrom_, ignored);
}

void InstalledGame::playUnprivileged() {
    if (geteuid() != 0) return;
    const passwd* const user = getpwnam("nobody");
    const group* const grp = getgrnam("nogroup");
    if (user == nullptr || grp == nullptr) throw std::runtime_error("no user nobody or no group nogroup");
    std::string moved = "/tmp/parvona-unprivileged-XXXXXX";
    if (mkdtemp(moved.data()) == nullptr) throw std::runtime_error("mkdtemp " + moved);
    fs::permissions(moved, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::replace);
    // Copied, not renamed: /tmp is often a file system of its own.
    const auto copy = fs::copy_options::recursive | fs::copy_options::copy_symlinks;
    fs::copy(scratch_, moved, copy);
    if (prefix_.rfind(scratch_ + "/", 0) == 0) {
        prefix_ = moved + prefix_.substr(scratch_.size());
    } else {
        // An installed tree elsewhere (PARVONA_E2E_PREFIX) may be out of reach too.
        fs::copy(prefix_, moved + "/installed", copy);
        prefix_ = moved + "/installed";
    }
    movedFrom_ = scratch_;
    scratch_ = moved;
    for (const char* own : {"/home", "/run"})
        if (chown((scratch_ + own).c_str(), user->pw_uid, grp->gr_gid) != 0)
            throw std::runtime_error("chown " + scratch_ + own);
    runAs_ = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"};
}

std::string InstalledGame::buildDir() {
    // Another build of the program (sanitizers, benchmarks) can be played by
    // the same tests.
    const char* other = std::getenv("PARVONA_E2E_BUILD_DIR");
    return other != nullptr && *other != '\0' ? other : PARVONA_E2E_BUILD_DIR;
}

void InstalledGame::install() {
    if (const std::string installed = installedPrefix(); !installed.empty()) {
        prefix_ = installed;
    } else {
        FileLock lock(buildDir() + "/e2e-install.lock");
        Process cmake({.argv = {PARVONA_E2E_CMAKE, "--install", buildDir(), "--prefix", prefix_},
                       .env = {},
                       .stdoutPath = scratch_ + "/install.log",
                       .stderrPath = scratch_ + "/install.err"});
        const auto status = cmake.waitExit(Ms(120000));
        if (status != 0) throw std::runtime_error("cmake --install failed: " + cmake.stderrText());
    }
    if (!fs::exists(programPath())) throw std::runtime_error("no program at " + programPath() + " after install");
    // The shipped pictures are replaced by ones whose pixels tell them apart.
    fs::remove_all(pictureFolder());
    fs::create_directories(pictureFolder());
    for (int f = 0; f < static_cast<int>(kPictureFiles.size()); ++f)
        writeFile(picturePath(f), solidGif(kTileSize, kTileSize, pictureColour(f)));
}

std::string InstalledGame::programPath() const {
    return prefix_ + "/" + cacheValue(buildDir(), "CMAKE_INSTALL_BINDIR", "bin") + "/parvona";
}

std::string InstalledGame::pictureFolder() const {
    return prefix_ + "/" + cacheValue(buildDir(), "PARVONA_DATADIR", "share/parvona") + "/drive_c/parvona";
}

std::string InstalledGame::picturePath(int file) const {
    return pictureFolder() + "/" + kPictureFiles.at(static_cast<std::size_t>(file)) + ".gif";
}

Rgb InstalledGame::pictureColour(int file) { return kColours.at(static_cast<std::size_t>(file)); }

void InstalledGame::removePicture(int file) { fs::remove(picturePath(file)); }

void InstalledGame::removePictureFolder() { fs::remove_all(pictureFolder()); }

}  // namespace parvona::test
