// The board played with the keyboard: which tile has the focus, the arrows,
// Home and End, the jump keys, Tab between the board and a visible OK button,
// and the focus mark, which the window paints in the gap around the focused
// tile.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <array>

#include "board_geometry.h"
#include "controls.h"

class QKeyEvent;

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
    // Keys pressed this soon after a panel appears were meant for the board:
    // they reach nothing, so that the result is heard before OK ends the game.
    static constexpr int kPanelKeyGuardMs = 1000;

    // The jump keys, by their place on a PC keyboard whatever its layout
    // (X's and Wayland's key numbers: the kernel's code plus 8): the number
    // row's 1 to 6 choose the column in the focused tile's row, and the four
    // keys below its 1 to 4 (Q, W, E, R on a US keyboard) the row in its
    // column, so that any tile is at most two keys away.
    static constexpr quint32 kColumnKeyOne = 10;
    static constexpr quint32 kRowKeyOne = 24;
    // The tile a jump key goes to from `from`, or -1 if the key is none.
    static int jumpTarget(int from, quint32 nativeScanCode);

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
    // just appeared takes the focus, so that Space or Enter ends the game
    // once the panel has been shown for kPanelKeyGuardMs.
    void afterHandler();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Tile* focusedTile() const;
    bool navigate(const Tile& from, const QKeyEvent& key);
    bool keysGuarded() const;
    void setMarkShown(bool shown);
    void updateMark(const Tile* tile);

    QWidget& window_;
    std::array<Tile*, board::kTiles> tiles_;
    std::array<QWidget*, 2> okButtons_;
    int current_ = 0;
    bool markShown_ = false;
    std::array<bool, 2> okShown_{};
    QElapsedTimer panelShown_;
};

}  // namespace parvona::ui
