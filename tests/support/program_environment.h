// The environment the game is started with: a session of the test's own
// (display, home, runtime folder), the language, and a test's own settings on
// top. The test's own environment is left as it is.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace parvona::test {

using Environment = std::vector<std::pair<std::string, std::string>>;

class ProgramEnvironment {
public:
    // Gives the program the environment variable `name` with `value`, over
    // what the session sets itself; an empty value starts it without the
    // variable.
    void set(const std::string& name, const std::string& value);

    // The language the program speaks, as a value of LANGUAGE ("de",
    // "ja:fr"); English unless set, whatever language the test's own session
    // has, so that what the tests read of the program stays the same.
    void setLanguage(std::string language) { language_ = std::move(language); }
    // The environment variables that give the program that language.
    Environment language() const;

    // Where the program finds its session.
    struct Session {
        std::string scratchDir;  // home/ and run/ in it
        std::string display;     // X's; empty on weston
        std::string waylandDisplay;
        bool wayland = false;
    };
    // All of it for a program of `session`: the session's, the language's,
    // then the test's own settings.
    Environment forProgram(const Session& session) const;

private:
    std::string language_;
    Environment settings_;
};

}  // namespace parvona::test
