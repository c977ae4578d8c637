// One run of the installed game (installed_game.h) on a display of its own:
// the program started, its window found on screen, the board read back from
// its pixels, and clicks, keys and message boxes.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "installed_game.h"
#include "xsession.h"

namespace parvona::test {

inline constexpr int kTiles = 24;

// What a tile shows, as far as the pixels tell.
inline constexpr int kTileBack = -1;  // the built-in face-down picture of the start
inline constexpr int kUnknownLook = -2;

// Places in the window's client area.
Point tileOrigin(int index);
// A point of the tile that neither panel covers.
Point tileProbe(int index);
inline constexpr Rect kClock{352, 32, 73, 33};
inline constexpr Rect kPanel{224, 224, 280, 150};
inline constexpr Point kOkButtonCentre{224 + 72 + 66, 224 + 80 + 16};

// What a player who plays from memory has seen of the board: the file each
// tile showed, and the pairs found.
class SeenBoard {
public:
    SeenBoard() { files_.fill(kUnknownLook); }

    int file(int tile) const { return files_.at(static_cast<std::size_t>(tile)); }
    bool matched(int tile) const { return matched_.at(static_cast<std::size_t>(tile)); }
    bool allMatched() const;
    void saw(int tile, int file) { files_.at(static_cast<std::size_t>(tile)) = file; }
    void match(int a, int b) {
        matched_.at(static_cast<std::size_t>(a)) = matched_.at(static_cast<std::size_t>(b)) = true;
    }

    // The first tile not seen yet other than `except`; -1 when none is left.
    int unseenTile(int except = -1) const;
    // An unmatched tile other than `tile` seen showing `file`; -1 when none.
    int partnerOf(int tile, int file) const;
    // The first unmatched tile whose twin has been seen too, and that twin.
    std::optional<std::pair<int, int>> knownPair() const;
    // A turn played from memory: a known pair, or else the first tile not
    // seen yet with -1 for the second, which then waits for what the first
    // shows (secondTile). The first is -1 when no tile is left.
    std::pair<int, int> nextTurn() const;
    // The second tile of a turn whose first, `first`, showed `file`: its twin
    // if seen, or else another tile not seen yet; -1 when none.
    int secondTile(int first, int file) const;

private:
    std::array<int, kTiles> files_;
    std::array<bool, kTiles> matched_{};
};

// The program's run on the installed tree: how it is started, its display,
// and what a player sees and does there.
class GameSession : public InstalledGame {
public:
    // `name` names the scratch directory, as for InstalledGame.
    explicit GameSession(const std::string& name);
    ~GameSession();

    // Runs the program through another one (for instance `strace -D ...`),
    // which must leave the program its own process id. Set before start().
    void setLauncher(std::vector<std::string> argvPrefix) { launcher_ = std::move(argvPrefix); }
    const std::vector<std::string>& launcher() const { return launcher_; }
    // Gives the program the environment variable `name` with `value`, over
    // what the session sets itself; an empty value starts it without the
    // variable. The test's own environment is left as it is. Set before
    // start().
    void setEnvironment(const std::string& name, const std::string& value);

    // The language the program speaks, as a value of LANGUAGE ("de",
    // "ja:fr"); English unless set, whatever language the test's own session
    // has, so that what the tests read of the program stays the same. Set
    // before start().
    void setLanguage(std::string language) { language_ = std::move(language); }
    // The environment variables that give the program that language, for a
    // test that starts the program itself.
    std::vector<std::pair<std::string, std::string>> languageEnvironment() const;

    // Starts the display, on the desktop of `manager` or of none, and the
    // program, finds the window and waits until the board is drawn. Throws
    // std::runtime_error when any of it fails. On weston the game is a native
    // Wayland client: it has no X window (window() is 0), its board is found
    // on weston's output, and the pointer rests off the board between clicks.
    void start(WindowManager manager = WindowManager::Openbox);
    // The display alone, for a test that starts something else on it before
    // the program; start() then starts the program on it.
    void startDisplay(WindowManager manager);
    const std::string& displayName() const { return server_->displayName(); }

    // Whether start() got as far as starting the program.
    bool started() const { return program_ != nullptr; }
    Process& program() { return *program_; }
    XClient& x() { return *client_; }
    WindowId window() const { return window_; }
    // When the program was started, and when its window was first seen on screen.
    Clock::time_point programStarted() const { return programStarted_; }
    Clock::time_point windowSeen() const { return windowSeen_; }

    Point onScreen(Point client) const { return {origin_.x + client.x, origin_.y + client.y}; }
    void clickTile(int index);
    void clickAt(Point client);
    // A file index (0 to 12), kTileBack or kUnknownLook.
    int look(int index);
    // Waits until the tile shows one of the twelve faces; returns it, or
    // kUnknownLook after `timeout`.
    int waitForFace(int index, Ms timeout = Ms(3000));
    Image clock();
    // Whether a panel covers the gaps between tiles in its place.
    bool panelShown();
    // Top-level windows of the program titled "Parvona" other than the main one.
    std::optional<WindowId> messageBox();
    // Gives the box the keyboard focus and presses Return, its OK.
    void acceptBox(WindowId box);

    // Saves the whole screen as a PNG beside the test logs and returns its path.
    std::string saveScreenshot(const std::string& testName);
    // What a failed test leaves to look at, on stdout: the screenshot's path
    // and, once the program has started, its stderr.
    void showFailure(const std::string& testName);

private:
    // Where the window's client area lies on the screen, found one way or the other.
    void findWindow(const std::function<void(const std::string&)>& fail);
    void findOnWeston(const std::function<void(const std::string&)>& fail);

    std::unique_ptr<XServer> server_;
    std::unique_ptr<XClient> client_;
    std::unique_ptr<Process> program_;
    std::vector<std::string> launcher_;
    std::string language_;
    std::vector<std::pair<std::string, std::string>> environment_;
    bool wayland_ = false;
    WindowId window_ = 0;
    Clock::time_point programStarted_;
    Clock::time_point windowSeen_;
    Point origin_;
    std::array<Rgb, kTiles> tileBack_{};
    Image panelGaps_;
};

}  // namespace parvona::test
