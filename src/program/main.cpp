// Parvona: creates the window, raises Load before it is first shown, then
// runs the event loop until the game ends or the window is closed.
#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>

#include <optional>
#include <system_error>
#include <thread>

#include "builtin_pictures.h"
#include "bus_guard.h"
#include "credit_label.h"
#include "form1_window.h"
#include "start_up.h"
#include "threads.h"
#include "translations.h"
#include "window_placement.h"

namespace {

// The game reads no command line, and neither does the toolkit: its own
// options (-display, -platform, -style and the others) would open another
// display, pick a platform or change the look. The toolkit keeps a reference
// to the count and the array for the application's whole life.
int toolkitArgc = 1;
char programName[] = "parvona";
char* toolkitArgv[] = {programName, nullptr};

}  // namespace

int main() {
    parvona::ui::StartUp start;
    parvona::ui::useTheDesignsFontLanguage();
    QApplication app(toolkitArgc, toolkitArgv);
    start.displayOpened();
    parvona::ui::guardAccessibilityBus();
    // Fontconfig reads its configuration and font list on a worker while the
    // window is built; the font database is thread-safe, and the labels'
    // first paint waits for it. Joined before the application object goes.
    // Where no thread can be had (a user's process limit reached), the
    // labels' first paint reads it here instead.
    std::optional<std::jthread> fonts;
    try {
        if (parvona::ui::threadsToSpare()) fonts.emplace([] { QFontDatabase::families(); });
    } catch (const std::system_error&) {
    }
    // The translation first: the pictures with words follow its language.
    parvona::ui::installSessionTranslator();
    const parvona::ui::BuiltinPrefetch pictures;
    QApplication::setApplicationName(QStringLiteral("parvona"));
    QApplication::setApplicationDisplayName(QStringLiteral("Parvona"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.Parvona"));
    QApplication::setWindowIcon(parvona::ui::builtinIcon());

    parvona::ui::Form1Window window;
    if (!window.load()) return window.dispatcher().status().value_or(1);
    parvona::ui::showMaximised(window);
    // Keys reach the board at once, even where no window manager hands out
    // the focus.
    window.activateWindow();
    // While the window manager places the window, paint the labels once off
    // screen: the first frame then finds their fonts loaded and glyphs made.
    for (QLabel* label : window.findChildren<QLabel*>()) {
        QImage scratch(label->size(), QImage::Format_ARGB32_Premultiplied);
        scratch.fill(Qt::transparent);
        label->render(&scratch);
    }
    return QApplication::exec();
}
