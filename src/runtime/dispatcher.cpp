// Running the game's handlers, and the run-time error report.
#include "dispatcher.h"

#include <new>

#include "basic.h"
#include "standard_error.h"

namespace parvona::ui {

Dispatcher::Dispatcher(Reporter reporter, Quit quit, std::function<void()> stopTimers)
    : reporter_(std::move(reporter)), quit_(std::move(quit)), stopTimers_(std::move(stopTimers)) {}

void Dispatcher::run(const std::function<void()>& handler) noexcept {
    if (ended()) return;
    try {
        handler();
        if (afterHandler_ && !ended()) afterHandler_();
    } catch (const std::exception& error) {
        fail({numberOf(error), describe(error)});
    } catch (...) {
        fail({std::nullopt, "run-time error: unknown error"});
    }
}

void Dispatcher::end(int status) noexcept {
    if (ended()) return;
    status_ = status;
    try {
        if (stopTimers_) stopTimers_();
        if (quit_) quit_(status);
    } catch (...) {
    }
}

std::optional<ErrorNumber> Dispatcher::numberOf(const std::exception& error) {
    if (const auto* e = dynamic_cast<const RuntimeError*>(&error)) return e->number();
    if (dynamic_cast<const std::bad_alloc*>(&error)) return ErrorNumber::OutOfMemory;
    return std::nullopt;
}

std::string Dispatcher::describe(const std::exception& error) {
    if (const auto* e = dynamic_cast<const RuntimeError*>(&error)) {
        std::string text = "run-time error " + std::to_string(static_cast<int>(e->number())) + ": " + e->what();
        if (!e->file().empty()) text += ": " + e->file();
        if (!e->hostPath().empty()) text += " (" + e->hostPath() + ")";
        return text;
    }
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return "run-time error " + std::to_string(static_cast<int>(ErrorNumber::OutOfMemory)) + ": " +
               errorText(ErrorNumber::OutOfMemory);
    return std::string("run-time error: ") + error.what();
}

void Dispatcher::fail(const Failure& failure) noexcept {
    // Halt first: while the report is up no tick and no click of the game runs.
    status_ = kErrorStatus;
    try {
        if (stopTimers_) stopTimers_();
    } catch (...) {
    }
    // Never waits on stderr: with a reader that has stalled, the box must
    // still come.
    writeStandardError("parvona: " + failure.report + "\n");
    try {
        if (reporter_) reporter_(failure);
    } catch (...) {
    }
    try {
        if (quit_) quit_(kErrorStatus);
    } catch (...) {
    }
}

}  // namespace parvona::ui
