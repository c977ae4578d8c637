// The game's environment in a test session.
#include "program_environment.h"

#include <algorithm>
#include <cstdlib>

namespace parvona::test {

void ProgramEnvironment::set(const std::string& name, const std::string& value) {
    std::erase_if(settings_, [&](const auto& setting) { return setting.first == name; });
    settings_.emplace_back(name, value);
}

Environment ProgramEnvironment::language() const {
    // An empty value unsets; LANGUAGE counts only outside the C locale.
    return {{"LANGUAGE", language_}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "C.UTF-8"}};
}

Environment ProgramEnvironment::forProgram(const Session& session) const {
    const std::string& dir = session.scratchDir;
    Environment env = {
        {"DISPLAY", session.wayland ? "" : session.display},
        {"HOME", dir + "/home"},
        {"XDG_RUNTIME_DIR", dir + "/run"},
        {"XDG_CONFIG_HOME", dir + "/home/.config"},
        {"XDG_CACHE_HOME", dir + "/home/.cache"},
        {"QT_QPA_PLATFORM", session.wayland ? "wayland" : "xcb"},
        {"WAYLAND_DISPLAY", session.waylandDisplay},
        {"SESSION_MANAGER", ""},
    };
    for (auto& setting : language()) env.push_back(std::move(setting));
    // Under the sanitizers the toolkit's own allocations at exit would turn
    // every clean exit into a leak report and a failing status.
    if (std::getenv("ASAN_OPTIONS") == nullptr) env.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
    for (const auto& setting : settings_) {
        std::erase_if(env, [&](const auto& e) { return e.first == setting.first; });
        env.push_back(setting);
    }
    return env;
}

}  // namespace parvona::test
