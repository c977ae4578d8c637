// The game as a blind player hears it through the real screen reader: Orca
// reads the installed program on a private display and bus, keys go in
// through XTest, and every test listens to what Orca spoke. The picture
// files are the test's solid colours under the shipped names, so a tile's
// pixels say which picture it shows and the game names it as it ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "screen_reader.h"
#include "session_bus.h"
#include "session_fixture.h"

namespace parvona::test {
namespace {

// Orca 43 (Debian 12), Orca 48 (Debian 13) and Orca 51 (Debian 14) differ
// in their own words.
const bool kOrca48 = ScreenReader::version() >= 48;
const bool kOrca51 = ScreenReader::version() >= 51;
// What ends Orca's reading of a control: 43 and 48 a full stop, 51 nothing.
const char* const kEnd = kOrca51 ? "" : ".";

// What the game and Orca say in one language: the game's words from its
// translation, Orca's role word from its own.
struct Voice {
    const char* name;
    const char* language;  // LANGUAGE of the game and of Orca; empty: English
    const char* place;     // a tile's description, "row %1, column %2"
    const char* faceDown;
    const char* matched;       // after the picture's name
    const char* pushButton;    // what Orca 43 adds to a focused tile's name
    const char* button;        // what Orca 48 adds
    const char* grayed;        // what Orca 48 adds for a tile that cannot be pressed
    const char* notification;  // Orca 43's notification role; Orca 48 says "notification" in each
    const char* turnedBack;    // a pair's turn-back, "Tiles %1 and %2, face down"
    const char* opening;       // before the game's first second
    const char* joined;        // the opening of a game under way, up to its status
    // The names of picture files 0 to 11 (kPictureFiles).
    std::array<const char*, 12> faces;
    const char* comma = ", ";  // between the tile's number and what it shows

