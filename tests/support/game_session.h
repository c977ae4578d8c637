// One run of the installed game on a display of its own, put together from
// one part a job: the installed tree (installed_game.h), the environment
// (program_environment.h), the launch (program_launcher.h), the display
// (game_display.h), the board read from the pixels (screen_board.h), the
// player's input (game_input.h) and what a failure leaves
// (failure_artefacts.h). The session starts them in order and ends them in
// reverse, and hands a test each part's calls; a test that needs a part
// alone may use that part alone.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "failure_artefacts.h"
#include "game_display.h"
#include "game_input.h"
#include "installed_game.h"
#include "memory_game.h"
#include "process.h"
#include "program_environment.h"
#include "program_launcher.h"
#include "screen_board.h"
#include "tiles.h"
#include "xsession.h"

namespace parvona::test {

class GameSession {
public:
    // `name` names the scratch directory, as for InstalledGame.
    explicit GameSession(const std::string& name) : installed_(name) {}
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // ---- the installed tree (InstalledGame) ----
    InstalledGame& installed() { return installed_; }
    const std::string& scratchDir() const { return installed_.scratchDir(); }
    void install() { installed_.install(); }
    void setPrefixName(const std::string& name) { installed_.setPrefixName(name); }
    std::string programPath() const { return installed_.programPath(); }
    std::string pictureFolder() const { return installed_.pictureFolder(); }
    std::string picturePath(int file) const { return installed_.picturePath(file); }
    static Rgb pictureColour(int file) { return InstalledGame::pictureColour(file); }
    void removePicture(int file) { installed_.removePicture(file); }
    void removePictureFolder() { installed_.removePictureFolder(); }
    void playUnprivileged() { installed_.playUnprivileged(); }
    std::vector<std::string> takeRunAs() { return installed_.takeRunAs(); }

    // ---- how it is started (ProgramEnvironment, ProgramLauncher); set before start() ----
    void setLauncher(std::vector<std::string> argvPrefix) { launcher_.setLauncher(std::move(argvPrefix)); }
    const std::vector<std::string>& launcher() const { return launcher_.launcher(); }
    void setEnvironment(const std::string& name, const std::string& value) { environment_.set(name, value); }
    void setLanguage(std::string language) { environment_.setLanguage(std::move(language)); }
    // The environment variables that give the program its language, for a
    // test that starts the program itself.
    Environment languageEnvironment() const { return environment_.language(); }

    // Starts the display, on the desktop of `manager` or of none, and the
    // program, finds the window and waits until the board is drawn. Throws
    // std::runtime_error when any of it fails. On weston the game is a native
    // Wayland client: it has no X window (window() is 0), its board is found
    // on weston's output, and the pointer rests off the board between clicks.
    void start(WindowManager manager = WindowManager::Openbox);
    // The display alone, for a test that starts something else on it before
    // the program; start() then starts the program on it.
    void startDisplay(WindowManager manager);
    const std::string& displayName() const { return display_->name(); }

    // Whether start() got as far as starting the program.
    bool started() const { return program_ != nullptr; }
    Process& program() { return *program_; }
    XClient& x() { return display_->x(); }
    GameDisplay& display() { return *display_; }
    // When the program was started, and when its window was first seen on screen.
    Clock::time_point programStarted() const { return launcher_.started(); }

    // ---- the board as the screen shows it (ScreenBoard), once started ----
    ScreenBoard& board() { return *board_; }
    WindowId window() const { return board_->window(); }
    Clock::time_point windowSeen() const { return board_->windowSeen(); }
    Point onScreen(Point client) const { return board_->onScreen(client); }
    int look(int index) { return board_->look(index); }
    int waitForFace(int index, Ms timeout = Ms(3000)) { return board_->waitForFace(index, timeout); }
    bool turnedBack(int a, int b, Ms timeout = Ms(4000)) { return board_->turnedBack(a, b, timeout); }
    Image clock() { return board_->clock(); }
    bool panelShown() { return board_->panelShown(); }

    // ---- the player's input (GameInput), once started ----
    GameInput& input() { return *input_; }
    void clickTile(int index) { input_->clickTile(index); }
    void clickAt(Point client) { input_->clickAt(client); }
    std::optional<WindowId> messageBox() { return input_->messageBox(*program_); }
    void acceptBox(WindowId box) { input_->acceptBox(box); }

    // ---- what a failure leaves (failure_artefacts.h) ----
    // Saves the whole screen as a PNG beside the test logs and returns its
    // path; empty before the display.
    std::string saveScreenshot(const std::string& testName) {
        return display_ ? test::saveScreenshot(display_->x(), testName) : std::string{};
    }
    // What a failed test leaves to look at, on stdout: the screenshot's path
    // and, once the program has started, its stderr.
    void showFailure(const std::string& testName) {
        test::showFailure(display_ ? &display_->x() : nullptr, program_.get(), testName);
    }

private:
    InstalledGame installed_;  // first made, last gone: the scratch folder holds the rest's files
    ProgramEnvironment environment_;
    ProgramLauncher launcher_;
    std::unique_ptr<GameDisplay> display_;
    std::unique_ptr<Process> program_;
    std::unique_ptr<ScreenBoard> board_;
    std::unique_ptr<GameInput> input_;
};

}  // namespace parvona::test
