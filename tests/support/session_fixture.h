// The fixture of the tests that play the installed game: a session of its own
// for each test, named after it, and on failure a screenshot and the
// program's stderr in the test's output.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "game_session.h"

namespace parvona::test {

// How often `what` occurs in `text`.
inline int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
    return n;
}

// The name of a case run on the desktop of `param.param`, for a suite
// parameterised over window managers.
inline std::string desktopName(const ::testing::TestParamInfo<WindowManager>& param) {
    switch (param.param) {
    case WindowManager::Absent: return "NoWindowManager";
    case WindowManager::Openbox: return "Openbox";
    case WindowManager::Icewm: return "Icewm";
    case WindowManager::Weston: return "Weston";
    }
    return "Unknown";
}

// The turn-back a player waits out after a turn that found no pair: both
// tiles face down again within the margin a loaded machine meets; whether
// they were, told as a failure of the test where not.
inline bool expectTurnedBack(GameSession& game, int a, int b) {
    const bool back = game.turnedBack(a, b);
    EXPECT_TRUE(back) << "tiles " << a << " and " << b << " were not turned back";
    return back;
}

class GameTest : public ::testing::Test {
protected:
    // `prefix` keeps one suite's scratch directories and screenshots apart
    // from another's.
    explicit GameTest(std::string prefix = {}) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        name_ = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name_)
            if (c == '/') c = '.';
        // The same case runs with other environments side by side.
        std::string scratch = prefix_ + name_;
        if (const char* maxAlloc = std::getenv("QT_IMAGEIO_MAXALLOC"))
            scratch += ".maxalloc" + std::string(maxAlloc);
        game_ = std::make_unique<GameSession>(scratch);
        game_->install();
    }

    void TearDown() override {
        if (HasFailure() && game_) game_->showFailure(prefix_ + name_);
        game_.reset();
    }

    GameSession& game() { return *game_; }
    const std::string& testName() const { return name_; }

private:
    std::string prefix_;
    std::string name_;
    std::unique_ptr<GameSession> game_;
};

}  // namespace parvona::test
