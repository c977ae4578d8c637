// A game dealt in order, so that tile t holds card value t: tiles t and t + 6
// match within each half (0-11, 12-23), and any other two do not.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_runtime.h"
#include "form1.h"

namespace parvona::test {

inline const std::string kBack = "c:\\parvona\\back_m.gif";

class DealtGame : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<int> cards;
        for (int c = 0; c < 24; ++c) cards.push_back(c);
        rt.scriptCards(cards);
        form.Form_Load();
        clearRecords();
    }

    void clearRecords() {
        rt.log.clear();
        rt.loads.clear();
        rt.shownControls.clear();
        rt.timerSwitches.clear();
        rt.captionsSet.clear();
    }

    // The twelve pairs of the ordered deal.
    static std::vector<std::pair<int, int>> pairs() {
        std::vector<std::pair<int, int>> v;
        for (int half : {0, 12})
            for (int c = 0; c < 6; ++c) v.emplace_back(half + c, half + c + 6);
        return v;
    }

    void clickPair(int a, int b) {
        form.Image1_Click(a);
        form.Image1_Click(b);
    }

    const game::State& s() const { return form.state(); }
    int clicks() const { return s().clicks.toInt16().value(); }
    int remaining() const { return s().remaining.toInt16().value(); }

    FakeRuntime rt;
    game::Form1 form{rt};
};

}  // namespace parvona::test
