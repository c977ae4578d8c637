#include "screen_reader.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

#include "files.h"

namespace fs = std::filesystem;

namespace parvona::test {

namespace {

constexpr const char* kLockPath = "/tmp/parvona-orca.lock";
constexpr Ms kLockWait{150000};  // within the tests' ctest timeout

// A file of the screen reader's home, made with its folders.
void writeHomeFile(const std::string& path, std::string_view text) {
    fs::create_directories(fs::path(path).parent_path());
    writeFile(path, text);
}

// The text of one `SPEECH OUTPUT: '...'` line of Orca's debug log, which
// ends in the quoted text and a dict of voice settings; Orca 48's dict holds
// dicts of its own, so the text ends before the first one.
std::optional<std::string> utterance(const std::string& line) {
    static const std::string kMark = "SPEECH OUTPUT: '";
    const auto start = line.find(kMark);
    if (start == std::string::npos) return std::nullopt;
    const auto from = start + kMark.size();
    const auto settings = line.find("' {", from);
    const auto brace = settings == std::string::npos ? line.rfind('{') : settings + 2;
    const auto close = line.rfind('\'', brace == std::string::npos ? std::string::npos : brace);
    if (close == std::string::npos || close < from) return std::nullopt;
    std::string text = line.substr(from, close - from);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The text of one `BRAILLE LINE:  '...'` line of the debug log: the whole
// line as the display shows it.
std::optional<std::string> brailleLine(const std::string& line) {
    static const std::string kMark = "BRAILLE LINE:  '";
    const auto start = line.find(kMark);
    const auto close = line.rfind('\'');
    if (start == std::string::npos || close == std::string::npos || close < start + kMark.size())
        return std::nullopt;
    return line.substr(start + kMark.size(), close - start - kMark.size());
}

// The moment a line of speech-dispatcher's log was written, from its stamp
// "[Sun Jan  3 08:20:34 2027 : 427377] ": local time and microseconds.
std::optional<std::chrono::system_clock::time_point> speechStamp(const std::string& line) {
    const auto colon = line.find(" : ");
    const auto close = line.find(']');
    if (line.empty() || line[0] != '[' || colon == std::string::npos || close == std::string::npos || close < colon)
        return std::nullopt;
    std::tm when{};
    if (!::strptime(line.substr(1, colon - 1).c_str(), "%a %b %d %H:%M:%S %Y", &when)) return std::nullopt;
    when.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&when);
    const long micro = std::atol(line.c_str() + colon + 3);
    return std::chrono::system_clock::from_time_t(seconds) + std::chrono::microseconds(micro);
}

// The words of a message as sent to the speech module: its SSML markup
// taken out and its entities read.
std::string plainWords(const std::string& ssml) {
    std::string out;
    bool inTag = false;
    for (char c : ssml) {
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag) out += c;
    }
    for (const auto& [entity, c] :
         {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
        for (std::size_t at; (at = out.find(entity)) != std::string::npos;) out.replace(at, std::strlen(entity), c);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Whether a process that is not ours has ended: gone, or a zombie that its
// new parent has yet to reap.
bool gone(pid_t pid) {
    if (::kill(pid, 0) != 0) return true;
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const auto paren = stat.rfind(')');
    return paren == std::string::npos || (paren + 2 < stat.size() && stat[paren + 2] == 'Z');
}

}  // namespace

ScreenReader::ScreenReader(const Options& options) : options_(options), logPath_(options.dir + "/orca.log") {
    // One Orca per user on the machine: Orca refuses to start beside another.
    lock_ = ::open(kLockPath, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lock_ < 0) throw std::runtime_error(std::string("cannot open ") + kLockPath + ": " + std::strerror(errno));
    if (!waitUntil([&] { return ::flock(lock_, LOCK_EX | LOCK_NB) == 0; }, kLockWait, Ms(200))) {
        ::close(lock_);
        lock_ = -1;
        throw std::runtime_error(std::string("another Orca held ") + kLockPath + " for too long");
    }

    const std::string home = options.dir + "/home";
    const std::string runtime = options.dir + "/run";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    // Speech needs a sound device even with nobody listening: without one
    // speech-dispatcher cannot open its output and Orca blocks in its speech
    // calls. ALSA's null device takes the sound and drops it.
    // In real time, PulseAudio's null sink plays the sound as a card would,
    // and the speech server's log stamps each utterance's start and end.
    const std::string speechLogs = options.dir + "/speech-log";
    speechLogPath_ = speechLogs + "/speech-dispatcher.log";
    std::string speechd = options.realTime
                              ? "AudioOutputMethod \"pulse\"\nLogLevel 5\nLogDir \"" + speechLogs + "\"\n"
                              : "AudioOutputMethod \"alsa\"\n";
    speechd += "DefaultModule espeak-ng\nInclude \"/etc/speech-dispatcher/clients/*.conf\"\n";
    writeHomeFile(home + "/.config/speech-dispatcher/speechd.conf", speechd);
    if (options.realTime) fs::create_directories(speechLogs);
    writeHomeFile(home + "/.asoundrc", "pcm.!default { type null }\n");

    std::vector<std::pair<std::string, std::string>> env = {
        {"DISPLAY", options.display},
        {"DBUS_SESSION_BUS_ADDRESS", options.busAddress},
        {"HOME", home},
        {"XDG_RUNTIME_DIR", runtime},
        {"XDG_CONFIG_HOME", home + "/.config"},
        {"XDG_DATA_HOME", home + "/.local/share"},
        {"XDG_CACHE_HOME", home + "/.cache"},
        {"WAYLAND_DISPLAY", ""},
        {"AT_SPI_BUS_ADDRESS", ""},
        {"NO_AT_BRIDGE", ""},
        {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", ""},
        {"GTK_MODULES", ""},
    };
    env.insert(env.end(), options.languageEnvironment.begin(), options.languageEnvironment.end());
    if (options.realTime) {
        // A socket's path holds at most 107 bytes, less than a test's
        // scratch folder may take: the sound and speech servers' sockets lie
        // in a short folder of their own.
        std::string sockets = "/tmp/parvona-speech.XXXXXX";
        if (!::mkdtemp(sockets.data())) throw std::runtime_error("cannot make a folder for the speech sockets");
        socketDir_ = sockets;
        env.emplace_back("PULSE_RUNTIME_PATH", sockets + "/pulse");
        env.emplace_back("SPEECHD_ADDRESS", "unix_socket:" + sockets + "/speechd.sock");
        sound_ = std::make_unique<Process>(
            Process::Options{.argv = {"/usr/bin/pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                      "--disallow-exit", "--use-pid-file=no", "-L",
                                      "module-null-sink sink_name=nul", "-L", "module-native-protocol-unix"},
                             .env = env,
                             .stdoutPath = options.dir + "/pulseaudio.out",
                             .stderrPath = options.dir + "/pulseaudio.err"});
        const auto nullSink = [&] {
            Process set({.argv = {"/usr/bin/pactl", "set-default-sink", "nul"},
                         .env = env,
                         .stdoutPath = options.dir + "/pactl.out",
                         .stderrPath = options.dir + "/pactl.err"});
            return set.waitExit(Ms(5000)) == 0;
        };
        if (!waitUntil(nullSink, Ms(20000), Ms(200))) {
            const std::string why = readFile(options.dir + "/pulseaudio.err");
            stop();
            throw std::runtime_error("PulseAudio did not start; it said:\n" + why);
        }
        // The one speech server, started before Orca and kept while it
        // runs: Orca's own start of one may start a second, which writes the
        // log anew and leaves when it finds no client.
        speech_ = std::make_unique<Process>(
            Process::Options{.argv = {"/usr/bin/speech-dispatcher", "--run-single", "--timeout", "0",
                                      "--socket-path", sockets + "/speechd.sock"},
                             .env = env,
                             .stdoutPath = options.dir + "/speech-dispatcher.out",
                             .stderrPath = options.dir + "/speech-dispatcher.err"});
        if (!waitUntil([&] { return fs::exists(sockets + "/speechd.sock"); }, Ms(20000))) {
            const std::string why = readFile(options.dir + "/speech-dispatcher.err");
            stop();
            throw std::runtime_error("speech-dispatcher did not start; it said:\n" + why);
        }
    }
    launcher_ = std::make_unique<Process>(
        Process::Options{.argv = {"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"},
                         .env = env,
                         .stdoutPath = options.dir + "/bus-launcher.out",
                         .stderrPath = options.dir + "/bus-launcher.err"});
    orca_ = std::make_unique<Process>(
        Process::Options{.argv = {"/usr/bin/python3", PARVONA_ORCA_LOGGED, "--debug-file", logPath_},
                         .env = env,
                         .stdoutPath = options.dir + "/orca.out",
                         .stderrPath = options.dir + "/orca.err"});
    x_ = std::make_unique<XClient>(options.display);
    // Its first words ("Screen reader on.") once it listens to the bus; a
    // first start of Orca on a loaded machine takes several seconds.
    if (!waitUntil([&] { return !spoken().empty() || !orca_->running(); }, Ms(60000)) || spoken().empty()) {
        const std::string why = readFile(options.dir + "/orca.out") + readFile(options.dir + "/orca.err");
        stop();
        throw std::runtime_error("Orca did not start; it said:\n" + why);
    }
}

ScreenReader::~ScreenReader() { stop(); }

void ScreenReader::readLog() {
    std::ifstream in(logPath_, std::ios::binary);
    if (!in) return;
    in.seekg(static_cast<std::streamoff>(logRead_));
    std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    logRead_ += chunk.size();
    partialLine_ += chunk;
    std::size_t begin = 0;
    for (std::size_t end; (end = partialLine_.find('\n', begin)) != std::string::npos; begin = end + 1) {
        const std::string line = partialLine_.substr(begin, end - begin);
        if (auto text = utterance(line)) spoken_.push_back(std::move(*text));
        if (auto braille = brailleLine(line)) brailled_.push_back(std::move(*braille));
    }
    partialLine_.erase(0, begin);
}

void ScreenReader::readSpeechLog() {
    std::ifstream in(speechLogPath_, std::ios::binary);
    if (!in) return;
    in.seekg(static_cast<std::streamoff>(speechLogRead_));
    std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    speechLogRead_ += chunk.size();
    speechPartial_ += chunk;
    static const std::string kSent = "Command sent to output module: |";
    // Where the speech module plays the sound itself (speech-dispatcher
    // 0.11, Debian 12), its own begin and end events follow the sound; where
    // the server plays it (0.12, Debian 13), the module's end comes when the
    // sound is handed over, and only the server's replies to its client
    // (Orca) follow the sound.
    static const std::string kServerAudio = "Initialized for server audio for espeak-ng";
    static const std::string kQueued = "Queueing message |";
    static const std::string kReply = ":REPLY:|";
    std::size_t begin = 0;
    for (std::size_t end; (end = speechPartial_.find('\n', begin)) != std::string::npos; begin = end + 1) {
        const std::string line = speechPartial_.substr(begin, end - begin);
        if (line.find(kServerAudio) != std::string::npos) serverAudio_ = true;
        if (const auto sent = line.find(kSent); sent != std::string::npos) {
            const auto close = line.rfind('|');
            if (close > sent + kSent.size())
                speechPending_ = plainWords(line.substr(sent + kSent.size(), close - sent - kSent.size()));
            continue;
        }
        // The server numbers the messages in the order it queues them, and
        // its replies name the message.
        if (const auto queued = line.find(kQueued); queued != std::string::npos) {
            const auto close = line.rfind("| with priority");
            if (close != std::string::npos && close > queued + kQueued.size())
                queuedTexts_.push_back(
                    plainWords(line.substr(queued + kQueued.size(), close - queued - kQueued.size())));
            continue;
        }
        auto stamp = speechStamp(line);
        if (!stamp) continue;
        // The log takes a stamp's second and its microseconds apart: at the
        // turn of a second it may write the old second with the new
        // microseconds, a second early. Lines are written in order.
        if (lastStamp_ && *stamp + std::chrono::milliseconds(500) < *lastStamp_) *stamp += std::chrono::seconds(1);
        lastStamp_ = stamp;
        if (serverAudio_) {
            const auto reply = line.find(kReply);
            if (reply == std::string::npos || line.size() < reply + kReply.size() + 5) continue;
            const std::string code = line.substr(reply + kReply.size(), 3);
            const std::size_t id = std::strtoul(line.c_str() + reply + kReply.size() + 4, nullptr, 10);
            if (code == "701") {
                const std::string text = id >= 1 && id <= queuedTexts_.size() ? queuedTexts_[id - 1]
                                                                              : std::string();
                timedById_[id] = timed_.size();
                timed_.push_back({.text = text, .start = *stamp, .end = std::nullopt, .cut = false});
            } else if (code == "702" || code == "703") {
                const auto at = timedById_.find(id);
                if (at == timedById_.end()) continue;
                timed_[at->second].end = *stamp;
                timed_[at->second].cut = code == "703";
            }
            continue;
        }
        if (line.find("Event from output module") == std::string::npos) continue;
        if (line.find("|701 BEGIN") != std::string::npos) {
            timed_.push_back({.text = speechPending_, .start = *stamp, .end = std::nullopt, .cut = false});
        } else if (!timed_.empty() && !timed_.back().end &&
                   (line.find("|702 END") != std::string::npos || line.find("|703 STOP") != std::string::npos)) {
            timed_.back().end = *stamp;
            timed_.back().cut = line.find("|703 STOP") != std::string::npos;
        }
    }
    speechPartial_.erase(0, begin);
}

const std::vector<ScreenReader::Utterance>& ScreenReader::timed() {
    readSpeechLog();
    return timed_;
}

const std::vector<std::string>& ScreenReader::spoken() {
    readLog();
    return spoken_;
}

const std::vector<std::string>& ScreenReader::brailled() {
    readLog();
    return brailled_;
}

int ScreenReader::version() {
    // orca_platform.py: version     = "43.1"
    const std::string platform = readFile("/usr/lib/python3/dist-packages/orca/orca_platform.py");
    const auto line = platform.find("\nversion");
    const auto quote = platform.find('"', line);
    return line == std::string::npos || quote == std::string::npos ? 0 : std::atoi(platform.c_str() + quote + 1);
}

std::optional<std::size_t> ScreenReader::waitFor(const std::string& text, std::size_t from, Ms timeout) {
    std::optional<std::size_t> found;
    waitUntil(
        [&] {
            const auto& all = spoken();
            for (std::size_t i = from; i < all.size(); ++i)
                if (all[i] == text) {
                    found = i;
                    return true;
                }
            return orca_ && !orca_->running();
        },
        timeout, Ms(20));
    return found;
}

std::string ScreenReader::heard(std::size_t from) {
    std::string out;
    const auto& all = spoken();
    for (std::size_t i = from; i < all.size(); ++i) out += "  [" + std::to_string(i) + "] " + all[i] + "\n";
    return out;
}

bool ScreenReader::keepLog(const std::string& path) const {
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    // In real time, the speech server's log beside it.
    if (options_.realTime)
        fs::copy_file(speechLogPath_, path + ".speech", fs::copy_options::overwrite_existing, error);
    return fs::copy_file(logPath_, path, fs::copy_options::overwrite_existing, error);
}

void ScreenReader::stop() {
    if (orca_) {
        // Orca acts on the signal only once an accessibility event wakes it:
        // a key it hears.
        if (orca_->running()) {
            ::kill(orca_->pid(), SIGTERM);
            waitUntil(
                [&] {
                    if (x_) x_->key("Shift_L");
                    return !orca_->running();
                },
                Ms(3000), Ms(300));
        }
        orca_->stop(Ms(1000));
        readLog();
        orca_.reset();
    }
    // Orca's speech server leaves its process group; its pid file names it.
    const std::string pidFile = options_.dir + "/run/speech-dispatcher/pid/speech-dispatcher.pid";
    if (const std::string pid = readFile(pidFile); !pid.empty()) {
        const pid_t speech = static_cast<pid_t>(std::atol(pid.c_str()));
        // A pid file outlives a server that died, and its number may since
        // be another process's: only the speech server itself is stopped.
        const bool isSpeechServer =
            speech > 1 && readFile("/proc/" + std::to_string(speech) + "/comm").rfind("speech-dispatch", 0) == 0;
        if (isSpeechServer && ::kill(speech, SIGTERM) == 0) {
            if (!waitUntil([&] { return gone(speech); }, Ms(3000))) ::kill(speech, SIGKILL);
        }
        fs::remove(pidFile);
    }
    speech_.reset();
    launcher_.reset();
    if (sound_) {
        sound_->stop(Ms(2000));
        sound_.reset();
    }
    if (!socketDir_.empty()) {
        std::error_code ignored;
        fs::remove_all(socketDir_, ignored);
        socketDir_.clear();
    }
    x_.reset();
    if (lock_ >= 0) {
        ::close(lock_);
        lock_ = -1;
    }
}

}  // namespace parvona::test