    const char* role() const { return kOrca48 ? button : pushButton; }
    const char* notice() const { return kOrca48 ? "notification" : notification; }
};

const Voice kEnglish{
    "English",
    "",
    "row %1, column %2",
    "face down",
    ", matched",
    " push button",
    " button",
    "grayed",
    "notification",
    "Tiles %1 and %2, face down",
    "Find the 12 pairs within 80 seconds. Space turns a tile, F1 tells the keys.",
    "Find the 12 pairs among the 24 tiles: ",
    {"star", "heart", "moon", "sun", "drop", "leaf", "bolt", "key", "crown", "bell", "fish", "anchor"}};
const Voice kGerman{"German",
                    "de",
                    "Reihe %1, Spalte %2",
                    "verdeckt",
                    ", gefunden",
                    " Druckknopf",
                    " button",
                    "ausgegraut",
                    "Benachrichtigung",
                    "Karten %1 und %2, verdeckt",
                    "Finde die 12 Paare in 80 Sekunden. Die Leertaste dreht eine Karte um, F1 sagt die Tasten.",
                    "Finde die 12 Paare unter den 24 Karten: ",
                    {"Stern", "Herz", "Mond", "Sonne", "Tropfen", "Blatt", "Blitz", "Schlüssel", "Krone", "Glocke",
                     "Fisch", "Anker"}};

// A language of three plural forms and marked letters, whose role words
// Orca takes from at-spi2-core's Polish.
const Voice kPolish{"Polish",
                    "pl",
                    "rząd %1, kolumna %2",
                    "zakryta",
                    ", znaleziona",
                    " przycisk",
                    " button",
                    "wyszarzony",
                    "powiadomienie",
                    "Karty %1 i %2, zakryte",
                    "Znajdź 12 par w 80 sekund. Spacja odwraca kartę, F1 mówi, jakie są klawisze.",
                    "Znajdź 12 par wśród 24 kart: ",
                    {"gwiazda", "serce", "księżyc", "słońce", "kropla", "liść", "piorun", "klucz", "korona",
                     "dzwonek", "ryba", "kotwica"}};

// The seven languages added after Polish, each heard reading one turn in
// its own script. at-spi2-core has no Hebrew role names, so Orca says those
// in English; Traditional Chinese puts its full-width comma after the tile's
// number.
const Voice kTurkish{
    "Turkish",
    "tr",
    "satır %1, sütun %2",
    "kapalı",
    ", eşleşti",
    " düğme",
    " button",
    "soluk",
    "bildirim",
    "Kart %1 ve %2, kapalı",
    "80 saniye içinde 12 çifti bulun. Boşluk bir kartı çevirir, F1 tuşları söyler.",
    "24 kart arasındaki 12 çifti bulun: ",
    {"yıldız", "kalp", "ay", "güneş", "damla", "yaprak", "şimşek", "anahtar", "taç", "çan", "balık", "çapa"}};
const Voice kGreek{
    "Greek",
    "el",
    "σειρά %1, στήλη %2",
    "κλειστή",
    ", ταίριαξε",
    " πιεζόμενο κουμπί",
    " button",
    "σε γκρι",
    "ειδοποίηση",
    "Κάρτες %1 και %2, κλειστές",
    "Βρείτε τα 12 ζευγάρια μέσα σε 80 δευτερόλεπτα. Το διάστημα γυρίζει μια κάρτα, το F1 λέει τα πλήκτρα.",
    "Βρείτε τα 12 ζευγάρια ανάμεσα στις 24 κάρτες: ",
    {"αστέρι", "καρδιά", "φεγγάρι", "ήλιος", "σταγόνα", "φύλλο", "κεραυνός", "κλειδί", "στέμμα", "κουδούνι", "ψάρι",
     "άγκυρα"}};
const Voice kVietnamese{"Vietnamese",
                        "vi",
                        "hàng %1, cột %2",
                        "đang úp",
                        ", đã ghép cặp",
                        " nút bấm",
                        " button",
                        "màu xám tắt",
                        "thông báo",
                        "Thẻ %1 và %2, đã úp lại",
                        "Hãy tìm hết 12 cặp trong 80 giây. Phím cách lật một thẻ, F1 cho biết các phím.",
                        "Hãy tìm 12 cặp trong 24 thẻ: ",
                        {"ngôi sao", "trái tim", "mặt trăng", "mặt trời", "giọt nước", "chiếc lá", "tia sét",
                         "chìa khóa", "vương miện", "cái chuông", "con cá", "mỏ neo"}};
const Voice kHindi{"Hindi",
                   "hi",
                   "पंक्ति %1, स्तंभ %2",
                   "उल्टा",
                   ", जोड़ी मिल गई",
                   " पुश बटन",
                   " button",
                   "ग्रे",
                   "अधिसूचना",
                   "कार्ड %1 और %2, उल्टे",
                   "80 सेकंड के भीतर 12 जोड़ियाँ ढूँढिए। स्पेस से कार्ड पलटिए, F1 सभी कुंजियाँ बताती है।",
                   "24 कार्डों में से 12 जोड़ियाँ ढूँढिए: ",
                   {"तारा", "दिल", "चाँद", "सूरज", "बूँद", "पत्ता", "बिजली", "चाबी", "मुकुट", "घंटी", "मछली", "लंगर"}};
const Voice kKorean{
    "Korean",
    "ko",
    "%1행, %2열",
    "뒷면",
    ", 짝 맞춤",
    " 푸쉬 단추",
    " button",
    "비활성화",
    "알림",
    "카드 %1번과 %2번, 뒷면",
    "80초 안에 짝 열두 쌍을 찾으세요. 스페이스 키로 카드를 뒤집고, F1 키로 모든 키를 알 수 있습니다.",
    "카드 스물네 장 중에서 짝 열두 쌍을 찾으세요: ",
    {"별", "하트", "달", "해", "물방울", "나뭇잎", "번개", "열쇠", "왕관", "종", "물고기", "닻"}};
const Voice kHebrew{"Hebrew",
                    "he",
                    "שורה %1, עמודה %2",
                    "הפוך",
                    ", זוגו נמצא",
                    " push button",
                    " button",
                    "מוחשך",
                    "notification",
                    "קלף %1 וקלף %2, הפוכים",
                    "מצאו את 12 הזוגות תוך 80 שניות. מקש הרווח הופך קלף, F1 מפרט את המקשים.",
                    "מצאו את 12 הזוגות בין 24 הקלפים: ",
                    {"כוכב", "לב", "ירח", "שמש", "טיפה", "עלה", "ברק", "מפתח", "כתר", "פעמון", "דג", "עוגן"}};
const Voice kTraditionalChinese{
    "TraditionalChinese",
    "zh_TW",
    "第 %1 列，第 %2 欄",
    "背面朝上",
    "，已配對",
    " 推送按鈕",
    " button",
    "grayed",
    "通知",
    "卡片 %1 和 %2，背面朝上",
    "在 80 秒內找出 12 對圖案。空白鍵翻開卡片，F1 鍵介紹所有按鍵。",
    "在 24 張卡片中找出 12 對圖案：",
    {"星星", "愛心", "月亮", "太陽", "水滴", "葉子", "閃電", "鑰匙", "皇冠", "鈴鐺", "小魚", "船錨"},
    "，"};

constexpr Ms kHeard{5000};

// Whether the words end in a letter or digit, as Python's str.isalnum sees
// the last character, for the scripts of the voices here: Devanagari's vowel
// signs and the danda, and the ideographic full stop, are neither.
bool endsAlphanumeric(const std::string& words) {
    std::size_t start = words.size();
    while (start > 0 && (static_cast<unsigned char>(words[start - 1]) & 0xC0) == 0x80) --start;
    if (start == 0) return false;
    --start;
    const auto lead = static_cast<unsigned char>(words[start]);
    if (lead < 0x80) return std::isalnum(lead) != 0;
    char32_t c = lead >= 0xF0 ? lead & 0x07 : lead >= 0xE0 ? lead & 0x0F : lead & 0x1F;
    for (std::size_t i = start + 1; i < words.size(); ++i)
        c = (c << 6) | (static_cast<unsigned char>(words[i]) & 0x3F);
    const bool devanagariSign = (c >= 0x0900 && c <= 0x0903) || (c >= 0x093A && c <= 0x094F && c != 0x093D) ||
                                (c >= 0x0951 && c <= 0x0957) || (c >= 0x0962 && c <= 0x0965);
    const bool stop = c == 0x3002 || c == 0xFF01 || c == 0xFF1F;
    return !devanagariSign && !stop;
}

// Orca 43 ends a sentence it speaks with a full stop where its last
// character is a letter or digit; Orca 48 speaks a notification's words as
// they stand.
std::string sentence(const std::string& words) { return kOrca48 || !endsAlphanumeric(words) ? words : words + "."; }

// A tile's name is what it shows; where it lies is its description, which
// Orca reads after the name when the focus arrives.
std::string placeSaid(const Voice& voice, int tile) {
    std::string said = voice.place;
    said.replace(said.find("%1"), 2, std::to_string(tile / 6 + 1));
    said.replace(said.find("%2"), 2, std::to_string(tile % 6 + 1));
    return said;
}
std::string faceSaid(const Voice& voice, int face) { return voice.faces.at(static_cast<std::size_t>(face)); }
std::string focusSaid(const Voice& voice, const std::string& what) { return what + voice.role() + kEnd; }
// What Orca says when the focused tile turns: Orca 43 its new name, Orca 48
// the whole tile again, Orca 51 the name alone (a face-up tile is not
// told unavailable, so no "grayed" follows).
std::string upHeard(const Voice& voice, int face, bool matched = false) {
    const std::string name = faceSaid(voice, face) + (matched ? voice.matched : "");
    return kOrca48 && !kOrca51 ? focusSaid(voice, name) : name;
}
// And when it turns back: Orca 48 the whole tile, Orca 43 and 51 its name.
std::string downHeard(const Voice& voice) {
    return kOrca48 && !kOrca51 ? focusSaid(voice, voice.faceDown) : std::string(voice.faceDown);
}
std::string turnBackSaid(const Voice& voice, int a, int b) {
    std::string said = voice.turnedBack;
    said.replace(said.find("%1"), 2, std::to_string(a + 1));
    said.replace(said.find("%2"), 2, std::to_string(b + 1));
    return said;
}

// The picture an utterance begins with ("star", "star, matched push
// button."), or -1 when it names none.
int namedFace(const Voice& voice, const std::string& said) {
    const std::string separator = voice.comma;
    for (int f = 0; f < static_cast<int>(voice.faces.size()); ++f) {
        const std::string name = voice.faces[static_cast<std::size_t>(f)];
        if (said.rfind(name, 0) == 0 &&
            (said.size() == name.size() || said.compare(name.size(), separator.size(), separator) == 0 ||
             said[name.size()] == ',' || said[name.size()] == ' '))
            return f;
    }
    return -1;
}

// Orca before the game, as the README asks, or the game first and Orca
// started while it runs.
enum class Order { OrcaFirst, GameFirst };

class Orca : public GameTest {
protected:
    void TearDown() override {
        if (HasFailure() && reader_) {
            std::cout << "Orca said:\n" << reader_->heard();
            const std::string log = std::string(PARVONA_E2E_ARTIFACTS) + "/orca-" + testName() + ".log";
            if (reader_->keepLog(log)) std::cout << "Orca's debug log: " << log << "\n";
        }
        // Orca goes before the program it reads.
        reader_.reset();
        GameTest::TearDown();
        bus_.reset();
    }

