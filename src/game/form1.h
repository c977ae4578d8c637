// The module of the window Form1: the state of one game and the procedures
// that change it. Handlers are named by control and event, as the window
// dispatches them; everything reaches the window through Runtime.
#pragma once

#include <array>
#include <string_view>

#include "basic.h"
#include "runtime.h"

namespace parvona::game {

// The module variables, in their declared order. Each comes into being with
// the window at 0 or empty.
struct State {
    Int16 face;                // face id of the tile revealed last
    Int16 pos;                 // deal position being filled, 0 to 24
    Int16 scan;                // placed cards still to compare; next is deck(scan - 1)
    Int16 shown;               // tiles revealed in the current turn, 0 to 2
    Int16 tile;                // index of the tile clicked last
    Int16 card;                // card value of the tile clicked last
    Int16 tile2;               // second tile of the turn
    Int16 tile1;               // first tile of the turn
    Int16 face2;               // face id of the second tile
    Int16 face1;               // face id of the first tile
    FixedArray<Variant> deck;  // card value of each tile, elements 0 to 23
    FixedArray<Int16> draws;   // latest draw for each deal position
    Variant ticks;             // calls of mal's Timer handler since the last turn-back
    Variant clicks;            // clicks in the current turn, refused ones included
    Int16 secs;                // seconds left on the clock
    Int16 dealing;             // truth value: true while the deal runs
    Variant remaining;         // tiles not yet matched
    Int16 phase;               // where the game stands: playing, won or lost
};

struct CardRow {
    std::string_view file;
    int face;
};

class Form1 final {
public:
    static constexpr int kTiles = 24;
    static constexpr int kStartSeconds = 80;
    static constexpr int kTimerIntervalMs = 1000;

    // Values of `phase`. The clock does nothing once the game is won. 1 and 7
    // are the values the design gives a game in play and a game whose clock
    // stands still; 8, the next value, marks the game lost on the clock, so
    // that a state read in a debugger or a test means what the design says.
    static constexpr int kPhasePlaying = 1;
    static constexpr int kPhaseWon = 7;
    static constexpr int kPhaseLost = 8;

    // The deal nests two calls per draw. Past this many nested calls it stops
    // with "Out of stack space" instead of running the real stack out.
    static constexpr int kMaxNesting = 20001;

    static constexpr std::string_view kBackFile = "c:\\parvona\\back_m.gif";
    // Card value -> picture file and face id: card values c and c + 6 share a
    // face within each half; faces 6 to 11 use the numbers 8 to 13.
    static constexpr std::array<CardRow, kTiles> kCards{{
        {"c:\\parvona\\a.gif", 0},  {"c:\\parvona\\b.gif", 1},   {"c:\\parvona\\c.gif", 2},
        {"c:\\parvona\\d.gif", 3},  {"c:\\parvona\\e.gif", 4},   {"c:\\parvona\\f.gif", 5},
        {"c:\\parvona\\a.gif", 0},  {"c:\\parvona\\b.gif", 1},   {"c:\\parvona\\c.gif", 2},
        {"c:\\parvona\\d.gif", 3},  {"c:\\parvona\\e.gif", 4},   {"c:\\parvona\\f.gif", 5},
        {"c:\\parvona\\8.gif", 6},  {"c:\\parvona\\9.gif", 7},   {"c:\\parvona\\10.gif", 8},
        {"c:\\parvona\\11.gif", 9}, {"c:\\parvona\\12.gif", 10}, {"c:\\parvona\\13.gif", 11},
        {"c:\\parvona\\8.gif", 6},  {"c:\\parvona\\9.gif", 7},   {"c:\\parvona\\10.gif", 8},
        {"c:\\parvona\\11.gif", 9}, {"c:\\parvona\\12.gif", 10}, {"c:\\parvona\\13.gif", 11},
    }};

    explicit Form1(Runtime& runtime) : rt_(runtime) {}

    // Events.
    void Form_Load();
    void Image1_Click(Int16 index);
    void mal_Timer();     // the turn-back timer's tick: turns the pair face down
    void oras_m_Timer();  // the clock's tick: shows the time left, loses at 0
    void Command2_Click();
    void Command3_Click();

    // Procedures of the module, called by the handlers and by each other.
    void jack();      // the deal's draw: a card value for the position `pos`
    void ass();       // the deal's check: places the draw unless it is dealt already
    void Pictures();  // shows the clicked tile's face and enters it in the turn
    void comp();      // the pair check: keeps a pair up or starts its turn-back

    const State& state() const { return s_; }
    // Deepest nesting of jack and ass reached so far, for the deal's tests.
    int maxNesting() const { return maxNesting_; }

private:
    // The deal's nesting runs thousands of levels deep, so jack and ass keep
    // their own frames to a return address and `this`: whatever needs
    // temporaries runs in these helpers, which have returned before the next
    // level is entered.
    void enterDeal();
    [[gnu::noinline]] bool drawForPos();
    [[gnu::noinline]] bool findDuplicate();
    [[gnu::noinline]] void placeDraw();

    Runtime& rt_;
    State s_{};
    // Levels of jack and ass active now. A run-time error ends the program, so
    // a deal unwound by one is not counted back down.
    int nesting_ = 0;
    int maxNesting_ = 0;
};

}  // namespace parvona::game
