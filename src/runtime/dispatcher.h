// The one road by which every handler of the game runs. No exception leaves
// it: a run-time error stops the game's timers, refuses every later game
// event, is reported once and ends the program with status 1.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "basic.h"

namespace parvona::ui {

class Dispatcher final {
public:
    // A run-time error as the player is told of it: its number, where the
    // error has one, and the report, word for word as on stderr.
    struct Failure {
        std::optional<ErrorNumber> number;
        std::string report;
    };
    // Shows the failure to the player and returns once it is dismissed.
    using Reporter = std::function<void(const Failure& failure)>;
    // Ends the event loop with a status.
    using Quit = std::function<void(int status)>;

    static constexpr int kErrorStatus = 1;

    Dispatcher(Reporter reporter, Quit quit, std::function<void()> stopTimers);

    // Runs one handler, unless the game has already ended, then the
    // after-handler hook, if the handler left the game running.
    void run(const std::function<void()>& handler) noexcept;
    // What follows every handler, once all it changed is in place: the
    // screen reader's announcements. An error in it is reported as a
    // handler's would be.
    void setAfterHandler(std::function<void()> hook) { afterHandler_ = std::move(hook); }
    // Ends the game: no later event runs; the loop ends with `status`.
    void end(int status) noexcept;

    bool ended() const { return status_.has_value(); }
    std::optional<int> status() const { return status_; }

    // "run-time error 53: File not found: c:\parvona\a.gif (/host/a.gif)"
    static std::string describe(const std::exception& error);
    // The error's number: a RuntimeError's own, 7 (Out of memory) for a failed
    // allocation, none for anything else.
    static std::optional<ErrorNumber> numberOf(const std::exception& error);

private:
    void fail(const Failure& failure) noexcept;

    Reporter reporter_;
    Quit quit_;
    std::function<void()> stopTimers_;
    std::function<void()> afterHandler_;
    std::optional<int> status_;
};

}  // namespace parvona::ui