    void start(Order order = Order::OrcaFirst, const Voice& voice = kEnglish) {
        voice_ = &voice;
        GameSession& game = this->game();
        game.setLanguage(voice.language);
        const std::string dir = game.scratchDir();
        bus_ = std::make_unique<SessionBus>(dir, dir + "/home", dir + "/run");
        game.setEnvironment("DBUS_SESSION_BUS_ADDRESS", bus_->address());
        game.setEnvironment("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "");
        game.startDisplay(WindowManager::Absent);
        const auto startOrca = [&] {
            reader_ = std::make_unique<ScreenReader>(
                ScreenReader::Options{.dir = dir,
                                      .display = game.displayName(),
                                      .busAddress = bus_->address(),
                                      .languageEnvironment = game.languageEnvironment(),
                                      .realTime = realTime_});
        };
        if (order == Order::OrcaFirst) startOrca();
        loadedAfter_ = std::chrono::steady_clock::now();
        shownAfter_ = std::chrono::system_clock::now();
        game.start(WindowManager::Absent);
        loadedBefore_ = std::chrono::steady_clock::now();
        if (order == Order::GameFirst) startOrca();
        // The window opens with the focus on tile 1, and Orca reads it.
        ASSERT_TRUE(reader_->waitFor(focusSaid(voice, voice.faceDown), 0, Ms(20000))) << "tile 1 not read:\n"
                                                                                      << reader_->heard();
        // Then the opening, which a player hears out before the first key:
        // an Orca that came once the clock had started hears the game under way.
        ASSERT_TRUE(waitUntil([&] { return openingsSaid() > 0; }, Ms(10000))) << "the opening was not heard:\n"
                                                                              << reader_->heard();
    }

    // Moves the focus to the face-down `target` with the arrows and waits
    // until Orca has read it, as a player waits to hear where the focus
    // landed.
    void focus(int target) {
        if (target == focused_) return;
        const std::size_t mark = reader_->spoken().size();
        for (; focused_ % 6 < target % 6; ++focused_) game().x().key("Right");
        for (; focused_ % 6 > target % 6; --focused_) game().x().key("Left");
        for (; focused_ / 6 < target / 6; focused_ += 6) game().x().key("Down");
        for (; focused_ / 6 > target / 6; focused_ -= 6) game().x().key("Up");
        ASSERT_TRUE(waitForStart(placeSaid(voice(), target), mark, kHeard))
            << "the focus on tile " << target + 1 << " was not read:\n"
            << reader_->heard(mark);
    }

    // Waits for a notification with these words: its role, then its words,
    // one after the other; the index of the words.
    std::optional<std::size_t> waitForNotice(const std::string& words, std::size_t from, Ms timeout) {
        std::optional<std::size_t> found;
        waitUntil(
            [&] {
                const auto& all = reader_->spoken();
                for (std::size_t i = std::max<std::size_t>(from, 1); i < all.size(); ++i)
                    if (all[i] == sentence(words) && all[i - 1] == sentence(voice().notice())) {
                        found = i;
                        return true;
                    }
                return false;
            },
            timeout, Ms(20));
        return found;
    }
    // How often Orca has told the opening, in either form.
    long openingsSaid() {
        const auto& all = reader_->spoken();
        return std::count_if(all.begin(), all.end(), [&](const std::string& said) {
            return said == sentence(voice().opening) || said.rfind(voice().joined, 0) == 0;
        });
    }
    // How often Orca has said `words` from entry `from` on.
    long timesSaid(const std::string& words, std::size_t from = 0) {
        const auto& all = reader_->spoken();
        return std::count(all.begin() + static_cast<long>(std::min(from, all.size())), all.end(), words);
    }

    // Space on the focused tile: the picture Orca names for it, and whether
    // it said the pair was found; -1 if it named none.
    std::pair<int, bool> turnHeard() {
        const std::size_t mark = reader_->spoken().size();
        game().x().key("space");
        int face = -1;
        bool matched = false;
        waitUntil(
            [&] {
                const auto& all = reader_->spoken();
                for (std::size_t i = mark; i < all.size(); ++i)
                    for (int f = 0; f < static_cast<int>(voice().faces.size()); ++f) {
                        const std::string up = upHeard(voice(), f);
                        if (all[i] != up && all[i] != upHeard(voice(), f, true)) continue;
                        face = f;
                        matched = all[i] != up;
                        return true;
                    }
                return false;
            },
            kHeard);
        return {face, matched};
    }

    // The braille line shown now; empty if none yet.
    std::string brailledNow() {
        const auto& all = reader_->brailled();
        return all.empty() ? std::string() : all.back();
    }
    // Waits for an utterance that begins with `start`, as entry `from` or a later one.
    bool waitForStart(const std::string& start, std::size_t from, Ms timeout) {
        return waitUntil(
            [&] {
                const auto& all = reader_->spoken();
                for (std::size_t i = from; i < all.size(); ++i)
                    if (all[i].rfind(start, 0) == 0) return true;
                return false;
            },
            timeout, Ms(20));
    }
    std::string braille(std::size_t from = 0) {
        std::string out;
        const auto& all = reader_->brailled();
        for (std::size_t i = from; i < all.size(); ++i) out += "  [" + std::to_string(i) + "] " + all[i] + "\n";
        return out;
    }

    // One of Orca's where-am-I commands (PresentTitle, PresentStatusBar) run
    // through Orca 51's remote controller on the session bus, as its key
    // runs it. On a bare X server Orca 51 has no grab of its modifier key:
    // AT-SPI 2.62 asks X for the grab on window 1 when no window manager
    // gives a window the focus, X refuses it (BadWindow), and Insert is then
    // a plain key to Orca.
    void orcaCommand(const char* command) {
        const std::string call =
            "DBUS_SESSION_BUS_ADDRESS='" + bus_->address() +
            "' /usr/bin/python3 -c 'import sys\nfrom gi.repository import Gio, GLib\n"
            "Gio.bus_get_sync(Gio.BusType.SESSION).call_sync(\"org.gnome.Orca1.Service\", "
            "\"/org/gnome/Orca1/Service/WhereAmIPresenter\", \"org.gnome.Orca1.WhereAmIPresenter\", "
            "sys.argv[1], GLib.Variant(\"(b)\", (True,)), None, Gio.DBusCallFlags.NONE, 5000)' " +
            command;
        ASSERT_EQ(std::system(call.c_str()), 0) << call;
    }

    // A key with Orca's modifier held, as Orca's desktop layout has it.
    void orcaKey(const char* key) {
        Display* d = game().x().display();
        const KeyCode modifier = XKeysymToKeycode(d, XStringToKeysym("Insert"));
        const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(key));
        XTestFakeKeyEvent(d, modifier, True, CurrentTime);
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        XTestFakeKeyEvent(d, modifier, False, CurrentTime);
        XSync(d, False);
    }

