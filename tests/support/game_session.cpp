// The game installed and started under a private X display.
#include "game_session.h"

#include <algorithm>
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
#include "png_writer.h"

namespace fs = std::filesystem;

namespace parvona::test {

namespace {

constexpr int kTileSize = 90;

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

constexpr int kTolerance = 12;

bool inTile(Point client) {
    for (int i = 0; i < kTiles; ++i) {
        const Point o = tileOrigin(i);
        if (Rect{o.x, o.y, kTileSize, kTileSize}.contains(client)) return true;
    }
    return false;
}

// The client origin of the board whose 24 tiles all show their edges where
// the design puts them: the gap left of and above each tile dark, the tile's
// own first column and row not. For a window whose place is not known, as on
// weston, where the game has no X window.
std::optional<Point> findBoard(const Image& shot) {
    const auto dark = [&](int x, int y) { return colourDistance(shot.at(x, y), Rgb{}) <= kTolerance; };
    const Point last = tileOrigin(kTiles - 1);
    for (int y = 0; y + last.y + kTileSize <= shot.height; ++y)
        for (int x = 0; x + last.x + kTileSize <= shot.width; ++x) {
            bool edges = true;
            for (int i = 0; i < kTiles && edges; ++i) {
                const Point t = Point{x, y} + tileOrigin(i);
                edges = dark(t.x - 1, t.y + 45) && !dark(t.x, t.y + 45) && dark(t.x + 45, t.y - 1) &&
                        !dark(t.x + 45, t.y);
            }
            if (edges) return Point{x, y};
        }
    return std::nullopt;
}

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

bool SeenBoard::allMatched() const {
    return std::all_of(matched_.begin(), matched_.end(), [](bool m) { return m; });
}

int SeenBoard::unseenTile(int except) const {
    for (int i = 0; i < kTiles; ++i)
        if (file(i) < 0 && i != except) return i;
    return -1;
}

int SeenBoard::partnerOf(int tile, int file) const {
    for (int i = 0; i < kTiles; ++i)
        if (i != tile && !matched(i) && this->file(i) == file) return i;
    return -1;
}

std::optional<std::pair<int, int>> SeenBoard::knownPair() const {
    for (int i = 0; i < kTiles; ++i) {
        if (matched(i) || file(i) < 0) continue;
        if (const int twin = partnerOf(i, file(i)); twin >= 0) return std::pair{i, twin};
    }
    return std::nullopt;
}

std::pair<int, int> SeenBoard::nextTurn() const {
    if (const auto pair = knownPair()) return *pair;
    return {unseenTile(), -1};
}

int SeenBoard::secondTile(int first, int file) const {
    const int twin = partnerOf(first, file);
    return twin >= 0 ? twin : unseenTile(first);
}

Point tileOrigin(int index) { return {64 + 104 * (index % 6), 96 + 104 * (index / 6)}; }

Point tileProbe(int index) {
    // The panels cover the lower part of row 1 and the upper part of row 2.
    const int row = index / 6;
    const int dy = row == 1 ? 10 : row == 2 ? 82 : 45;
    return tileOrigin(index) + Point{45, dy};
}

GameSession::GameSession(const std::string& name)
    : scratch_(scratchRoot() + "/" + name), prefix_(scratch_ + "/prefix") {
    fs::remove_all(scratch_);
    fs::create_directories(scratch_ + "/home");
    fs::create_directories(scratch_ + "/run");
    fs::permissions(scratch_ + "/run", fs::perms::owner_all, fs::perm_options::replace);
}

GameSession::~GameSession() {
    program_.reset();
    client_.reset();
    server_.reset();
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
    if (!movedFrom_.empty()) fs::remove_all(movedFrom_, ignored);
}

void GameSession::playUnprivileged() {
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
    launcher_ = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"};
}

std::string GameSession::buildDir() {
    // Another build of the program (sanitizers, benchmarks) can be played by
    // the same tests.
    const char* other = std::getenv("PARVONA_E2E_BUILD_DIR");
    return other != nullptr && *other != '\0' ? other : PARVONA_E2E_BUILD_DIR;
}

void GameSession::install() {
    if (const std::string installed = installedPrefix(); !installed.empty()) {
        prefix_ = installed;
    } else {
        FileLock lock(buildDir() + "/e2e-install.lock");
        Process cmake({.argv = {PARVONA_E2E_CMAKE, "--install", buildDir(), "--prefix", prefix_},
                       .env = {},
                       .stdoutPath = scratch_ + "/install.log",
                       .stderrPath = scratch_ + "/install.err"});
        const auto status = cmake.waitExit(Ms(120000));
        if (status != 0)
            throw std::runtime_error("cmake --install failed: " + cmake.stderrText());
    }
    if (!fs::exists(programPath())) throw std::runtime_error("no program at " + programPath() + " after install");
    // The shipped pictures are replaced by ones whose pixels tell them apart.
    fs::remove_all(pictureFolder());
    fs::create_directories(pictureFolder());
    for (int f = 0; f < static_cast<int>(kPictureFiles.size()); ++f)
        writeFile(picturePath(f), solidGif(kTileSize, kTileSize, pictureColour(f)));
}

std::string GameSession::programPath() const {
    return prefix_ + "/" + cacheValue(buildDir(), "CMAKE_INSTALL_BINDIR", "bin") + "/parvona";
}

std::string GameSession::pictureFolder() const {
    return prefix_ + "/" + cacheValue(buildDir(), "PARVONA_DATADIR", "share/parvona") + "/drive_c/parvona";
}

std::string GameSession::picturePath(int file) const {
    return pictureFolder() + "/" + kPictureFiles.at(static_cast<std::size_t>(file)) + ".gif";
}

Rgb GameSession::pictureColour(int file) { return kColours.at(static_cast<std::size_t>(file)); }

void GameSession::removePicture(int file) { fs::remove(picturePath(file)); }

void GameSession::removePictureFolder() { fs::remove_all(pictureFolder()); }

std::vector<std::pair<std::string, std::string>> GameSession::languageEnvironment() const {
    // An empty value unsets; LANGUAGE counts only outside the C locale.
    return {{"LANGUAGE", language_}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "C.UTF-8"}};
}

void GameSession::start(bool windowManager) { start(windowManager ? WindowManager::Openbox : WindowManager::Absent); }

void GameSession::startDisplay(WindowManager manager) {
    wayland_ = manager == WindowManager::Weston;
    server_ = std::make_unique<XServer>(XServer::Options{.scratchDir = scratch_, .manager = manager});
    client_ = std::make_unique<XClient>(server_->displayName());
}

void GameSession::setEnvironment(const std::string& name, const std::string& value) {
    std::erase_if(environment_, [&](const auto& setting) { return setting.first == name; });
    environment_.emplace_back(name, value);
}

void GameSession::start(WindowManager manager) {
    if (!server_) startDisplay(manager);

    std::vector<std::pair<std::string, std::string>> env = {
        {"DISPLAY", wayland_ ? "" : server_->displayName()},
        {"HOME", scratch_ + "/home"},
        {"XDG_RUNTIME_DIR", scratch_ + "/run"},
        {"XDG_CONFIG_HOME", scratch_ + "/home/.config"},
        {"XDG_CACHE_HOME", scratch_ + "/home/.cache"},
        {"QT_QPA_PLATFORM", wayland_ ? "wayland" : "xcb"},
        {"WAYLAND_DISPLAY", server_->waylandDisplay()},
        {"SESSION_MANAGER", ""},
    };
    for (auto& setting : languageEnvironment()) env.push_back(std::move(setting));
    // Under the sanitizers the toolkit's own allocations at exit would turn
    // every clean exit into a leak report and a failing status.
    if (std::getenv("ASAN_OPTIONS") == nullptr) env.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
    for (const auto& setting : environment_) {
        std::erase_if(env, [&](const auto& e) { return e.first == setting.first; });
        env.push_back(setting);
    }
    std::vector<std::string> argv = launcher_;
    argv.push_back(programPath());
    programStarted_ = Clock::now();
    program_ = std::make_unique<Process>(Process::Options{.argv = argv,
                                                          .env = env,
                                                          .stdoutPath = scratch_ + "/parvona.out",
                                                          .stderrPath = scratch_ + "/parvona.err"});

    const auto fail = [&](const std::string& what) {
        const std::string ended =
            program_->running() ? "" : "; the program ended with status " + std::to_string(*program_->exitStatus());
        throw std::runtime_error(what + ended + "; program stderr:\n" + program_->stderrText());
    };
    if (wayland_) {
        findOnWeston(fail);
    } else {
        findWindow(fail);
    }

    // Drawn once every tile shows one picture, the same along each row, and
    // none of the test's own: the built-in tile back.
    const auto boardDrawn = [&] {
        for (int i = 0; i < kTiles; ++i) tileBack_[static_cast<std::size_t>(i)] = client_->pixel(onScreen(tileProbe(i)));
        for (int i = 0; i < kTiles; ++i) {
            const Rgb c = tileBack_[static_cast<std::size_t>(i)];
            if (colourDistance(c, tileBack_[static_cast<std::size_t>(i / 6 * 6)]) > kTolerance) return false;
            if (c == Rgb{} || c == Rgb{255, 255, 255}) return false;
            for (Rgb mine : kColours)
                if (colourDistance(c, mine) <= kTolerance) return false;
        }
        return colourDistance(tileBack_[0], tileBack_[18]) <= kTolerance;
    };
    if (!waitUntil(boardDrawn, Ms(10000), Ms(50))) fail("the board of 24 face-down tiles was not drawn");
    panelGaps_ = client_->region({origin_.x + kPanel.x, origin_.y + kPanel.y, kPanel.width, kPanel.height});
}

void GameSession::findWindow(const std::function<void(const std::string&)>& fail) {
    std::vector<WindowId> windows;
    if (!waitUntil(
            [&] {
                windows = client_->windowsOf(program_->pid(), "Parvona");
                return !windows.empty() || !program_->running();
            },
            Ms(30000)) ||
        windows.empty())
        fail("the window titled \"Parvona\" did not appear");
    windowSeen_ = Clock::now();
    window_ = windows.front();

    Rect area;
    if (!waitUntil(
            [&] {
                area = client_->clientArea(window_);
                return area.width >= 780 && area.height >= 510;
            },
            Ms(10000)))
        fail("the window did not open maximised: client area " + std::to_string(area.width) + "x" +
             std::to_string(area.height));
    origin_ = {area.x, area.y};
}

void GameSession::findOnWeston(const std::function<void(const std::string&)>& fail) {
    // The game has no X window there; its board is looked for on weston's output.
    std::optional<Point> found;
    if (!waitUntil(
            [&] {
                found = findBoard(client_->screenshot());
                return found.has_value() || !program_->running();
            },
            Ms(30000), Ms(100)) ||
        !found)
        fail("the board did not appear on weston's output");
    windowSeen_ = Clock::now();
    origin_ = *found;
    // Weston's X11 backend follows the pointer, and takes the keyboard under
    // X's pointer-root focus, only after the pointer entered its window; a
    // pointer that was there when it opened did not. Out once, and back in
    // to rest, now that weston and the game are both up.
    client_->moveTo(server_->pointerAway());
    client_->moveTo(server_->pointerRest());
}

void GameSession::clickAt(Point client) {
    client_->click(onScreen(client));
    // Weston draws the pointer over what it points at.
    if (wayland_) client_->moveTo(server_->pointerRest());
}

void GameSession::clickTile(int index) { clickAt(tileOrigin(index) + Point{45, 45}); }

int GameSession::look(int index) {
    const Rgb c = client_->pixel(onScreen(tileProbe(index)));
    for (int f = 0; f < static_cast<int>(kColours.size()); ++f)
        if (colourDistance(c, kColours[static_cast<std::size_t>(f)]) <= kTolerance) return f;
    if (colourDistance(c, tileBack_[static_cast<std::size_t>(index)]) <= kTolerance) return kTileBack;
    return kUnknownLook;
}

int GameSession::waitForFace(int index, Ms timeout) {
    int seen = kUnknownLook;
    waitUntil(
        [&] {
            seen = look(index);
            return seen >= 0 && seen != kTurnBackFile;
        },
        timeout, Ms(5));
    return seen >= 0 && seen != kTurnBackFile ? seen : kUnknownLook;
}

Image GameSession::clock() {
    return client_->region({origin_.x + kClock.x, origin_.y + kClock.y, kClock.width, kClock.height});
}

bool GameSession::panelShown() {
    const Image now = client_->region({origin_.x + kPanel.x, origin_.y + kPanel.y, kPanel.width, kPanel.height});
    int gaps = 0, changed = 0;
    for (int y = 0; y < kPanel.height; ++y)
        for (int x = 0; x < kPanel.width; ++x) {
            if (inTile({kPanel.x + x, kPanel.y + y})) continue;
            ++gaps;
            if (colourDistance(now.at(x, y), panelGaps_.at(x, y)) > 24) ++changed;
        }
    return changed * 4 > gaps;
}

std::optional<WindowId> GameSession::messageBox() {
    for (WindowId w : client_->windowsOf(program_->pid(), "Parvona"))
        if (w != window_) return w;
    return std::nullopt;
}

void GameSession::acceptBox(WindowId box) {
    waitUntil(
        [&] {
            if (client_->activeWindow() == box) return true;
            client_->activate(box);
            return false;
        },
        Ms(3000), Ms(50));
    client_->key("Return");
}

std::string GameSession::saveScreenshot(const std::string& testName) {
    if (!client_) return {};
    std::string name = testName;
    for (char& c : name)
        if (c == '/' || c == ' ') c = '_';
    const std::string path = std::string(PARVONA_E2E_ARTIFACTS) + "/e2e-" + name + ".png";
    fs::create_directories(PARVONA_E2E_ARTIFACTS);
    return writePng(path, client_->screenshot()) ? path : std::string{};
}

}  // namespace parvona::test
