// The rules of one game: start-up, the deal, the reveal, the pair check and
// turn-back, the countdown and the end.
#include "form1.h"

namespace parvona::game {

namespace {

PictureRef load(Runtime& rt, std::string_view file) {
    PictureRef picture = rt.loadPicture(std::string(file));
    if (!picture) raiseError(ErrorNumber::InvalidPicture, std::string(file));
    return picture;
}

}  // namespace

// Counts one level of the deal's nesting; past the bound the deal stops with
// "Out of stack space" before the real stack runs out.
void Form1::enterDeal() {
    if (nesting_ >= kMaxNesting) raiseError(ErrorNumber::OutOfStackSpace);
    ++nesting_;
    if (nesting_ > maxNesting_) maxNesting_ = nesting_;
}

void Form1::Form_Load() {
    rt_.setTimerEnabled(Timer::oras_m, true);
    s_.phase = kPhasePlaying;
    s_.remaining = Int16(kTiles);
    s_.secs = kStartSeconds;
    s_.pos = 0;
    s_.scan = 0;
    s_.dealing = kTrue;
    jack();
}

// Ends the deal once every position is filled; otherwise draws a card value
// for `pos` and hands it to ass. Every redraw is one call deeper.
void Form1::jack() {
    enterDeal();
    if (drawForPos()) ass();
    --nesting_;
}

bool Form1::drawForPos() {
    if (s_.dealing != kTrue) return false;
    if (s_.pos == kTiles) {
        s_.dealing = kFalse;
        return false;
    }
    rt_.randomize();
    const float r = rt_.rnd();
    s_.draws(s_.pos) = roundDown(r * 24.0F);
    return true;
}

// Compares the draw with the placed cards, newest first. A duplicate has jack
// draw again; a new value is placed and the deal moves on. Once the deal is
// over every pending ass falls through without changing anything.
void Form1::ass() {
    enterDeal();
    while (findDuplicate()) jack();
    placeDraw();
    jack();
    --nesting_;
}

// The comparison loop up to the next duplicate: true when one is found, with
// `scan` set back to `pos` so that the redraw is compared from the newest
// card again. The loop tests `scan` and `dealing` as they stand after the
// nested jack has returned.
bool Form1::findDuplicate() {
    while (s_.scan >= 1 && s_.dealing == kTrue) {
        if (s_.deck(s_.scan - 1) != s_.draws(s_.pos)) {
            s_.scan = s_.scan - 1;
        } else {
            s_.scan = s_.pos;
            return true;
        }
    }
    return false;
}

void Form1::placeDraw() {
    if (s_.scan != 0) return;
    s_.deck(s_.pos) = s_.draws(s_.pos);
    s_.pos = s_.pos + 1;
    s_.scan = s_.pos;
}

void Form1::Image1_Click(Int16 index) {
    s_.clicks = s_.clicks + 1;
    if (s_.clicks >= 3) return;  // the pair of this turn is already up
    s_.card = index;
    s_.tile = index;
    // The design's lookup, kept although for every tile's index it amounts to
    // deck(index): the rules follow the design step by step, and for an index
    // no tile has the two differ (a negative one leaves `card` at the index,
    // where deck(index) would raise a subscript error).
    for (Int16 k = 0; k <= index; k = k + 1) {
        if (k == index) s_.card = s_.deck(k).toInt16();
    }
    Pictures();
    comp();
}

void Form1::Pictures() {
    const int card = s_.card.value();
    if (card >= 0 && card < kTiles) {
        const CardRow& row = kCards[static_cast<std::size_t>(card)];
        rt_.setTilePicture(s_.tile, load(rt_, row.file));
        s_.face = row.face;
    }
    s_.shown = s_.shown + 1;
    if (s_.shown == 1) {
        s_.face1 = s_.face;
        s_.tile1 = s_.tile;
        // The first tile cannot be taken again as the second of the turn.
        rt_.setTileEnabled(s_.tile1, false);
    } else if (s_.shown == 2) {
        s_.face2 = s_.face;
        s_.tile2 = s_.tile;
        rt_.setTileEnabled(s_.tile1, true);
    }
}

void Form1::comp() {
    if (s_.shown != 2) return;
    if (s_.face1 != s_.face2) {
        rt_.setTimerEnabled(Timer::mal, true);
        // Counts this turn-back's first call, so the timer's first real tick
        // turns the pair back.
        mal_Timer();
        s_.shown = 0;
        return;
    }
    rt_.setTileEnabled(s_.tile1, false);
    rt_.setTileEnabled(s_.tile2, false);
    s_.remaining = s_.remaining - 2;
    s_.clicks = 0;
    s_.shown = 0;
    // A game already lost on the clock shows no win panel over the lose panel.
    if (s_.remaining == 0 && s_.phase != kPhaseLost) {
        s_.phase = kPhaseWon;
        rt_.setVisible(Control::Picture2, true);
        rt_.setVisible(Control::Command2, true);
    }
}

void Form1::mal_Timer() {
    s_.ticks = s_.ticks + 1;
    if (s_.ticks != 2) return;
    rt_.setTilePicture(s_.tile1, load(rt_, kBackFile));
    rt_.setTilePicture(s_.tile2, load(rt_, kBackFile));
    rt_.setTimerEnabled(Timer::mal, false);
    s_.ticks = 0;
    s_.clicks = 0;
}

void Form1::oras_m_Timer() {
    if (s_.phase == kPhaseWon) return;  // a won game stops the clock
    rt_.setCaption(toText(s_.secs));
    if (val(rt_.caption()) != 0.0) {
        s_.secs = s_.secs - 1;
        return;
    }
    s_.phase = kPhaseLost;
    rt_.setVisible(Control::Picture3, true);
    rt_.setVisible(Control::Command3, true);
}

void Form1::Command2_Click() { rt_.end(); }

void Form1::Command3_Click() { rt_.end(); }

}  // namespace parvona::game
