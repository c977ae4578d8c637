// The runtime services on Qt: what the rules call to reach the window's
// controls, the picture folder, the random generator and the end.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <array>
#include <string>

#include "board_geometry.h"
#include "controls.h"
#include "rng.h"
#include "runtime.h"

namespace parvona::ui {

class Dispatcher;

// A picture loaded from the picture folder, ready to be set on a tile. It
// keeps the game path it was loaded from; empty for the built-in tile back.
class QtPicture final : public Picture {
public:
    explicit QtPicture(QPixmap pixmap, std::string path = {})
        : pixmap_(std::move(pixmap)), path_(std::move(path)) {}
    const QPixmap& pixmap() const { return pixmap_; }
    const std::string& path() const { return path_; }

private:
    QPixmap pixmap_;
    std::string path_;
};

// What the runtime was last told to show on a tile. It is the one account of
// the board outside the rules, so that nothing else need read their state.
struct TileShown {
    // The game path of its picture, as "c:\parvona\a.gif"; empty while it
    // shows the built-in tile back.
    std::string picture;
    // The built-in tile back or the turn-back's picture: no face shows.
    bool faceDown = true;
    bool enabled = true;
};

// The controls the rules change, as the window built them: the window keeps
// this one record of them and hands the runtime a copy.
struct RuntimeControls {
    static constexpr std::size_t kTiles = board::kTiles;
    std::array<Tile*, kTiles> tiles{};
    QLabel* label1 = nullptr;
    QTimer* mal = nullptr;
    QTimer* orasM = nullptr;
    Panel* picture2 = nullptr;
    PictureButton* command2 = nullptr;
    Panel* picture3 = nullptr;
    PictureButton* command3 = nullptr;

    // A panel or button by its name; null for no such control.
    QWidget* control(Control which) const;
    QTimer* timer(Timer which) const { return which == Timer::mal ? mal : orasM; }
};

class QtRuntime final : public Runtime {
public:
    QtRuntime(RuntimeControls controls, Dispatcher& dispatcher, std::string driveCRoot);

    void setTilePicture(Int16 index, PictureRef picture) override;
    void setTileEnabled(Int16 index, bool enabled) override;
    void setTimerEnabled(Timer timer, bool enabled) override;
    void setCaption(const std::string& text) override;
    std::string caption() const override { return caption_; }
    void setVisible(Control control, bool visible) override;
    PictureRef loadPicture(const std::string& path) override;
    void randomize() override { rng_.reseed(); }
    float rnd() override { return rng_.next(); }
    void end() override;

    const TileShown& tileShown(int index) const { return shown_.at(static_cast<std::size_t>(index)); }
    const std::array<TileShown, RuntimeControls::kTiles>& tilesShown() const { return shown_; }

private:
    int tileIndex(Int16 index) const;

    RuntimeControls controls_;
    Dispatcher& dispatcher_;
    std::string driveCRoot_;
    std::string caption_;
    Rng rng_;
    std::array<TileShown, RuntimeControls::kTiles> shown_{};
};

}  // namespace parvona::ui
