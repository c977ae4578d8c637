// The parts of a game session, started in order and ended in reverse.
#include "game_session.h"

#include <stdexcept>

namespace parvona::test {

GameSession::~GameSession() {
    // The program and its display end before the scratch folder goes.
    input_.reset();
    board_.reset();
    program_.reset();
    display_.reset();
}

void GameSession::startDisplay(WindowManager manager) {
    display_ = std::make_unique<GameDisplay>(scratchDir(), manager);
}

void GameSession::start(WindowManager manager) {
    if (!display_) startDisplay(manager);
    const Environment env = environment_.forProgram({.scratchDir = scratchDir(),
                                                     .display = display_->name(),
                                                     .waylandDisplay = display_->waylandDisplay(),
                                                     .wayland = display_->wayland()});
    program_ = launcher_.start(installed_.runAs(), installed_.programPath(), env, scratchDir());
    const auto fail = [&](const std::string& what) {
        const std::string ended =
            program_->running() ? "" : "; the program ended with status " + std::to_string(*program_->exitStatus());
        throw std::runtime_error(what + ended + "; program stderr:\n" + program_->stderrText());
    };
    board_ = std::make_unique<ScreenBoard>(*display_, *program_, fail);
    input_ = std::make_unique<GameInput>(*display_, *board_);
}

}  // namespace parvona::test
