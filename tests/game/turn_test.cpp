// A turn: revealing two tiles, settling the pair, turning a non-pair back.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_fixture.h"
#include "game_state.h"

namespace parvona::test {
namespace {

using game::Form1;
using Log = std::vector<std::string>;

using Turn = DealtGame;

// Clicks tiles of a dealt game and compares window calls, tiles and State after each step. Tile t
// holds card t in the DealtGame deal, so files and pairs follow from the tile numbers; tests that
// need a fresh or different deal build their own Form1. A first click opens a turn, a second
// settles a match at once or leaves a non-pair up, and mal_Timer then turns it back and lets
// clicks through again. Some tests make a picture load fail and check how far the turn got.
TEST_F(Turn, AFirstClickShowsTheFaceAndDisablesTheTile) {
    form.Image1_Click(3);
    // Card 3 has face 3, the file d. The file is loaded before the tile is touched, and the tile
    // is disabled only once it shows its face.
    EXPECT_EQ(rt.log, (Log{"load c:\\parvona\\d.gif", "picture 3 c:\\parvona\\d.gif", "enable 3 0"}));
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(s().shown.value(), 1);
    EXPECT_EQ(s().tile.value(), 3);
    EXPECT_EQ(s().card.value(), 3);
    EXPECT_EQ(s().face.value(), 3);
    EXPECT_EQ(s().tile1.value(), 3);
    EXPECT_EQ(s().face1.value(), 3);
    EXPECT_FALSE(rt.tiles[3].enabled);
}

TEST_F(Turn, EveryCardValueShowsItsFileAndFaceId) {
    // The rule: card values c and c + 6 share a face within each half; faces
    // 0 to 5 are the files a to f, faces 6 to 11 the numbers 8 to 13.
    auto faceOf = [](int card) { return card % 6 + 6 * (card / 12); };
    // Card 2 has face 2 and the file c.gif; card 20 has face 2 + 6 = 8 and the file 10.gif.
    auto fileOf = [](int face) {
        return "c:\\parvona\\" +
               (face < 6 ? std::string(1, static_cast<char>('a' + face)) : std::to_string(face + 2)) + ".gif";
    };
    for (int card = 0; card < 24; ++card) {
        SCOPED_TRACE(card);
        FakeRuntime r;
        // Deal the card value under test onto tile 23 - card, so the lookup
        // must go through the deck and not the tile index.
        std::vector<int> cards;
        // Card 20, for example, lies on tile 3, where a lookup by tile index would load d.gif and
        // not 10.gif.
        for (int t = 0; t < 24; ++t) cards.push_back(23 - t);
        r.scriptCards(cards);
        Form1 f{r};
        f.Form_Load();
        f.Image1_Click(23 - card);
        const std::string file = fileOf(faceOf(card));
        ASSERT_EQ(r.loads, Log{file});
        EXPECT_EQ(r.tiles[static_cast<std::size_t>(23 - card)].picture, file);
        EXPECT_EQ(f.state().card.value(), card);
        EXPECT_EQ(f.state().face.value(), faceOf(card));
    }
}

TEST_F(Turn, CardValuesSixApartInTheSameHalfMatchAndAcrossHalvesNever) {
    struct Case {
        int a, b;
        bool match;
    };
    // 6 and 12 are six apart but lie in different halves, so their faces are 0 and 6. 2 and 14
    // share the remainder 2, yet their faces are 2 and 8.
    for (const Case& c :
         {Case{2, 8, true}, Case{14, 20, true}, Case{5, 11, true}, Case{17, 23, true}, Case{2, 14, false},
          Case{8, 20, false}, Case{11, 17, false}, Case{0, 12, false}, Case{6, 12, false}, Case{0, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.a) + " and " + std::to_string(c.b));
        FakeRuntime r;
        std::vector<int> cards;
        for (int t = 0; t < 24; ++t) cards.push_back(t);
        r.scriptCards(cards);
        Form1 f{r};
        f.Form_Load();
        f.Image1_Click(c.a);
        f.Image1_Click(c.b);
        ASSERT_EQ(r.loads.size(), 2U);
        EXPECT_EQ(r.loads[0] == r.loads[1], c.match);
        EXPECT_EQ(f.state().face1 == f.state().face2, c.match);
        EXPECT_EQ(f.state().remaining.toInt16().value(), c.match ? 22 : 24);
        EXPECT_EQ(r.timers[Timer::mal], !c.match);
    }
}

TEST_F(Turn, TheFirstTileStaysDisabledUntilTheSecondIsRevealed) {
    form.Image1_Click(0);
    EXPECT_FALSE(rt.tiles[0].enabled);
    rt.log.clear();
    form.Image1_Click(1);
    // The second face is set before the first tile is enabled again.
    ASSERT_GE(rt.log.size(), 3U);
    EXPECT_EQ(rt.log[1], "picture 1 c:\\parvona\\b.gif");
    EXPECT_EQ(rt.log[2], "enable 0 1");
    EXPECT_TRUE(rt.tiles[0].enabled);
    EXPECT_TRUE(rt.tiles[1].enabled);
}

TEST_F(Turn, AMatchIsSettledAtOnceAndTheNextClickIsAccepted) {
    clickPair(0, 6);
    // Tile 0 is enabled and at once disabled again: the second reveal releases the first tile, and
    // settling the match then disables both.
    EXPECT_EQ(rt.log, (Log{"load c:\\parvona\\a.gif", "picture 0 c:\\parvona\\a.gif", "enable 0 0",
                           "load c:\\parvona\\a.gif", "picture 6 c:\\parvona\\a.gif", "enable 0 1", "enable 0 0",
                           "enable 6 0"}));
    EXPECT_FALSE(rt.tiles[0].enabled);
    EXPECT_FALSE(rt.tiles[6].enabled);
    EXPECT_EQ(remaining(), 22);
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(s().shown.value(), 0);
    EXPECT_TRUE(rt.timerSwitches.empty());
    EXPECT_TRUE(rt.shownControls.empty());

    form.Image1_Click(1);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(s().shown.value(), 1);
    EXPECT_EQ(s().tile1.value(), 1);
}

TEST_F(Turn, ANonPairStaysUpAndOnlyTheFirstRealTickOfMalTurnsItBack) {
    clickPair(0, 1);
    EXPECT_TRUE(rt.timers[Timer::mal]);
    // No timer event has fired yet; the 1 comes from the pair check's own call of mal_Timer. The
    // next call turns the tiles back.
    EXPECT_EQ(s().ticks.toInt16().value(), 1);
    // clicks stays at 2 while shown is already 0, so shown alone does not tell whether a new turn
    // may start.
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(s().shown.value(), 0);
    EXPECT_EQ(rt.tiles[0].picture, "c:\\parvona\\a.gif");
    EXPECT_EQ(rt.tiles[1].picture, "c:\\parvona\\b.gif");
    EXPECT_TRUE(rt.tiles[0].enabled);
    EXPECT_TRUE(rt.tiles[1].enabled);
    EXPECT_EQ(rt.loadsOf(kBack), 0);
    EXPECT_EQ(remaining(), 24);

    rt.log.clear();
    form.mal_Timer();
    // The back is loaded once for each tile, and mal is switched off last, after both tiles are
    // turned.
    EXPECT_EQ(rt.log,
              (Log{"load " + kBack, "picture 0 " + kBack, "load " + kBack, "picture 1 " + kBack, "timer mal 0"}));
    EXPECT_EQ(rt.loadsOf(kBack), 2);
    EXPECT_FALSE(rt.timers[Timer::mal]);
    EXPECT_EQ(s().ticks.toInt16().value(), 0);
    EXPECT_EQ(clicks(), 0);
    EXPECT_TRUE(rt.tiles[0].enabled);
    EXPECT_TRUE(rt.tiles[1].enabled);

    // The next click opens a new turn; a turned-back tile can be taken again.
    form.Image1_Click(1);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(s().tile1.value(), 1);
    EXPECT_EQ(rt.tiles[1].picture, "c:\\parvona\\b.gif");
}

TEST_F(Turn, EveryClickWhileATurnBackIsPendingIsRefusedAndCounted) {
    clickPair(0, 1);
    const std::string before = describe(s());
    rt.log.clear();
    int expected = 2;
    // The list includes the face-up tiles 0 and 1, which are enabled but may not be taken yet, and
    // 2 twice. Six refusals bring clicks from 2 to 8.
    for (int t : {2, 3, 0, 1, 23, 2}) {
        form.Image1_Click(t);
        ++expected;
        EXPECT_EQ(clicks(), expected) << "click on " << t;
    }
    EXPECT_TRUE(rt.log.empty());
    // Apart from the count, nothing moved.
    game::State counted = s();
    counted.clicks = Variant(Int16(2));
    EXPECT_EQ(describe(counted), before);

    // The turn-back sets clicks from 8 to 0, so the next click counts as a first click.
    form.mal_Timer();
    form.Image1_Click(2);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(s().tile1.value(), 2);
}

TEST_F(Turn, OnlyTheTwelfthMatchShowsTheWinPanelThenItsButton) {
    const auto all = pairs();
    // Eleven of the twelve pairs, which leaves 24 - 22 = 2 tiles.
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        clickPair(all[i].first, all[i].second);
        ASSERT_TRUE(rt.shownControls.empty()) << "after match " << i + 1;
    }
    EXPECT_EQ(remaining(), 2);
    clickPair(all.back().first, all.back().second);
    EXPECT_EQ(rt.shownControls, (std::vector<Control>{Control::Picture2, Control::Command2}));
    EXPECT_EQ(remaining(), 0);
    EXPECT_EQ(s().phase.value(), Form1::kPhaseWon);
    for (int t = 0; t < 24; ++t) {
        EXPECT_FALSE(rt.tiles[static_cast<std::size_t>(t)].enabled) << t;
        EXPECT_NE(rt.tiles[static_cast<std::size_t>(t)].picture, "") << t;
    }
    // Neither the matches nor the win switch a timer, so oras_m stays as Form_Load set it.
    EXPECT_TRUE(rt.timerSwitches.empty());
}

TEST_F(Turn, MatchedTilesKeepTheirFacesThroughLaterTurnBacks) {
    clickPair(0, 6);
    clickPair(1, 2);
    form.mal_Timer();
    clickPair(3, 4);
    form.mal_Timer();
    EXPECT_EQ(rt.tiles[0].picture, "c:\\parvona\\a.gif");
    EXPECT_EQ(rt.tiles[6].picture, "c:\\parvona\\a.gif");
    EXPECT_FALSE(rt.tiles[0].enabled);
    EXPECT_FALSE(rt.tiles[6].enabled);
    // Tile 1 was shown once and turned back once. Two turn-backs of two tiles each make the four
    // loads of the back.
    EXPECT_EQ(rt.tiles[1].history, (Log{"c:\\parvona\\b.gif", kBack}));
    EXPECT_EQ(rt.loadsOf(kBack), 4);
}

TEST_F(Turn, AFailedFirstPictureStopsTheRevealAndReachesTheCaller) {
    rt.missing.insert("c:\\parvona\\d.gif");
    const std::string before = describe(s());
    try {
        form.Image1_Click(3);
        FAIL() << "no error raised";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::FileNotFound);
        EXPECT_EQ(e.file(), "c:\\parvona\\d.gif");
    }
    // face, shown and tile1 are written only after a successful load, so they keep their values
    // from the deal. clicks is raised before the load and is already 1.
    EXPECT_EQ(s().face.value(), 0);
    EXPECT_EQ(s().shown.value(), 0);
    EXPECT_EQ(s().tile1.value(), 0);
    EXPECT_TRUE(rt.tiles[3].history.empty());
    EXPECT_TRUE(rt.tiles[3].enabled);
    EXPECT_EQ(clicks(), 1);
}

