// The announcements that follow each handler of the game.
#include "spoken_window.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <algorithm>
#include <utility>

#include "atspi_events.h"
#include "board_facts.h"
#include "spoken_texts.h"
#include "toolkit_bus.h"

namespace parvona::ui {

namespace {

// A widget for the screen reader alone, over `over` and its size: it
// paints nothing and takes neither a click nor the focus.
QWidget* overlay(QWidget* parent, const QWidget* over) {
    auto* widget = new QWidget(parent);
    widget->setGeometry(over->rect());
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setFocusPolicy(Qt::NoFocus);
    return widget;
}

// The seconds at which the clock is announced: often enough to follow the
// game by ear, seldom enough not to drown the tiles.
bool announcedSecond(const std::string& caption) {
    static const std::array<const char*, 9> kAnnounced{"60", "30", "20", "10", "5", "4", "3", "2", "1"};
    return std::any_of(kAnnounced.begin(), kAnnounced.end(), [&](const char* second) { return caption == second; });
}

}  // namespace

Notice::Notice(QWidget* over) : box_(overlay(over, over)), words_(overlay(box_, over)) { box_->hide(); }

SpokenWindow::SpokenWindow(QWidget& window, const RuntimeControls& controls, const QtRuntime& runtime)
    : window_(window), controls_(controls), runtime_(runtime), clockNotice_(controls.label1),
      statusNotice_(controls.label1), turnBackNotice_(controls.label1), openingNotice_(controls.label1) {
    for (int i = 0; i < board::kTiles; ++i) {
        tiles_.at(std::size_t(i)) = spoken::tile(runtime_.tilesShown(), i);
        available_.at(std::size_t(i)) = !unavailable(*controls_.tiles.at(std::size_t(i)));
    }
    clock_ = runtime_.caption();
    startCaption_ = clock_;
    // Where a screen reader looks for a window's status when asked for
    // it: over the clock, the same size, shown but painting nothing.
    statusBar_ = overlay(controls_.label1, controls_.label1);
    status_ = statusText();

    // Plain letters are the game's own: a screen reader's commands go
    // with its own modifier key. S wherever the keyboard's layout has
    // it; see WindowEvents for a layout without Latin letters.
    auto* statusKey = new QShortcut(QKeySequence(Qt::Key_S), &window_);
    QObject::connect(statusKey, &QShortcut::activated, statusKey, [this] { tellStatus(); });

    opening_ = new Opening(controls_.label1, [this] { tellOpening(false); });
    // The help key: the opening again, as true as when it is asked for.
    // F1 is the same key in every layout.
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), &window_);
    QObject::connect(helpKey, &QShortcut::activated, helpKey, [this] { tellOpening(true); });
    window_.installEventFilter(&windowEvents_);
    windowEvents_.spoken = this;
    attached().push_back(this);
}

SpokenWindow::~SpokenWindow() { std::erase(attached(), this); }

const SpokenWindow* SpokenWindow::of(const QWidget* widget) {
    for (const SpokenWindow* w : attached())
        if (widget == &w->window_ || w->owns(widget)) return w;
    return nullptr;
}

bool SpokenWindow::isNotice(const QObject* object) const {
    return std::ranges::any_of(notices(), [&](const Notice* n) { return n->isBox(object); });
}

bool SpokenWindow::isNoticeWords(const QObject* object) const {
    return std::ranges::any_of(notices(), [&](const Notice* n) { return n->isWords(object); });
}

std::vector<QWidget*> SpokenWindow::ownWidgets() const {
    std::vector<QWidget*> widgets{statusBar_};
    for (const Notice* notice : notices())
        for (QWidget* w : notice->widgets()) widgets.push_back(w);
    return widgets;
}

QString SpokenWindow::tileName(const Tile& tile) const { return spoken::tile(runtime_.tilesShown(), tile.index()); }

bool SpokenWindow::pressable(const Tile& tile) const {
    return tile.answersClicks() && !facts::pairShowing(runtime_.tilesShown());
}

void SpokenWindow::tellOpening(bool allKeys) {
    const facts::ShownTiles& tiles = runtime_.tilesShown();
    const bool begun = runtime_.caption() != startCaption_ ||
                       std::ranges::any_of(tiles, [](const TileShown& t) { return !t.faceDown; });
    openingNotice_.say(spoken::opening(tiles, runtime_.caption(), begun, !controls_.picture2->isHidden(),
                                       !controls_.picture3->isHidden(), allKeys));
}

