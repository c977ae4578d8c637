// One window as the screen reader hears it: what it reads, and what was last
// said of each control. Handlers change several things one after another;
// announcing once they have all run means a screen reader never hears a
// half-done turn.
#pragma once

#include <QEvent>
#include <QObject>
#include <QString>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "board_geometry.h"
#include "controls.h"
#include "qt_runtime.h"

class QKeyEvent;

namespace parvona::ui {

class Opening;

// News for the screen reader, wherever the focus is: an object of the
// notification role, shown anew for each piece. Its words are those of a
// label inside it, the one place from which Orca takes a notification's
// braille; the notification itself stays unnamed and undescribed, or Orca
// would drop the label as a repetition of its name, or say the words twice.
// Neither paints nor takes a click.
class Notice final {
public:
    explicit Notice(QWidget* over);

    void say(const QString& text) {
        box_->hide();
        words_->setAccessibleName(text);
        box_->show();
    }
    void hush() { box_->hide(); }
    bool isBox(const QObject* object) const { return object == box_; }
    bool isWords(const QObject* object) const { return object == words_; }
    std::array<QWidget*, 2> widgets() const { return {box_, words_}; }

private:
    QWidget* box_;
    QWidget* words_;
};

class SpokenWindow final {
public:
    SpokenWindow(QWidget& window, const RuntimeControls& controls, const QtRuntime& runtime);
    ~SpokenWindow();
    SpokenWindow(const SpokenWindow&) = delete;
    SpokenWindow& operator=(const SpokenWindow&) = delete;

    // The window that shows `widget`, compared by pointer; null once that
    // window is going.
    static const SpokenWindow* of(const QWidget* widget);

    bool isWindow(const QObject* object) const { return object == &window_; }
    bool isClock(const QObject* object) const { return object == controls_.label1; }
    bool isNotice(const QObject* object) const;
    bool isNoticeWords(const QObject* object) const;
    bool isStatusBar(const QObject* object) const { return object == statusBar_; }
    // The widgets this window adds for the screen reader alone.
    std::vector<QWidget*> ownWidgets() const;
    QString tileName(const Tile& tile) const;
    bool pressable(const Tile& tile) const;
    // Face down while it cannot be pressed (see TileAccessible::state).
    bool unavailable(const Tile& tile) const {
        return runtime_.tileShown(tile.index()).faceDown && !pressable(tile);
    }
    QString statusText() const;

    // After each handler: first the tiles, then the clock.
    void tilesChanged();
    void clockChanged();

private:
    // The place of S on a PC keyboard, as X and Wayland number the keys
    // (the kernel's code, 31, plus 8).
    static constexpr quint32 kKeyS = 39;

    // The window's first activation starts the opening. A key that no
    // control took comes to the window: the key in the place of S, where the
    // layout puts a letter of another script there and no Latin letters
    // anywhere (Russian or Arabic alone), is the status key too; where it
    // has Latin letters in another group, the toolkit finds S there itself.
    struct WindowEvents final : QObject {
        SpokenWindow* spoken = nullptr;
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override;
        static bool isStatusKeyOfAnotherScript(const QKeyEvent& key);
    };
    void tellStatus() { statusNotice_.say(statusText()); }
    void tellOpening(bool allKeys);

    // Every SpokenWindow alive, each entered for its own lifetime. Process-wide,
    // as Qt's accessible factory is a plain function (QAccessible::installFactory)
    // that finds a widget's window only here; only the window's thread uses it.
    static std::vector<const SpokenWindow*>& attached();
    bool owns(const QWidget* widget) const;
    std::array<const Notice*, 4> notices() const {
        return {&clockNotice_, &statusNotice_, &turnBackNotice_, &openingNotice_};
    }
    void listenForScreenReaders();
    void announceTurnBack(const std::vector<int>& turnedBack);

    QWidget& window_;
    RuntimeControls controls_;
    const QtRuntime& runtime_;
    std::array<QString, board::kTiles> tiles_;
    std::array<bool, board::kTiles> available_{};
    std::string clock_;
    std::string startCaption_;
    QString status_;
    QWidget* statusBar_ = nullptr;
    Notice clockNotice_;
    Notice statusNotice_;
    Notice turnBackNotice_;
    Notice openingNotice_;
    Opening* opening_ = nullptr;
    WindowEvents windowEvents_;
    bool listening_ = false;
    bool busLate_ = false;
};

}  // namespace parvona::ui