    // The seconds the clock can show now, as far as the test knows when the
    // game loaded: from the latest to the earliest load, a tick late either way.
    std::pair<int, int> secondsLeftNow(std::chrono::steady_clock::time_point asked) const {
        const auto seconds = [](auto d) {
            return static_cast<int>(std::chrono::duration_cast<Ms>(d).count() / 1000);
        };
        return {80 - seconds(std::chrono::steady_clock::now() - loadedAfter_) - 1,
                80 - seconds(asked - loadedBefore_) + 1};
    }

    // A key by its place on the keyboard (X's key number), as the jump keys go.
    void placeKey(unsigned place) {
        Display* d = game().x().display();
        XTestFakeKeyEvent(d, place, True, CurrentTime);
        XTestFakeKeyEvent(d, place, False, CurrentTime);
        XSync(d, False);
    }

    // Speech in real time (ScreenReader::timed), for the tests of a
    // player's pace; set before start().
    void hearInRealTime() { realTime_ = true; }
    std::chrono::system_clock::time_point shownAfter() const { return shownAfter_; }

    int focused() const { return focused_; }
    // The focus moved by a key the test sent itself.
    void focusMovedTo(int tile) { focused_ = tile; }

    ScreenReader& reader() { return *reader_; }
    const Voice& voice() const { return *voice_; }

private:
    const Voice* voice_ = &kEnglish;
    int focused_ = 0;
    std::chrono::steady_clock::time_point loadedAfter_, loadedBefore_;
    std::chrono::system_clock::time_point shownAfter_;
    bool realTime_ = false;
    std::unique_ptr<SessionBus> bus_;
    std::unique_ptr<ScreenReader> reader_;
};

struct TurnCase {
    Order order;
    const Voice* voice;
};

class OrcaTurn : public Orca, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(OrcaTurn, BothPicturesOfATurnAndItsTurnBackAreHeardOnce) {
    GameSession& game = this->game();
    const Voice& v = *GetParam().voice;
    ASSERT_NO_FATAL_FAILURE(start(GetParam().order, v));

