#include "reliability.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace parvona::reliability {

std::optional<long> statusKb(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field + ":", 0) != 0) continue;
        std::istringstream value(line.substr(field.size() + 1));
        long kb = 0;
        if (value >> kb) return kb;
    }
    return std::nullopt;
}

int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
    return n;
}

bool sanitizedBuild() {
#ifdef PARVONA_RELIABILITY_SANITIZED
    return true;
#else
    return false;
#endif
}

void GameTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    name_ = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name_)
        if (c == '/') c = '.';
    // The same case runs with other environments side by side.
    std::string scratch = "reliability." + name_;
    if (const char* maxAlloc = std::getenv("QT_IMAGEIO_MAXALLOC")) scratch += ".maxalloc" + std::string(maxAlloc);
    game_ = std::make_unique<e2e::GameSession>(scratch);
    game_->install();
}

void GameTest::TearDown() {
    if (HasFailure() && game_) {
        const std::string shot = game_->saveScreenshot("reliability." + name_);
        if (!shot.empty()) std::cout << "screenshot: " << shot << "\n";
        try {
            std::cout << "program stderr:\n" << game_->program().stderrText();
        } catch (...) {
        }
    }
    game_.reset();
}

GameTest::BoxOutcome GameTest::dismissErrorBox() {
    BoxOutcome out;
    std::optional<e2e::WindowId> box;
    out.boxShown = e2e::waitUntil([&] { return (box = game().messageBox()).has_value(); }, Ms(5000));
    out.runningUnderBox = game().program().running();
    if (out.runningUnderBox) out.peakKb = statusKb(game().program().pid(), "VmHWM");
    if (box) game().acceptBox(*box);
    out.status = game().program().waitExit(Ms(5000));
    return out;
}

}  // namespace parvona::reliability
