// The after-handler hook: it follows each handler that leaves the game
// running, and never one that ended it.
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "basic.h"
#include "dispatcher.h"

namespace parvona::ui {
namespace {

TEST(DispatcherHook, RunsAfterEachHandlerThatLeavesTheGameRunning) {
    std::vector<std::string> log;
    std::vector<int> statuses;
    Dispatcher d([&](const Dispatcher::Failure& failure) { log.push_back("report " + failure.report); },
                 [&](int status) { statuses.push_back(status); }, nullptr);
    d.setAfterHandler([&] { log.push_back("after"); });

    d.run([&] { log.push_back("handler"); });
    EXPECT_EQ(log, (std::vector<std::string>{"handler", "after"}));

    log.clear();
    d.run([&] {
        log.push_back("ok");
        d.end(0);
    });
    EXPECT_EQ(log, std::vector<std::string>{"ok"});
    d.run([&] { log.push_back("late"); });
    EXPECT_EQ(log, std::vector<std::string>{"ok"});
    EXPECT_EQ(statuses, std::vector<int>{0});
}

TEST(DispatcherHook, FollowsNoFailedHandlerAndItsOwnErrorIsReported) {
    std::vector<std::string> log;
    // The window chooses its sentence by the number handed over with the report.
    std::vector<std::optional<ErrorNumber>> numbers;
    const auto reporter = [&](const Dispatcher::Failure& failure) {
        log.push_back(failure.report);
        numbers.push_back(failure.number);
    };
    Dispatcher failing(
        reporter, [](int) {}, nullptr);
    failing.setAfterHandler([&] { log.push_back("after"); });
    failing.run([] { throw RuntimeError(ErrorNumber::FileNotFound, "File not found"); });
    EXPECT_EQ(log, std::vector<std::string>{"run-time error 53: File not found"});
    EXPECT_EQ(numbers, std::vector<std::optional<ErrorNumber>>{ErrorNumber::FileNotFound});

    log.clear();
    numbers.clear();
    Dispatcher hookFails(
        reporter, [](int) {}, nullptr);
    hookFails.setAfterHandler([] { throw RuntimeError(ErrorNumber::Overflow, "Overflow"); });
    hookFails.run([] {});
    EXPECT_EQ(log, std::vector<std::string>{"run-time error 6: Overflow"});
    EXPECT_EQ(numbers, std::vector<std::optional<ErrorNumber>>{ErrorNumber::Overflow});
    EXPECT_EQ(hookFails.status(), Dispatcher::kErrorStatus);

    log.clear();
    numbers.clear();
    Dispatcher unknown(
        reporter, [](int) {}, nullptr);
    unknown.run([] { throw std::runtime_error("odd"); });
    EXPECT_EQ(log, std::vector<std::string>{"run-time error: odd"});
    EXPECT_EQ(numbers, std::vector<std::optional<ErrorNumber>>{std::nullopt});
}

}  // namespace
}  // namespace parvona::ui