    std::set<int> turnedFaces;
    // Pairs side by side, until one that does not match shows its turn-back;
    // a pair found on the way must be heard as found.
    for (int a = 0; a < kTiles; a += 2) {
        const int b = a + 1;
        ASSERT_NO_FATAL_FAILURE(focus(a));
        const std::size_t markA = reader().spoken().size();
        game.x().key("space");
        const int faceA = game.waitForFace(a);
        ASSERT_GE(faceA, 0) << "tile " << a + 1 << " did not turn";
        turnedFaces.insert(faceA);
        ASSERT_TRUE(reader().waitFor(upHeard(v, faceA), markA, kHeard))
            << "tile " << a + 1 << "'s picture was not heard:\n"
            << reader().heard(markA);
        if (a == 0) {
            // The braille line shows the picture once Orca has drawn the
            // game's redraw after the turn, some way behind the speech on a
            // busy Orca; a braille reader reads it before the next key. Left
            // at the board's edge then moves nothing, and whatever line Orca
            // draws at the key still shows the picture.
            const auto showsPicture = [&] {
                return brailledNow().find(faceSaid(v, faceA) + v.role()) != std::string::npos;
            };
            ASSERT_TRUE(waitUntil(showsPicture, kHeard))
                << "the braille line does not show tile " << a + 1 << "'s picture:\n"
                << braille();
            const std::size_t lines = reader().brailled().size();
            game.x().key("Left");
            waitUntil([&] { return reader().brailled().size() > lines; }, kHeard);
            EXPECT_TRUE(showsPicture()) << braille();
        }

        ASSERT_NO_FATAL_FAILURE(focus(b));
        const std::size_t markB = reader().spoken().size();
        game.x().key("space");
        const int faceB = game.waitForFace(b);
        ASSERT_GE(faceB, 0) << "tile " << b + 1 << " did not turn";
        turnedFaces.insert(faceB);
        if (faceA == faceB) {
            EXPECT_TRUE(reader().waitFor(upHeard(v, faceB, true), markB, kHeard))
                << "the found pair was not heard as found:\n"
                << reader().heard(markB);
            continue;
        }
        const auto heardB = reader().waitFor(upHeard(v, faceB), markB, kHeard);
        ASSERT_TRUE(heardB) << "tile " << b + 1 << "'s picture was not heard:\n" << reader().heard(markB);
        EXPECT_TRUE(waitUntil(
            [&] { return brailledNow().find(faceSaid(v, faceB) + v.role()) != std::string::npos; }, kHeard))
            << "the braille line does not show tile " << b + 1 << "'s picture:\n"
            << braille();
        // The focused tile's turn-back, after its picture, on the braille line too.
        const auto back = reader().waitFor(downHeard(v), *heardB, kHeard);
        ASSERT_TRUE(back) << "the turn-back was not heard:\n" << reader().heard(markB);
        EXPECT_TRUE(waitUntil([&] { return game.look(b) == kTurnBackFile; }, Ms(1000)));
        EXPECT_TRUE(waitUntil(
            [&] { return brailledNow().find(std::string(v.faceDown) + v.role()) != std::string::npos; }, kHeard))
            << braille();

        // Each said once.
        const auto& all = reader().spoken();
        for (const std::string& once : {upHeard(v, faceA), upHeard(v, faceB)})
            EXPECT_EQ(std::count(all.begin() + static_cast<long>(markA), all.end(), once), 1) << once;
        EXPECT_EQ(std::count(all.begin() + static_cast<long>(*heardB), all.end(), downHeard(v)), 1);
        // With the focus on the pair, its turn-back is not told again as news.
        std::this_thread::sleep_for(Ms(1000));
        EXPECT_EQ(timesSaid(sentence(turnBackSaid(v, a, b))), 0) << reader().heard(markB);
        break;
    }

    // The opening, once, whenever Orca came.
    EXPECT_EQ(openingsSaid(), 1) << reader().heard();

