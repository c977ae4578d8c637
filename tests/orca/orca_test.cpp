// The game as a blind player hears it through the real screen reader: Orca
// reads the installed program on a private display and bus, keys go in
// through XTest, and every test listens to what Orca spoke. The picture
// files are the test's solid colours under the shipped names, so a tile's
// pixels say which picture it shows and the game names it as it ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <set>

#include "screen_reader.h"
#include "session_bus.h"
#include "session_fixture.h"

namespace parvona::test {
namespace {

// What the game and Orca say in one language: the game's words from its
// translation, Orca's role word from its own.
struct Voice {
    const char* name;
    const char* language;  // LANGUAGE of the game and of Orca; empty: English
    const char* tile;      // "Tile %1, %2" up to the number
    const char* faceDown;
    const char* matched;     // after the picture's name
    const char* pushButton;  // what Orca adds to a focused tile's name
    // The names of picture files 0 to 11 (kPictureFiles).
    std::array<const char*, 12> faces;
};

const Voice kEnglish{"English", "", "Tile", "face down", ", matched", " push button.",
                     {"star", "heart", "moon", "sun", "drop", "leaf", "bolt", "key", "crown", "bell", "fish",
                      "anchor"}};
const Voice kGerman{"German", "de", "Karte", "verdeckt", ", gefunden", " Druckknopf.",
                    {"Stern", "Herz", "Mond", "Sonne", "Tropfen", "Blatt", "Blitz", "Schlüssel", "Krone", "Glocke",
                     "Fisch", "Anker"}};

// A language of three plural forms and marked letters, whose role words
// Orca takes from at-spi2-core's Polish.
const Voice kPolish{"Polish", "pl", "Karta", "zakryta", ", znaleziona", " przycisk.",
                    {"gwiazda", "serce", "księżyc", "słońce", "kropla", "liść", "piorun", "klucz", "korona", "dzwonek",
                     "ryba", "kotwica"}};

constexpr Ms kHeard{5000};

std::string tileSaid(const Voice& voice, int tile, const std::string& what) {
    return std::string(voice.tile) + " " + std::to_string(tile + 1) + ", " + what;
}
std::string faceSaid(const Voice& voice, int tile, int face) {
    return tileSaid(voice, tile, voice.faces.at(static_cast<std::size_t>(face)));
}
std::string focusSaid(const Voice& voice, int tile, const std::string& what) {
    return tileSaid(voice, tile, what) + voice.pushButton;
}

// The tile and picture that an utterance names ("Tile 8, star", "Tile 8,
// star, matched push button."), or -1 for either when it names none.
std::pair<int, int> namedFace(const Voice& voice, const std::string& said) {
    const std::string tileWord = std::string(voice.tile) + " ";
    if (said.rfind(tileWord, 0) != 0) return {-1, -1};
    const auto comma = said.find(", ");
    if (comma == std::string::npos) return {-1, -1};
    const int tile = std::atoi(said.substr(tileWord.size(), comma - tileWord.size()).c_str()) - 1;
    const std::string rest = said.substr(comma + 2);
    for (int f = 0; f < static_cast<int>(voice.faces.size()); ++f) {
        const std::string name = voice.faces[static_cast<std::size_t>(f)];
        if (rest.rfind(name, 0) == 0 &&
            (rest.size() == name.size() || rest[name.size()] == ',' || rest[name.size()] == ' '))
            return {tile, f};
    }
    return {tile, -1};
}

// Orca before the game, as the README asks, or the game first and Orca
// started while it runs.
enum class Order { OrcaFirst, GameFirst };

class Orca : public GameTest {
protected:
    void TearDown() override {
        if (HasFailure() && reader_) std::cout << "Orca said:\n" << reader_->heard();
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
                                      .languageEnvironment = game.languageEnvironment()});
        };
        if (order == Order::OrcaFirst) startOrca();
        game.start(WindowManager::Absent);
        if (order == Order::GameFirst) startOrca();
        // The window opens with the focus on tile 1, and Orca reads it.
        ASSERT_TRUE(reader_->waitFor(focusSaid(voice, 0, voice.faceDown), 0, Ms(20000)))
            << "tile 1 not read:\n" << reader_->heard();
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
        ASSERT_TRUE(reader_->waitFor(focusSaid(voice(), target, voice().faceDown), mark, kHeard))
            << "the focus on tile " << target + 1 << " was not read:\n" << reader_->heard(mark);
    }

    ScreenReader& reader() { return *reader_; }
    const Voice& voice() const { return *voice_; }

