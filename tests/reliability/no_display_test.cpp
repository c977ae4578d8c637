// The installed game started where no window can be shown: no display at
// all, one that no server answers, an unknown platform, one without a
// screen, a Wayland compositor that has hung. One line says so and the
// status is 1, within the time its row gives. And the platforms that show
// nothing to anybody, where the game plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>

#include "hostile_start.h"
#include "reliability.h"

namespace parvona::test {
namespace {

namespace fs = std::filesystem;

// ---- No display ----

struct Display {
    const char* name;
    Environment env;          // an empty value unsets
    bool onlyOurLine;         // the toolkit's own lines add nothing here
    bool stderrFull = false;  // then nothing can be read of it
    Ms endsWithin{20000};
};

void PrintTo(const Display& d, std::ostream* os) { *os << d.name; }

// The program is installed but started here, without the session's display;
// `suite` and the case's name name its scratch folder.
template <typename Case>
class StartedWithoutDisplay : public ::testing::TestWithParam<Case> {
protected:
    explicit StartedWithoutDisplay(std::string suite) : suite_(std::move(suite)) {}

    void SetUp() override {
        game_ = std::make_unique<GameSession>("reliability." + suite_ + "." + this->GetParam().name);
        game_->install();
    }

    // No X display, no Wayland one, the toolkit's platform as given (empty:
    // its own choice), and a home and a runtime folder of the case's own.
    Environment environment(const std::string& platform) const {
        const fs::path scratch = game_->scratchDir();
        return {{"DISPLAY", ""},
                {"WAYLAND_DISPLAY", ""},
                {"QT_QPA_PLATFORM", platform},
                {"HOME", (scratch / "home").string()},
                {"XDG_RUNTIME_DIR", (scratch / "run").string()},
                {"ASAN_OPTIONS", "detect_leaks=0"}};
    }

    std::unique_ptr<GameSession> game_;

private:
    std::string suite_;
};

class NoDisplay : public StartedWithoutDisplay<Display> {
protected:
    NoDisplay() : StartedWithoutDisplay("NoDisplay") {}
};

TEST_P(NoDisplay, OneLineSaysSoAndTheStatusIs1) {
    const fs::path scratch = game_->scratchDir();
    Environment env = environment("");
    for (auto& setting : game_->languageEnvironment()) env.push_back(std::move(setting));
    std::optional<SilentServer> silent;
    Environment wanted = GetParam().env;
    if (usesSilent(wanted)) {
        silent.emplace();
        wanted = withSilent(wanted, silent->path());
    }
    for (const auto& setting : wanted) {
        std::erase_if(env, [&](const auto& e) { return e.first == setting.first; });
        env.push_back(setting);
    }
    const std::string err = (scratch / "no-display.err").string();
    std::vector<std::string> argv;
    std::optional<FullPipe> full;
    if (GetParam().stderrFull) {
        full.emplace((scratch / "stderr.fifo").string());
        argv = full->redirect();
    }
    argv.push_back(game_->programPath());
    Process program({.argv = argv, .env = env, .stderrPath = err});

    const auto status = program.waitExit(GetParam().endsWithin);
    ASSERT_TRUE(status.has_value()) << "still running after " << GetParam().endsWithin.count() << " ms";
    ASSERT_EQ(status, 1) << "killed by signal " << *status - 128;
    if (GetParam().stderrFull) return;
    const std::string text = program.stderrText();
    std::vector<std::string> ours;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("parvona:", 0) == 0) ours.push_back(line);
    ASSERT_EQ(ours.size(), 1U) << text;
    EXPECT_NE(ours[0].find("no display could be opened"), std::string::npos) << ours[0];
    EXPECT_NE(ours[0].find("desktop session"), std::string::npos) << ours[0];
    EXPECT_NE(ours[0].find("DISPLAY"), std::string::npos) << ours[0];
    EXPECT_EQ(text.find("Reinstalling"), std::string::npos) << text;
    if (GetParam().onlyOurLine) {
        EXPECT_EQ(text, ours[0] + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, NoDisplay,
                         ::testing::Values(Display{"NoneAtAll", {}, true},
                                           Display{"DisplayWithoutAServer", {{"DISPLAY", deadDisplay()}}, false},
                                           Display{
                                               "UnknownPlatform", {{"QT_QPA_PLATFORM", "no-such-platform"}}, false},
                                           // The platform opens, but finds no screen to show a window on.
                                           Display{"FrameBufferPlatformWithoutAFrameBuffer",
                                                   {{"QT_QPA_PLATFORM", "linuxfb:fb=/nonexistent/fb0"}},
                                                   false},
                                           Display{"NoneAtAllWithStderrAFullPipe", {}, false, true},
                                           // Wayland asked for, and its compositor hung.
                                           Display{"SilentWaylandCompositor",
                                                   {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", kSilent}},
                                                   false,
                                                   false,
                                                   Ms(5000)}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- Platforms that show nothing ----

struct Headless {
    const char* name;
    const char* platform;
    Ms paintsWithin;
};

void PrintTo(const Headless& h, std::ostream* os) { *os << h.name; }

// The game plays on every platform the toolkit offers, also where nobody
// sees it: a packager's smoke test, a CI job.
class HeadlessPlatform : public StartedWithoutDisplay<Headless> {
protected:
    HeadlessPlatform() : StartedWithoutDisplay("HeadlessPlatform") {}
};

TEST_P(HeadlessPlatform, PaintsTheWindowAndPlaysOn) {
    const fs::path scratch = game_->scratchDir();
    // The first text painted asks the font database for a match, which the
    // toolkit logs under this rule: by then the window was made and shown,
    // and the platform questions of its placement were asked.
    Environment env = environment(GetParam().platform);
    env.emplace_back("QT_LOGGING_RULES", "qt.text.font.match.debug=true");
    Process program(
        {.argv = {game_->programPath()}, .env = env, .stderrPath = (scratch / "headless.err").string()});

    const auto painted = [&] {
        return program.stderrText().find("QFontDatabasePrivate::match") != std::string::npos;
    };
    EXPECT_TRUE(waitUntil([&] { return painted() || !program.running(); }, GetParam().paintsWithin))
        << "nothing painted within " << GetParam().paintsWithin.count() << " ms";
    ASSERT_TRUE(program.running()) << "ended with status " << program.exitStatus().value_or(-1) << ":\n"
                                   << program.stderrText();
    EXPECT_EQ(countOf(program.stderrText(), "parvona:"), 0) << program.stderrText();
    program.stop();
}

INSTANTIATE_TEST_SUITE_P(Platforms, HeadlessPlatform,
                         ::testing::Values(Headless{"Offscreen", "offscreen", Ms(20000)},
                                           Headless{"Minimal", "minimal", Ms(20000)}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace parvona::test
