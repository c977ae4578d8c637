// A recording stand-in for the window: it keeps what the rules did to each
// tile, timer, label and panel, hands out scripted random numbers, and can be
// told that a picture file is missing.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "rng.h"
#include "runtime.h"

namespace parvona::test {

class FakePicture final : public Picture {
public:
    explicit FakePicture(std::string file) : path(std::move(file)) {}
    std::string path;
};

class FakeRuntime final : public Runtime {
public:
    static constexpr int kTiles = 24;

    struct Tile {
        bool enabled = true;               // tiles are enabled in the design
        std::string picture;               // path of the picture shown; empty: the built-in back
        std::vector<std::string> history;  // every picture set, oldest first
    };

    // --- what the rules did -------------------------------------------------
    std::array<Tile, kTiles> tiles{};
    std::map<Timer, bool> timers{{Timer::mal, false}, {Timer::oras_m, false}};
    std::vector<std::pair<Timer, bool>> timerSwitches;
    std::string label = "80";  // the design caption
    std::vector<std::string> captionsSet;
    std::map<Control, bool> visible{{Control::Picture2, false},
                                    {Control::Command2, false},
                                    {Control::Picture3, false},
                                    {Control::Command3, false}};
    std::vector<Control> shownControls;  // every Visible write, in order
    std::vector<std::string> loads;      // every path loaded, in order
    int reseeds = 0;
    int draws = 0;
    int ends = 0;
    // One line per call, in order: "load P", "picture I P", "enable I 0|1",
    // "timer mal|oras_m 0|1", "caption T", "read", "visible N", "reseed",
    // "rnd", "end".
    mutable std::vector<std::string> log;
    // Every call of the runtime, counted even when the log is off.
    mutable long calls = 0;

    // --- what the rules get back --------------------------------------------
    // Numbers handed out by rnd(), front first; once empty, `source` is asked,
    // then `generator`, which also follows every reseed.
    std::deque<float> script;
    std::function<float()> source;
    Rng* generator = nullptr;
    // Paths whose load fails as a missing file.
    std::set<std::string> missing;
    // Keep the call log (the storm turns it off to stay fast).
    bool logging = true;

    void setTilePicture(Int16 index, PictureRef picture) override {
        Tile& t = tile(index);
        const auto* p = dynamic_cast<const FakePicture*>(picture.get());
        if (p == nullptr) throw std::logic_error("picture not made by this runtime");
        t.picture = p->path;
        t.history.push_back(p->path);
        note("picture " + std::to_string(index.value()) + " " + p->path);
    }

    void setTileEnabled(Int16 index, bool enabled) override {
        tile(index).enabled = enabled;
        note("enable " + std::to_string(index.value()) + (enabled ? " 1" : " 0"));
    }

    void setTimerEnabled(Timer timer, bool enabled) override {
        timers[timer] = enabled;
        timerSwitches.emplace_back(timer, enabled);
        note(std::string("timer ") + (timer == Timer::mal ? "mal" : "oras_m") + (enabled ? " 1" : " 0"));
    }

    void setCaption(const std::string& text) override {
        label = text;
        captionsSet.push_back(text);
        note("caption " + text);
    }

    std::string caption() const override {
        note("read");
        return label;
    }

    void setVisible(Control control, bool shown) override {
        visible[control] = shown;
        shownControls.push_back(control);
        note("visible " + name(control));
    }

    PictureRef loadPicture(const std::string& path) override {
        note("load " + path);
        if (missing.count(path) != 0) throw RuntimeError(ErrorNumber::FileNotFound, "File not found", path);
        loads.push_back(path);
        return std::make_unique<FakePicture>(path);
    }

    void randomize() override {
        ++reseeds;
        note("reseed");
        if (generator != nullptr) generator->reseed();
    }

    float rnd() override {
        ++draws;
        note("rnd");
        if (!script.empty()) {
            const float r = script.front();
            script.pop_front();
            return r;
        }
        if (source) return source();
        if (generator != nullptr) return generator->next();
        throw std::logic_error("no random number scripted");
    }

    void end() override {
        ++ends;
        note("end");
    }

    // Random numbers that make floor(r * 24) give the card values listed.
    void scriptCards(const std::vector<int>& cards) {
        for (int c : cards) script.push_back(static_cast<float>(c) / 24.0F);
    }

    int loadsOf(const std::string& path) const {
        int n = 0;
        for (const auto& p : loads) n += p == path ? 1 : 0;
        return n;
    }

    static std::string name(Control c) {
        switch (c) {
        case Control::Picture2: return "Picture2";
        case Control::Command2: return "Command2";
        case Control::Picture3: return "Picture3";
        case Control::Command3: return "Command3";
        }
        return "?";
    }

private:
    Tile& tile(Int16 index) {
        if (index.value() < 0 || index.value() >= kTiles)
            throw std::logic_error("no tile " + std::to_string(index.value()));
        return tiles[static_cast<std::size_t>(index.value())];
    }
    void note(std::string line) const {
        ++calls;
        if (logging) log.push_back(std::move(line));
    }
};

}  // namespace parvona::test
