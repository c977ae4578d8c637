// Cost of the rules themselves: the deal, and single event handlers, against
// a runtime that records nothing, so that the figures are the game's own.
#include <cstdint>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "form1.h"
#include "rng.h"
#include "runtime.h"

namespace {

using parvona::Control;
using parvona::Int16;
using parvona::PictureRef;
using parvona::Rng;
using parvona::Timer;
using parvona::game::Form1;

class NullPicture final : public parvona::Picture {};

// A runtime with no window, files or timers behind it. The setters drop what they are given,
// except for the caption, which is kept because caption() has to hand back the last text set.
class QuietRuntime final : public parvona::Runtime {
public:
    void setTilePicture(Int16, PictureRef picture) override { benchmark::DoNotOptimize(picture); }
    void setTileEnabled(Int16, bool) override {}
    void setTimerEnabled(Timer, bool) override {}
    void setCaption(const std::string& text) override { caption_ = text; }
    std::string caption() const override { return caption_; }
    void setVisible(Control, bool) override {}
    // Allocates a fresh empty picture per call, so a figure includes that allocation but no file
    // reading or decoding.
    PictureRef loadPicture(const std::string&) override { return std::make_unique<NullPicture>(); }
    void randomize() override { rng_.reseed(); }
    float rnd() override { return rng_.next(); }
    void end() override {}

private:
    // Stands in for the system clock: each reading is one higher than the last, 1700000000000 and
    // then 1700000000001, so successive reseeds get different times and a rerun gets the same
    // ones. It is declared before rng_ so that it has its value before the generator is built.
    std::uint64_t clock_ = 1'700'000'000'000ULL;
    Rng rng_{[this] { return clock_++; }};
    std::string caption_ = "80";
};

// A whole deal, from the Load handler to its return; on average about 90
// draws, each behind its own reseed.
void BM_Deal(benchmark::State& state) {
    // Kept outside the loop so that its counter runs on and each iteration deals from new seeds;
    // the figure is then an average over many deals.
    QuietRuntime rt;
    for (auto _ : state) {
        Form1 form{rt};
        form.Form_Load();
        benchmark::DoNotOptimize(form.state().deck(23));
    }
}
BENCHMARK(BM_Deal);

// Each handler runs on a copy of one dealt game, so every iteration meets the
// same state; the copy is part of the figure.
Form1 dealt(QuietRuntime& rt) {
    Form1 form{rt};
    form.Form_Load();
    return form;
}

// Finds the lowest other tile whose face equals that of `tile` (match true) or differs from it
// (match false). The deck gives a tile's card and kCards gives the card's face. With faces 3, 5, 3
// on tiles 0 to 2, tile 0 gets 2 for a match and 1 for none.
int partnerOf(const Form1& form, int tile, bool match) {
    const int face = Form1::kCards[form.state().deck(tile).toInt16().value()].face;
    for (int t = 0; t < Form1::kTiles; ++t) {
        const int f = Form1::kCards[form.state().deck(t).toInt16().value()].face;
        if (t != tile && (f == face) == match) return t;
    }
    return -1;
}

void BM_FirstClick(benchmark::State& state) {
    QuietRuntime rt;
    const Form1 base = dealt(rt);
    for (auto _ : state) {
        Form1 form = base;
        form.Image1_Click(0);
        benchmark::DoNotOptimize(form.state().shown);
    }
}
BENCHMARK(BM_FirstClick);

void BM_SecondClickMatch(benchmark::State& state) {
    QuietRuntime rt;
    Form1 base = dealt(rt);
    // The first click belongs to the setup, so the loop times the second one alone.
    base.Image1_Click(0);
    const int second = partnerOf(base, 0, true);
    for (auto _ : state) {
        Form1 form = base;
        form.Image1_Click(second);
        benchmark::DoNotOptimize(form.state().remaining);
    }
}
BENCHMARK(BM_SecondClickMatch);

void BM_SecondClickNoMatch(benchmark::State& state) {
    QuietRuntime rt;
    Form1 base = dealt(rt);
    base.Image1_Click(0);
    const int second = partnerOf(base, 0, false);
    for (auto _ : state) {
        Form1 form = base;
        form.Image1_Click(second);
        benchmark::DoNotOptimize(form.state().ticks);
    }
}
BENCHMARK(BM_SecondClickNoMatch);

void BM_TurnBack(benchmark::State& state) {
    QuietRuntime rt;
    Form1 base = dealt(rt);
    base.Image1_Click(0);
    // Leaves two unequal faces up, the state in which the turn-back timer's handler has work to
    // do.
    base.Image1_Click(partnerOf(base, 0, false));
    for (auto _ : state) {
        Form1 form = base;
        form.mal_Timer();
        benchmark::DoNotOptimize(form.state().clicks);
    }
}
BENCHMARK(BM_TurnBack);

void BM_RefusedClick(benchmark::State& state) {
    QuietRuntime rt;
    Form1 base = dealt(rt);
    base.Image1_Click(0);
    base.Image1_Click(partnerOf(base, 0, false));
    for (auto _ : state) {
        Form1 form = base;
        // Two unequal tiles are already open here, so this third click is the one turned away.
        form.Image1_Click(5);
        benchmark::DoNotOptimize(form.state().clicks);
    }
}
BENCHMARK(BM_RefusedClick);

void BM_ClockTick(benchmark::State& state) {
    QuietRuntime rt;
    const Form1 base = dealt(rt);
    for (auto _ : state) {
        Form1 form = base;
        form.oras_m_Timer();
        benchmark::DoNotOptimize(form.state().secs);
    }
}
BENCHMARK(BM_ClockTick);

void BM_LosingClockTick(benchmark::State& state) {
    QuietRuntime rt;
    Form1 base = dealt(rt);
    // Uses up 80 ticks beforehand, so the timed call is the 81st, the one that loses the game.
    for (int i = 0; i < 80; ++i) base.oras_m_Timer();
    for (auto _ : state) {
        Form1 form = base;
        form.oras_m_Timer();
        benchmark::DoNotOptimize(form.state().phase);
    }
}
BENCHMARK(BM_LosingClockTick);

}  // namespace