    // No picture but those of the tiles turned was spoken.
    for (const std::string& said : reader().spoken()) {
        const int face = namedFace(v, said);
        if (face >= 0) {
            EXPECT_TRUE(turnedFaces.count(face)) << "\"" << said << "\" names a picture never turned up";
        }
    }
}

std::string turnCaseName(const ::testing::TestParamInfo<TurnCase>& param) {
    return std::string(param.param.order == Order::OrcaFirst ? "OrcaFirst" : "GameFirst") + param.param.voice->name;
}

INSTANTIATE_TEST_SUITE_P(, OrcaTurn,
                         ::testing::Values(TurnCase{Order::OrcaFirst, &kEnglish},
                                           TurnCase{Order::GameFirst, &kEnglish},
                                           TurnCase{Order::OrcaFirst, &kGerman}),
                         turnCaseName);
INSTANTIATE_TEST_SUITE_P(
    NewLanguage, OrcaTurn,
    ::testing::Values(TurnCase{Order::OrcaFirst, &kPolish}, TurnCase{Order::OrcaFirst, &kTurkish},
                      TurnCase{Order::OrcaFirst, &kGreek}, TurnCase{Order::OrcaFirst, &kVietnamese},
                      TurnCase{Order::OrcaFirst, &kHindi}, TurnCase{Order::OrcaFirst, &kKorean},
                      TurnCase{Order::OrcaFirst, &kHebrew}, TurnCase{Order::OrcaFirst, &kTraditionalChinese}),
    turnCaseName);

TEST_F(Orca, ClockIsHeardAtSixtySecondsLeftAndTheFocusStaysOnTheBoard) {
    ASSERT_NO_FATAL_FAILURE(start());
    // The clock starts at 80; the first second announced is 60.
    const std::size_t lines = reader().brailled().size();
    const auto sixty = waitForNotice("60 seconds left", 0, Ms(40000));
    ASSERT_TRUE(sixty) << reader().heard();
    // Its words on the braille line, not an empty one.
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto& all = reader().brailled();
            return std::find(all.begin() + static_cast<long>(lines), all.end(), "60 seconds left") != all.end();
        },
        kHeard))
        << braille(lines);
    for (std::size_t i = lines; i < reader().brailled().size(); ++i)
        EXPECT_FALSE(reader().brailled()[i].empty()) << "an empty braille line:\n" << braille(lines);
    const auto& all = reader().spoken();
    int clockSaid = 0;
    for (std::size_t i = 0; i <= *sixty; ++i) clockSaid += all[i].find("seconds left") != std::string::npos;
    EXPECT_EQ(clockSaid, 1) << "only 60 is announced so far:\n" << reader().heard();

    // The focus is still on tile 1: Right reads tile 2.
    ASSERT_NO_FATAL_FAILURE(focus(1));
}

TEST_F(Orca, WholeGameIsWonByEarAndTheWinPanelIsHeard) {
    GameSession& game = this->game();
    ASSERT_NO_FATAL_FAILURE(start());

    // Played from what Orca says alone: each turn's picture is learnt from
    // its speech, never from the screen.
    MemoryGame memory;
    int first = -1;        // the face of the latest turn's first tile
    std::size_t mark = 0;  // before the latest second tile of a turn
    bool lastUnheard = false;
    const Hand hand{
        .turn =
            [&](int tile) {
                focus(tile);
                if (HasFatalFailure()) return kUnknownLook;
                const auto [face, matched] = turnHeard();
                EXPECT_GE(face, 0) << "tile " << tile + 1 << "'s picture was not heard:\n" << reader().heard();
                EXPECT_FALSE(matched);
                return first = face;
            },
        .turnSecond =
            [&](int tile) {
                focus(tile);
                if (HasFatalFailure()) return kUnknownLook;
                mark = reader().spoken().size();
                if (kOrca48 && memory.pairsFound() == 11) {
                    // The last tile's new name and the focus's move to the win
                    // panel's OK come together; Orca 48 takes the move first and then
                    // drops the name, no longer the focus's. The panel tells the end.
                    game.x().key("space");
                    lastUnheard = true;
                    return kUnknownLook;
                }
                const auto [face, matched] = turnHeard();
                EXPECT_GE(face, 0) << "tile " << tile + 1 << "'s picture was not heard:\n" << reader().heard();
                if (face < 0) return face;
                EXPECT_EQ(matched, first == face) << reader().heard(mark);
                return face;
            },
        .turnedBack =
            [&](int, int b) {
                const bool heard = reader().waitFor(downHeard(voice()), mark, kHeard).has_value();
                EXPECT_TRUE(heard) << "the turn-back of tile " << b + 1 << " was not heard:\n"
                                   << reader().heard(mark);
                return heard;
            }};
    ASSERT_TRUE(memory.play(hand) || lastUnheard) << memory.stopped();

    // The last pair's panel, once.
    const auto panel = reader().waitFor("alert Congratulations! You found all the pairs.", mark, kHeard);
    ASSERT_TRUE(panel) << "the win panel was not heard:\n" << reader().heard(mark);
    EXPECT_TRUE(reader().waitFor(std::string("OK") + voice().role() + kEnd, *panel, kHeard))
        << reader().heard(*panel);
    const auto& all = reader().spoken();
    EXPECT_EQ(std::count(all.begin() + static_cast<long>(mark), all.end(), all[*panel]), 1) << reader().heard(mark);
    EXPECT_TRUE(game.panelShown());

    reader().stop();
    // OK takes keys a second after the panel appears.
    std::this_thread::sleep_for(Ms(1000));
    game.x().key("space");
    const auto exited = game.program().waitExit(Ms(5000));
    ASSERT_TRUE(exited.has_value()) << "Space on OK did not end the program";
    EXPECT_EQ(*exited, 0);

    // A whole game heard by Orca leaves no toolkit line twice on stderr
    // (Qt 6.8 warns of each subscription Orca 48 makes that it cannot
    // handle, the same words each time; Qt 6.11 of Orca 51's question for
    // the game's own bus, which the game answers once its guard is on the
    // bus, but which may come sooner).
    std::set<std::string> lines;
    std::istringstream stderrText(game.program().stderrText());
    for (std::string line; std::getline(stderrText, line);)
        EXPECT_TRUE(lines.insert(line).second) << "written again: " << line;
}

