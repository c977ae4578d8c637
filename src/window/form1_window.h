// The main window Form1Window, object name "Form1", built from its design,
// with the runtime services and the dispatcher through which the game's
// handlers run.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "accessibility.h"
#include "board_geometry.h"
#include "board_keys.h"
#include "controls.h"
#include "dispatcher.h"
#include "form1.h"
#include "qt_runtime.h"
#include "runtime.h"

namespace parvona::ui {

class Form1Window final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTiles = board::kTiles;
    static constexpr QSize kRestoredClientSize{474, 395};

    struct Options {
        // The folder that stands for drive c:; empty: the one beside the program.
        std::string driveCRoot;
        // Empty: a modal message box titled "Parvona".
        Dispatcher::Reporter reporter;
        // Empty: QCoreApplication::exit.
        Dispatcher::Quit quit;
    };

    explicit Form1Window(Options options = {});
    ~Form1Window() override;

    // Raises Load; false when it ended in a run-time error (already reported).
    bool load();

    Tile* tile(int index) const { return controls_.tiles.at(static_cast<std::size_t>(index)); }
    QLabel* label1() const { return controls_.label1; }
    QWidget* control(Control which) const { return controls_.control(which); }
    QTimer* timer(Timer which) const { return controls_.timer(which); }
    Dispatcher& dispatcher() { return *dispatcher_; }
    BoardKeys& keys() { return *keys_; }
    QtRuntime& runtime() { return *runtime_; }
    game::Form1& game() { return *game_; }

    // The sentence in the player's language that the run-time error box leads
    // with, above the dispatcher's report (which stays as it is): what went
    // wrong, by the error's number, and that the game must end.
    static QString errorSentence(std::optional<ErrorNumber> number);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void build();
    // A text in the player's language, and in English for where no font of
    // the system draws that language.
    struct Wording {
        QString translated;
        QString english;
    };
    QLabel* addCreditLabel(const char* name, const Wording& text, QColor colour, QRect place);
    void addTile(int index);
    void report(const Dispatcher::Failure& failure);
    // Runs a handler of the rules, through the dispatcher, on each `signal`;
    // a tile's Click hands its index on.
    template <typename Sender, typename Signal>
    void connectHandler(Sender* sender, Signal signal, void (game::Form1::*handler)()) {
        connect(sender, signal, this,
                [this, handler] { dispatcher_->run([this, handler] { (*game_.*handler)(); }); });
    }
    void connectHandler(Tile* tile, void (game::Form1::*handler)(Int16)) {
        connect(tile, &Tile::Click, this, [this, handler](int index) {
            dispatcher_->run([this, handler, index] { (*game_.*handler)(Int16(index)); });
        });
    }

    QPixmap background_;
    // The credit labels' fonts, most wanted first (addCreditLabel).
    QStringList creditFamilies_;
    RuntimeControls controls_;
    BoardKeys* keys_ = nullptr;

    std::unique_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<QtRuntime> runtime_;
    std::unique_ptr<game::Form1> game_;
    // Reads the controls and the runtime, so it goes first.
    std::unique_ptr<Accessibility> accessibility_;
};

}  // namespace parvona::ui