QString SpokenWindow::statusText() const {
    return spoken::status(runtime_.tilesShown(), runtime_.caption(), !controls_.picture2->isHidden(),
                          !controls_.picture3->isHidden());
}

bool SpokenWindow::WindowEvents::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !seen) {
        seen = true;
        spoken->opening_->owe();
        spoken->listenForScreenReaders();
    }
    if (event->type() == QEvent::KeyPress && isStatusKeyOfAnotherScript(*static_cast<QKeyEvent*>(event))) {
        spoken->tellStatus();
        return true;
    }
    return false;
}

bool SpokenWindow::WindowEvents::isStatusKeyOfAnotherScript(const QKeyEvent& key) {
    if (key.nativeScanCode() != kKeyS || key.text().size() != 1) return false;
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QChar letter = key.text().front();
    return letter.isLetter() && letter.script() != QChar::Script_Latin;
}

std::vector<const SpokenWindow*>& SpokenWindow::attached() {
    static std::vector<const SpokenWindow*> windows;
    return windows;
}

bool SpokenWindow::owns(const QWidget* widget) const {
    return std::ranges::find(controls_.tiles, widget) != controls_.tiles.end() || widget == controls_.label1 ||
           isStatusBar(widget) || isNotice(widget) || isNoticeWords(widget);
}

void SpokenWindow::tilesChanged() {
    std::vector<int> turnedBack;
    bool focusRenamed = false;
    for (int i = 0; i < board::kTiles; ++i) {
        Tile* tile = controls_.tiles.at(std::size_t(i));
        bool& wasAvailable = available_.at(std::size_t(i));
        if (const bool now = !unavailable(*tile); now != wasAvailable) {
            wasAvailable = now;
            QAccessible::State changed;
            changed.disabled = true;
            QAccessibleStateChangeEvent event(tile, changed);
            QAccessible::updateAccessibility(&event);
        }
        QString now = spoken::tile(runtime_.tilesShown(), i);
        QString& before = tiles_.at(std::size_t(i));
        if (now == before) continue;
        if (runtime_.tileShown(i).faceDown) turnedBack.push_back(i);
        before = std::move(now);
        notifyNameChanged(tile);
        sendNameToBus(tile, before);
        focusRenamed = focusRenamed || tile == window_.focusWidget();
    }
    if (focusRenamed) redrawBraille(window_.focusWidget());
    if (turnedBack.size() == 2) announceTurnBack(turnedBack);
}

// A screen reader speaks the new name of the focused tile only: with the
// focus still on the pair, that is its turn-back; elsewhere the pair's is
// told as news, or it would go unheard.
void SpokenWindow::announceTurnBack(const std::vector<int>& turnedBack) {
    const QWidget* focus = window_.focusWidget();
    for (int i : turnedBack)
        if (focus == controls_.tiles.at(std::size_t(i))) return;
    turnBackNotice_.say(spoken::turnBack(turnedBack.front(), turnedBack.back()));
}

void SpokenWindow::clockChanged() {
    listenForScreenReaders();

    // The clock: only at the seconds that matter; its notice is gone at
    // any other, so that nobody reads an old one.
    const std::string clock = runtime_.caption();
    if (clock != clock_) {
        clock_ = clock;
        if (announcedSecond(clock)) {
            notifyNameChanged(controls_.label1);
            clockNotice_.say(spoken::clock(QString::fromStdString(clock)));
        } else {
            clockNotice_.hush();
        }
    }

    // A screen reader keeps the names it has read; the status's is told
    // anew whenever it changes, so that its own command reads the current.
    // The toolkit's own event is enough for that: the status bar never has
    // the focus, so the name in the event's data (which Qt 6.4 gets wrong)
    // is never spoken from it.
    if (QString status = statusText(); status != status_) {
        status_ = std::move(status);
        notifyNameChanged(statusBar_);
    }
}

// A screen reader that starts while the game runs registers its listeners
// with the accessibility bus's registry. The bus itself may come only with
// the screen reader, after the window: asked again at each second of the
// clock until Qt's own connection to it is up, and the opening is then
// offered to whoever listens there.
void SpokenWindow::listenForScreenReaders() {
    if (listening_ || !windowEvents_.seen) return;
    QDBusConnection bus = toolkitBus();
    if (!bus.isConnected()) {
        busLate_ = true;
        return;
    }
    listening_ = opening_->listen(bus);
    if (listening_ && busLate_) opening_->offer();
}

}  // namespace parvona::ui