// Asked for by its key and by Orca's own command to read the status bar
// (Insert+KP_Enter twice), the status gives the seconds the clock shows,
// the pairs found and the tile that waits for its pair; the focus stays.
TEST_F(Orca, TheStatusIsHeardOnDemandWithTheSecondsThePairsAndTheWaitingTile) {
    ASSERT_NO_FATAL_FAILURE(start());
    // Turns from what Orca says, until one pair is found and a new turn's
    // first tile is up.
    MemoryGame memory;
    int waiting = -1, waitingFace = -1;
    std::size_t secondFrom = 0;  // before the latest second tile of a turn
    const Hand hand{.turn =
                        [&](int tile) {
                            focus(tile);
                            if (HasFatalFailure()) return kUnknownLook;
                            const int face = turnHeard().first;
                            EXPECT_GE(face, 0) << reader().heard();
                            if (face < 0 || memory.pairsFound() < 1) return face;
                            // The game goes no further than this tile.
                            waiting = tile;
                            waitingFace = face;
                            return kUnknownLook;
                        },
                    .turnSecond =
                        [&](int tile) {
                            focus(tile);
                            if (HasFatalFailure()) return kUnknownLook;
                            secondFrom = reader().spoken().size();
                            const int face = turnHeard().first;
                            EXPECT_GE(face, 0) << reader().heard();
                            return face;
                        },
                    .turnedBack =
                        [&](int, int) {
                            const bool heard = reader().waitFor(downHeard(voice()), secondFrom, kHeard).has_value();
                            EXPECT_TRUE(heard) << reader().heard(secondFrom);
                            return heard;
                        }};
    memory.play(hand);
    ASSERT_GE(waiting, 0) << memory.stopped();

    const std::regex status("(\\d+) seconds left, 1 of 12 pairs found, tile " + std::to_string(waiting + 1) + ", " +
                            voice().faces.at(static_cast<std::size_t>(waitingFace)) + ", waits for its pair");
    const auto expectSeconds = [&](const std::string& said, std::chrono::steady_clock::time_point asked) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(said, m, status)) << said;
        const auto [least, most] = secondsLeftNow(asked);
        const int seconds = std::stoi(m[1]);
        EXPECT_GE(seconds, least) << said;
        EXPECT_LE(seconds, most) << said;
    };

    // The game's key: the status as news.
    std::size_t mark = reader().spoken().size();
    auto asked = std::chrono::steady_clock::now();
    game().x().key("s");
    std::optional<std::size_t> said;
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto& all = reader().spoken();
            for (std::size_t i = mark + 1; i < all.size(); ++i)
                if (all[i - 1] == sentence(voice().notice()) && std::regex_search(all[i], status)) said = i;
            return said.has_value();
        },
        kHeard))
        << "the status was not heard:\n"
        << reader().heard(mark);
    expectSeconds(reader().spoken()[*said], asked);

    // Orca's command: the window's title at the first press, its status bar
    // at the second.
    mark = reader().spoken().size();
    asked = std::chrono::steady_clock::now();
    if (kOrca51) {
        ASSERT_NO_FATAL_FAILURE(orcaCommand("PresentTitle"));
        ASSERT_NO_FATAL_FAILURE(orcaCommand("PresentStatusBar"));
    } else {
        orcaKey("KP_Enter");
        orcaKey("KP_Enter");
    }
    said.reset();
    const std::string bar = kOrca48 ? " status bar" : " statusbar.";
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto& all = reader().spoken();
            for (std::size_t i = mark; i < all.size(); ++i)
                if (all[i].size() > bar.size() && all[i].compare(all[i].size() - bar.size(), bar.size(), bar) == 0)
                    said = i;
            return said.has_value();
        },
        kHeard))
        << "the status bar was not read:\n"
        << reader().heard(mark);
    expectSeconds(reader().spoken()[*said], asked);
    EXPECT_EQ(timesSaid("Status bar not found.", mark), 0);

    // The focus is still on the waiting tile: a step reads its neighbour.
    const bool right = waiting % 6 < 5;
    mark = reader().spoken().size();
    game().x().key(right ? "Right" : "Left");
    const std::string neighbour = placeSaid(voice(), right ? waiting + 1 : waiting - 1);
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto& all = reader().spoken();
            return std::any_of(all.begin() + static_cast<long>(mark), all.end(),
                               [&](const std::string& line) { return line.rfind(neighbour, 0) == 0; });
        },
        kHeard))
        << reader().heard(mark);
}

// Focus moved away within the second a pair shows: its turn-back is heard
// once, naming both tiles, in speech and in braille; the tile the focus
// left does not speak for itself.
TEST_F(Orca, ATurnBackTheFocusLeftIsHeardOnceNamingBothTiles) {
    GameSession& game = this->game();
    ASSERT_NO_FATAL_FAILURE(start());
    for (int a = 0; a < 12; a += 2) {
        const int b = a + 1;
        ASSERT_NO_FATAL_FAILURE(focus(a));
        const auto [faceA, matchedA] = turnHeard();
        ASSERT_GE(faceA, 0) << reader().heard();
        ASSERT_NO_FATAL_FAILURE(focus(b));
        const std::size_t lines = reader().brailled().size();
        const std::size_t mark = reader().spoken().size();
        const auto [faceB, matchedB] = turnHeard();
        ASSERT_GE(faceB, 0) << reader().heard(mark);
        if (faceA == faceB) continue;
        // Down, to the row below, before the turn-back.
        game.x().key("Down");
        focusMovedTo(b + 6);
        const auto told = waitForNotice(turnBackSaid(voice(), a, b), mark, kHeard);
        ASSERT_TRUE(told) << "the turn-back was not heard:\n" << reader().heard(mark);
        EXPECT_TRUE(waitUntil(
            [&] {
                const auto& all = reader().brailled();
                return std::find(all.begin() + static_cast<long>(lines), all.end(), turnBackSaid(voice(), a, b)) !=
                       all.end();
            },
            kHeard))
            << braille(lines);
        std::this_thread::sleep_for(Ms(1500));
        EXPECT_EQ(timesSaid(sentence(turnBackSaid(voice(), a, b)), mark), 1) << reader().heard(mark);
        // (The tile the focus reached is read as one that cannot be pressed
        // while the pair shows.)
        EXPECT_EQ(timesSaid(downHeard(voice()), mark), 0) << reader().heard(mark);
        return;
    }
    FAIL() << "no pair of neighbours failed to match";
}