private:
    const Voice* voice_ = &kEnglish;
    int focused_ = 0;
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

    std::set<int> turned;
    // Pairs side by side, until one that does not match shows its turn-back;
    // a pair found on the way must be heard as found.
    for (int a = 0; a < kTiles; a += 2) {
        const int b = a + 1;
        ASSERT_NO_FATAL_FAILURE(focus(a));
        const std::size_t markA = reader().spoken().size();
        game.x().key("space");
        const int faceA = game.waitForFace(a);
        ASSERT_GE(faceA, 0) << "tile " << a + 1 << " did not turn";
        turned.insert(a);
        ASSERT_TRUE(reader().waitFor(faceSaid(v, a, faceA), markA, kHeard))
            << "tile " << a + 1 << "'s picture was not heard:\n" << reader().heard(markA);

        ASSERT_NO_FATAL_FAILURE(focus(b));
        const std::size_t markB = reader().spoken().size();
        game.x().key("space");
        const int faceB = game.waitForFace(b);
        ASSERT_GE(faceB, 0) << "tile " << b + 1 << " did not turn";
        turned.insert(b);
        if (faceA == faceB) {
            EXPECT_TRUE(reader().waitFor(faceSaid(v, b, faceB) + v.matched, markB, kHeard))
                << "the found pair was not heard as found:\n" << reader().heard(markB);
            continue;
        }
        const auto heardB = reader().waitFor(faceSaid(v, b, faceB), markB, kHeard);
        ASSERT_TRUE(heardB) << "tile " << b + 1 << "'s picture was not heard:\n" << reader().heard(markB);
        // The focused tile's turn-back, after its picture.
        const auto back = reader().waitFor(tileSaid(v, b, v.faceDown), *heardB, kHeard);
        ASSERT_TRUE(back) << "the turn-back was not heard:\n" << reader().heard(markB);
        EXPECT_TRUE(waitUntil([&] { return game.look(b) == kTurnBackFile; }, Ms(1000)));

        // Each said once.
        const auto& all = reader().spoken();
        for (const std::string& once : {faceSaid(v, a, faceA), faceSaid(v, b, faceB)})
            EXPECT_EQ(std::count(all.begin() + static_cast<long>(markA), all.end(), once), 1) << once;
        EXPECT_EQ(std::count(all.begin() + static_cast<long>(*heardB), all.end(), tileSaid(v, b, v.faceDown)), 1);
        break;
    }

    // No picture of a tile that was never turned was spoken.
    for (const std::string& said : reader().spoken()) {
        const auto [tile, face] = namedFace(v, said);
        if (face >= 0) {
            EXPECT_TRUE(turned.count(tile)) << "\"" << said << "\" names a tile never turned";
        }
    }
}

std::string turnCaseName(const ::testing::TestParamInfo<TurnCase>& param) {
    return std::string(param.param.order == Order::OrcaFirst ? "OrcaFirst" : "GameFirst") + param.param.voice->name;
}

INSTANTIATE_TEST_SUITE_P(, OrcaTurn,
                         ::testing::Values(TurnCase{Order::OrcaFirst, &kEnglish}, TurnCase{Order::GameFirst, &kEnglish},
                                           TurnCase{Order::OrcaFirst, &kGerman}),
                         turnCaseName);
INSTANTIATE_TEST_SUITE_P(NewLanguage, OrcaTurn, ::testing::Values(TurnCase{Order::OrcaFirst, &kPolish}),
                         turnCaseName);

TEST_F(Orca, ClockIsHeardAtSixtySecondsLeftAndTheFocusStaysOnTheBoard) {
    ASSERT_NO_FATAL_FAILURE(start());
    // The clock starts at 80; the first second announced is 60.
    const auto sixty = reader().waitFor("notification 60 seconds left.", 0, Ms(40000));
    ASSERT_TRUE(sixty) << reader().heard();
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
    SeenBoard seen;
    const auto turn = [&](int tile) {
        const std::size_t mark = reader().spoken().size();
        game.x().key("space");
        int face = -1;
        bool matched = false;
        waitUntil(
            [&] {
                const auto& all = reader().spoken();
                for (std::size_t i = mark; i < all.size(); ++i)
                    for (int f = 0; f < static_cast<int>(voice().faces.size()); ++f) {
                        if (all[i] != faceSaid(voice(), tile, f) && all[i] != faceSaid(voice(), tile, f) + voice().matched)
                            continue;
                        face = f;
                        matched = all[i] != faceSaid(voice(), tile, f);
                        return true;
                    }
                return false;
            },
            kHeard);
        return std::pair{face, matched};
    };

    int matches = 0;
    std::size_t mark = 0;  // before the latest second tile of a turn
    while (matches < 12) {
        auto [a, b] = seen.nextTurn();
        ASSERT_GE(a, 0);
        ASSERT_NO_FATAL_FAILURE(focus(a));
        const auto [first, firstMatched] = turn(a);
        ASSERT_GE(first, 0) << "tile " << a + 1 << "'s picture was not heard:\n" << reader().heard();
        EXPECT_FALSE(firstMatched);
        seen.saw(a, first);
        if (b < 0) b = seen.secondTile(a, first);
        ASSERT_GE(b, 0);
        ASSERT_NO_FATAL_FAILURE(focus(b));
        mark = reader().spoken().size();
        const auto [second, secondMatched] = turn(b);
        ASSERT_GE(second, 0) << "tile " << b + 1 << "'s picture was not heard:\n" << reader().heard();
        seen.saw(b, second);
        EXPECT_EQ(secondMatched, first == second) << reader().heard(mark);
        if (first == second) {
            seen.match(a, b);
            ++matches;
            continue;
        }
        ASSERT_TRUE(reader().waitFor(tileSaid(voice(), b, voice().faceDown), mark, kHeard))
            << "the turn-back of tile " << b + 1 << " was not heard:\n" << reader().heard(mark);
    }

    // The last pair's panel, once.
    const auto panel = reader().waitFor("alert Congratulations! You found all the pairs.", mark, kHeard);
    ASSERT_TRUE(panel) << "the win panel was not heard:\n" << reader().heard(mark);
    EXPECT_TRUE(reader().waitFor("OK push button.", *panel, kHeard)) << reader().heard(*panel);
    const auto& all = reader().spoken();
    EXPECT_EQ(std::count(all.begin() + static_cast<long>(mark), all.end(), all[*panel]), 1) << reader().heard(mark);
    EXPECT_TRUE(game.panelShown());

    reader().stop();
    game.x().key("space");
    const auto exited = game.program().waitExit(Ms(5000));
    ASSERT_TRUE(exited.has_value()) << "Space on OK did not end the program";
    EXPECT_EQ(*exited, 0);
}

}  // namespace
}  // namespace parvona::test
