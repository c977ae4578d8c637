// The board played with the keyboard: which tile has the focus, the arrows,
// Home and End, Tab between the board and a visible OK button, and the focus
// mark, which the window paints in the gap around the focused tile.
#pragma once

#include <QObject>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <array>

#include "board_geometry.h"
#include "controls.h"

namespace parvona::ui {

class BoardKeys final : public QObject {
    Q_OBJECT
public:
    // The mark lies this far clear of the tile, this wide, within the tile's
    // own half of the gap, so that it never touches a neighbour's mark.
    static constexpr int kMarkClearance = 2;
    static constexpr int kMarkWidth = 3;
    static_assert(kMarkClearance + kMarkWidth <= board::kGap / 2, "the mark fits its half of the gap");
    static constexpr QColor kMarkColour{255, 255, 0};

    // Puts the focus on the first tile; the mark stays hidden until a key
    // moves it.
    BoardKeys(QWidget& window, const std::array<Tile*, board::kTiles>& tiles, std::array<QWidget*, 2> okButtons);

    bool markShown() const { return markShown_; }
    // The pixels the mark covers around a tile in `tile`'s place, before the
    // window's controls are taken out of it.
    static QRegion markAround(QRect tile);
    // Paints the mark, if shown, where no control lies.
    void paintMark(QPainter& painter) const;
    // Tab and Backtab: the board and a visible OK button take turns.
    bool tab(bool next);
    // After each handler of the game: the OK button of a panel that has
    // just appeared takes the focus, so that Space or Enter ends the game.
    void afterHandler();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Tile* focusedTile() const;
    bool navigate(const Tile& from, int key);
    void setMarkShown(bool shown);
    void updateMark(const Tile* tile);

    QWidget& window_;
    std::array<Tile*, board::kTiles> tiles_;
    std::array<QWidget*, 2> okButtons_;
    int current_ = 0;
    bool markShown_ = false;
    std::array<bool, 2> okShown_{};
};

}  // namespace parvona::ui
