// Keyboard play of the board, and its focus mark.
#include "board_keys.h"

#include <QKeyEvent>

namespace parvona::ui {

BoardKeys::BoardKeys(QWidget& window, const std::array<Tile*, board::kTiles>& tiles,
                     std::array<QWidget*, 2> okButtons)
    : QObject(&window), window_(window), tiles_(tiles), okButtons_(okButtons) {
    for (Tile* tile : tiles_) tile->installEventFilter(this);
    // Any press of the mouse, wherever it lands, hides the mark: a mouse
    // player sees the window exactly as designed.
    window_.installEventFilter(this);
    for (QWidget* child : window_.findChildren<QWidget*>())
        if (!qobject_cast<Tile*>(child)) child->installEventFilter(this);
    tiles_.front()->setFocus(Qt::OtherFocusReason);
}

QRegion BoardKeys::markAround(QRect tile) {
    const int inner = kMarkClearance;
    const int outer = kMarkClearance + kMarkWidth;
    return QRegion(tile.adjusted(-outer, -outer, outer, outer)) -
           QRegion(tile.adjusted(-inner, -inner, inner, inner));
}

void BoardKeys::paintMark(QPainter& painter) const {
    const Tile* tile = markShown_ ? focusedTile() : nullptr;
    if (!tile) return;
    QRegion mark = markAround(tile->geometry());
    // Never over a picture, the clock or a label, whatever their sizes.
    for (QObject* child : window_.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget->isVisible()) mark -= widget->geometry();
    }
    for (const QRect& r : mark) painter.fillRect(r, kMarkColour);
}

bool BoardKeys::tab(bool next) {
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    QWidget* ok = nullptr;
    for (QWidget* button : okButtons_)
        if (button->isVisible()) ok = button;
    if (focusedTile()) {
        if (ok) ok->setFocus(reason);
        return true;
    }
    setMarkShown(true);
    tiles_.at(static_cast<std::size_t>(current_))->setFocus(reason);
    return true;
}

void BoardKeys::afterHandler() {
    for (std::size_t i = 0; i < okButtons_.size(); ++i) {
        QWidget* ok = okButtons_.at(i);
        if (ok->isVisible() && !okShown_.at(i)) {
            ok->setFocus(Qt::OtherFocusReason);
            panelShown_.start();
        }
        okShown_.at(i) = ok->isVisible();
    }
}

Tile* BoardKeys::focusedTile() const { return qobject_cast<Tile*>(window_.focusWidget()); }

int BoardKeys::jumpTarget(int from, quint32 nativeScanCode) {
    const int row = board::rowOf(from);
    const int column = board::columnOf(from);
    if (nativeScanCode >= kColumnKeyOne && nativeScanCode < kColumnKeyOne + board::kColumns)
        return board::indexAt(row, int(nativeScanCode - kColumnKeyOne));
    if (nativeScanCode >= kRowKeyOne && nativeScanCode < kRowKeyOne + board::kRows)
        return board::indexAt(int(nativeScanCode - kRowKeyOne), column);
    return -1;
}

bool BoardKeys::keysGuarded() const { return panelShown_.isValid() && !panelShown_.hasExpired(kPanelKeyGuardMs); }

bool BoardKeys::navigate(const Tile& from, const QKeyEvent& key) {
    if (const int target = jumpTarget(from.index(), key.nativeScanCode()); target >= 0) {
        tiles_.at(static_cast<std::size_t>(target))->setFocus(Qt::OtherFocusReason);
        return true;
    }
    const int row = board::rowOf(from.index());
    int column = board::columnOf(from.index());
    int newRow = row;
    switch (key.key()) {
    case Qt::Key_Left: column = std::max(column - 1, 0); break;
    case Qt::Key_Right: column = std::min(column + 1, board::kColumns - 1); break;
    case Qt::Key_Up: newRow = std::max(row - 1, 0); break;
    case Qt::Key_Down: newRow = std::min(row + 1, board::kRows - 1); break;
    case Qt::Key_Home: column = 0; break;
    case Qt::Key_End: column = board::kColumns - 1; break;
    default: return false;
    }
    tiles_.at(static_cast<std::size_t>(board::indexAt(newRow, column)))->setFocus(Qt::OtherFocusReason);
    return true;
}

void BoardKeys::setMarkShown(bool shown) {
    if (markShown_ == shown) return;
    markShown_ = shown;
    updateMark(focusedTile());
}

// Only the mark's own pixels are painted again: a click moves the focus to
// its tile, and a whole window painted anew on each would slow every click.
void BoardKeys::updateMark(const Tile* tile) {
    if (tile) window_.update(markAround(tile->geometry()));
}

bool BoardKeys::eventFilter(QObject* watched, QEvent* event) {
    auto* tile = qobject_cast<Tile*>(watched);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taken here, the key comes as a key press and no shortcut sees it.
        if (keysGuarded()) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyRelease:
        if (keysGuarded()) return true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: setMarkShown(false); break;
    case QEvent::KeyPress:
        if (keysGuarded()) return true;
        if (tile) {
            setMarkShown(true);
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->modifiers() & ~Qt::KeypadModifier) break;
            return navigate(*tile, *key);
        }
        break;
    case QEvent::FocusIn:
        if (tile) {
            current_ = tile->index();
            if (markShown_) updateMark(tile);
        }
        break;
    case QEvent::FocusOut:
        if (tile && markShown_) updateMark(tile);
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (tile && markShown_) window_.update();
        break;
    default: break;
    }
    return false;
}

}  // namespace parvona::ui
