// The installed game started under a private X display, and played there.
#include "game_session.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "png_writer.h"

namespace fs = std::filesystem;

namespace parvona::test {

namespace {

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

GameSession::GameSession(const std::string& name) : InstalledGame(name) {}

GameSession::~GameSession() {
    // The program and its display end before the scratch folder goes.
    program_.reset();
    client_.reset();
    server_.reset();
}

std::vector<std::pair<std::string, std::string>> GameSession::languageEnvironment() const {
    // An empty value unsets; LANGUAGE counts only outside the C locale.
    return {{"LANGUAGE", language_}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "C.UTF-8"}};
}

void GameSession::startDisplay(WindowManager manager) {
    wayland_ = manager == WindowManager::Weston;
    server_ = std::make_unique<XServer>(XServer::Options{.scratchDir = scratchDir(), .manager = manager});
    client_ = std::make_unique<XClient>(server_->displayName());
}

void GameSession::setEnvironment(const std::string& name, const std::string& value) {
    std::erase_if(environment_, [&](const auto& setting) { return setting.first == name; });
    environment_.emplace_back(name, value);
}

void GameSession::start(WindowManager manager) {
    if (!server_) startDisplay(manager);

    std::vector<std::pair<std::string, std::string>> env = {
        {"DISPLAY", wayland_ ? "" : server_->displayName()}, {"HOME", scratchDir() + "/home"},
        {"XDG_RUNTIME_DIR", scratchDir() + "/run"},          {"XDG_CONFIG_HOME", scratchDir() + "/home/.config"},
        {"XDG_CACHE_HOME", scratchDir() + "/home/.cache"},   {"QT_QPA_PLATFORM", wayland_ ? "wayland" : "xcb"},
        {"WAYLAND_DISPLAY", server_->waylandDisplay()},      {"SESSION_MANAGER", ""},
    };
    for (auto& setting : languageEnvironment()) env.push_back(std::move(setting));
    // Under the sanitizers the toolkit's own allocations at exit would turn
    // every clean exit into a leak report and a failing status.
    if (std::getenv("ASAN_OPTIONS") == nullptr) env.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
    for (const auto& setting : environment_) {
        std::erase_if(env, [&](const auto& e) { return e.first == setting.first; });
        env.push_back(setting);
    }
    std::vector<std::string> argv = runAs();
    argv.insert(argv.end(), launcher_.begin(), launcher_.end());
    argv.push_back(programPath());
    programStarted_ = Clock::now();
    program_ = std::make_unique<Process>(Process::Options{.argv = argv,
                                                          .env = env,
                                                          .stdoutPath = scratchDir() + "/parvona.out",
                                                          .stderrPath = scratchDir() + "/parvona.err"});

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
        for (int i = 0; i < kTiles; ++i)
            tileBack_[static_cast<std::size_t>(i)] = client_->pixel(onScreen(tileProbe(i)));
        for (int i = 0; i < kTiles; ++i) {
            const Rgb c = tileBack_[static_cast<std::size_t>(i)];
            if (colourDistance(c, tileBack_[static_cast<std::size_t>(i / 6 * 6)]) > kTolerance) return false;
            if (c == Rgb{} || c == Rgb{255, 255, 255}) return false;
            for (int f = 0; f < static_cast<int>(kPictureFiles.size()); ++f)
                if (colourDistance(c, pictureColour(f)) <= kTolerance) return false;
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
    for (int f = 0; f < static_cast<int>(kPictureFiles.size()); ++f)
        if (colourDistance(c, pictureColour(f)) <= kTolerance) return f;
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

void GameSession::showFailure(const std::string& testName) {
    const std::string shot = saveScreenshot(testName);
    if (!shot.empty()) std::cout << "screenshot: " << shot << "\n";
    if (started()) std::cout << "program stderr:\n" << program_->stderrText();
}

}  // namespace parvona::test