double secondsBetween(std::chrono::system_clock::time_point from, std::chrono::system_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// A player with a perfect memory, at the pace of real speech: it hears the
// opening out, reaches each tile with the jump keys, presses each key that
// needs no answer a quarter of a second after the one before, and after
// Space waits until the words that name the picture have been heard, as
// speech-dispatcher plays them. It learns the board from that speech alone,
// and wins with a fifth of the clock to spare.
// Not yet met: Orca 43 leaves it 1 to 7 s, or none, and Orca 48 drops the
// last picture of a won game, so the test is kept out of the suite's run
// until it passes (--gtest_also_run_disabled_tests runs it).
TEST_F(Orca, DISABLED_APlayerWithAPerfectMemoryWinsByEarWithTwentySecondsLeft) {
    using Clock = std::chrono::system_clock;
    hearInRealTime();
    ASSERT_NO_FATAL_FAILURE(start());
    const std::string openingStart = std::string(voice().opening).substr(0, 20);
    std::optional<Clock::time_point> openingEnd;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const auto& u : reader().timed())
                if (u.text.rfind(openingStart, 0) == 0 && u.end && !u.cut) openingEnd = u.end;
            return openingEnd.has_value();
        },
        Ms(40000)))
        << "the opening was not heard in full:\n"
        << reader().heard();
    std::cout << "the opening ended " << secondsBetween(shownAfter(), *openingEnd)
              << " s after the game was started\n";

    constexpr Ms kPace{250};
    const auto jumpTo = [&](int tile) {
        if (tile / 6 != focused() / 6) {
            placeKey(24 + unsigned(tile / 6));
            std::this_thread::sleep_for(kPace);
        }
        if (tile % 6 != focused() % 6) {
            placeKey(10 + unsigned(tile % 6));
            std::this_thread::sleep_for(kPace);
        }
        focusMovedTo(tile);
    };
    // Space, and the picture named in the first utterance after it that
    // names one, once that utterance has been heard to its end.
    const auto turn = [&]() {
        const std::size_t from = reader().timed().size();
        const auto pressed = Clock::now();
        game().x().key("space");
        int face = -1;
        waitUntil(
            [&] {
                const auto& all = reader().timed();
                for (std::size_t i = from; i < all.size(); ++i) {
                    if (all[i].start < pressed) continue;
                    const int f = namedFace(voice(), all[i].text);
                    if (f < 0) continue;
                    if (!all[i].end) return false;
                    face = f;
                    return true;
                }
                return false;
            },
            kHeard, Ms(5));
        return face;
    };
    // The turn-back of a pair that did not match, from its first word.
    const auto turnedBack = [&](std::size_t from) {
        return waitUntil(
            [&] {
                const auto& all = reader().timed();
                for (std::size_t i = from; i < all.size(); ++i)
                    if (all[i].text.find(voice().faceDown) != std::string::npos) return true;
                return false;
            },
            kHeard, Ms(5));
    };

    SeenBoard seen;
    int matches = 0;
    int tilesTurned = 0;
    Clock::time_point lastSpace;
    // Where the last pair that did not match was heard from: the game takes
    // no click until it has turned back, which the player hears begin.
    constexpr std::size_t kNone = std::string::npos;
    std::size_t showing = kNone;
    while (matches < 12) {
        auto [a, b] = seen.nextTurn();
        ASSERT_GE(a, 0);
        // Waited for on the pair, where the focused tile's own new name
        // tells it at once; elsewhere it would come as a notice, after
        // Orca's word for one.
        if (showing != kNone) {
            ASSERT_TRUE(turnedBack(showing)) << "no turn-back heard:\n" << reader().heard();
        }
        showing = kNone;
        jumpTo(a);
        const int first = turn();
        ++tilesTurned;
        ASSERT_GE(first, 0) << "tile " << a + 1 << "'s picture was not heard, "
                            << secondsBetween(shownAfter(), Clock::now()) << " s into the game with " << matches
                            << " pairs found:\n"
                            << reader().heard();
        seen.saw(a, first);
        if (b < 0) b = seen.secondTile(a, first);
        ASSERT_GE(b, 0);
        jumpTo(b);
        const std::size_t mark = reader().timed().size();
        lastSpace = Clock::now();
        const int second = turn();
        ++tilesTurned;
        if (matches == 11 && first == second) {
            ++matches;
            break;
        }
        ASSERT_GE(second, 0) << "tile " << b + 1 << "'s picture was not heard, "
                             << secondsBetween(shownAfter(), Clock::now()) << " s into the game with " << matches
                             << " pairs found:\n"
                             << reader().heard();
        seen.saw(b, second);
        if (first == second) {
            seen.match(a, b);
            ++matches;
            continue;
        }
        showing = mark;
    }
    const double left = 80.0 - secondsBetween(shownAfter(), lastSpace);
    std::cout << "won with " << left << " s left after " << tilesTurned << " tiles turned\n";
    EXPECT_GE(left, 20.0);
    EXPECT_TRUE(waitUntil([&] { return game().panelShown(); }, kHeard)) << "no win panel";
}

}  // namespace
}  // namespace parvona::test
