// The display of a game session.
#include "game_display.h"

namespace parvona::test {

GameDisplay::GameDisplay(const std::string& scratchDir, WindowManager manager)
    : wayland_(manager == WindowManager::Weston),
      server_(std::make_unique<XServer>(XServer::Options{.scratchDir = scratchDir, .manager = manager})),
      client_(std::make_unique<XClient>(server_->displayName())) {}

GameDisplay::~GameDisplay() {
    // The connection goes before its server.
    client_.reset();
    server_.reset();
}

void GameDisplay::restPointer() {
    if (wayland_) client_->moveTo(server_->pointerRest());
}

void GameDisplay::bringPointerIn() {
    client_->moveTo(server_->pointerAway());
    client_->moveTo(server_->pointerRest());
}

}  // namespace parvona::test
