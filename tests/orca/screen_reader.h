// The screen reader Orca, as a blind player runs it, reading a test's
// display: Debian's orca on the test's session bus with at-spi2-core's bus
// launcher, speaking through speech-dispatcher and espeak-ng into a null
// sound device, and every utterance read back from its debug log. In real
// time, the sound goes to a PulseAudio null sink, which plays it as long as
// a listener would hear it, and speech-dispatcher's own log tells when each
// utterance began and ended.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "process.h"
#include "xsession.h"

namespace parvona::test {

class ScreenReader {
public:
    struct Options {
        std::string dir;         // HOME (home/), XDG_RUNTIME_DIR (run/) and the logs
        std::string display;     // the X display to read
        std::string busAddress;  // the session bus
        // The language Orca speaks in: the game's own (GameSession::languageEnvironment).
        std::vector<std::pair<std::string, std::string>> languageEnvironment;
        // Speech played in real time (PulseAudio's null sink), and timed.
        bool realTime = false;
    };

    // One utterance as a listener hears it (real time only): its words, and
    // when its sound began and ended; `cut` when it was cancelled before its
    // end. `end` is unset while it still plays.
    struct Utterance {
        std::string text;
        std::chrono::system_clock::time_point start;
        std::optional<std::chrono::system_clock::time_point> end;
        bool cut = false;
    };

    // Waits for the machine's one Orca (/tmp/parvona-orca.lock), starts the
    // bus launcher and Orca, and returns once Orca has said it is on.
    explicit ScreenReader(const Options& options);  // throws std::runtime_error
    // stop()
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // Orca's major version, from its installed files (43 on Debian 12, 48 on
    // Debian 13), for the words that differ between them; 0 if unknown.
    static int version();

    // Everything Orca has spoken so far, one utterance an entry, in order.
    const std::vector<std::string>& spoken();
    // Every line Orca has put on the braille display so far, in order.
    const std::vector<std::string>& brailled();
    // Every utterance heard so far, in real time, in order.
    const std::vector<Utterance>& timed();
    // Waits until Orca speaks `text`, the whole of an utterance, as entry
    // `from` or a later one; its index, or empty after `timeout`.
    std::optional<std::size_t> waitFor(const std::string& text, std::size_t from, Ms timeout);
    // The utterances from entry `from` on, one a line, for a failure message.
    std::string heard(std::size_t from = 0);
    // Copies Orca's debug log (every event it took and why it said what it
    // said) to `path`, for the maintainer of a failed test, and in real time
    // the speech server's log to `path`.speech; whether it could.
    bool keepLog(const std::string& path) const;

    // Ends Orca, its speech server and the bus launcher, and frees the lock.
    // Orca must go before the program it reads: it may hang on a program
    // that vanishes under it.
    void stop();

private:
    void readLog();
    void readSpeechLog();

    Options options_;
    int lock_ = -1;
    std::unique_ptr<Process> sound_;
    std::unique_ptr<Process> speech_;
    std::unique_ptr<Process> launcher_;
    std::unique_ptr<Process> orca_;
    std::unique_ptr<XClient> x_;
    std::string logPath_;
    std::size_t logRead_ = 0;
    std::string partialLine_;
    std::vector<std::string> spoken_;
    std::vector<std::string> brailled_;
    std::string socketDir_;
    std::string speechLogPath_;
    std::size_t speechLogRead_ = 0;
    std::string speechPartial_;
    std::string speechPending_;
    bool serverAudio_ = false;
    std::optional<std::chrono::system_clock::time_point> lastStamp_;
    std::vector<std::string> queuedTexts_;
    std::map<std::size_t, std::size_t> timedById_;  // message number, entry of timed_
    std::vector<Utterance> timed_;
};

}  // namespace parvona::test