TEST_F(Turn, AFailedSecondPictureLeavesTheTurnUnsettled) {
    form.Image1_Click(4);
    rt.missing.insert("c:\\parvona\\f.gif");
    rt.log.clear();
    EXPECT_THROW(form.Image1_Click(5), RuntimeError);
    EXPECT_EQ(rt.log, Log{"load c:\\parvona\\f.gif"});
    // The turn is still open on tile 4: face keeps the first tile's 4, face2 is unwritten, and
    // tile 4 stays disabled because it is released only after the second picture is set.
    EXPECT_EQ(s().shown.value(), 1);
    EXPECT_EQ(s().face.value(), 4);
    EXPECT_EQ(s().face2.value(), 0);
    EXPECT_FALSE(rt.tiles[4].enabled);
    EXPECT_FALSE(rt.timers[Timer::mal]);
}

TEST_F(Turn, AMissingFaceDownPictureFailsTheTurnBack) {
    rt.missing.insert(kBack);
    clickPair(0, 1);  // the direct call from the pair check loads nothing
    try {
        form.mal_Timer();
        FAIL() << "no error raised";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::FileNotFound);
        EXPECT_EQ(e.file(), kBack);
    }
    // The load fails before tile 0 is changed, and the error leaves mal_Timer before the
    // switch-off at its end, so the timer is still on.
    EXPECT_EQ(rt.tiles[0].picture, "c:\\parvona\\a.gif");
    EXPECT_TRUE(rt.timers[Timer::mal]);
}

TEST_F(Turn, EveryRevealReadsItsFileAnew) {
    clickPair(2, 3);
    // Without this turn-back the second pair of clicks would be refused, and each file would be
    // loaded only once.
    form.mal_Timer();
    clickPair(2, 3);
    EXPECT_EQ(rt.loadsOf("c:\\parvona\\c.gif"), 2);
    EXPECT_EQ(rt.loadsOf("c:\\parvona\\d.gif"), 2);
}

}  // namespace
}  // namespace parvona::test
