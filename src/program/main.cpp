// Parvona: creates the window, raises Load before it is first shown, then
// runs the event loop until the game ends or the window is closed.
#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>

#include <optional>
#include <system_error>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

#include "builtin_pictures.h"
#include "bus_guard.h"
#include "credit_label.h"
#include "form1_window.h"
#include "process_limits.h"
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

// Before the libraries' own initialisation, which a stack of a few kilobytes
// does not hold (16 KB ended in a segmentation fault before main): the soft
// limit is raised to the hard one, and where that is still too small the
// game ends with the one line a later check would write. Only system calls
// here: nothing else of the process is ready.
void checkTheStack(int, char**, char**) {
    rlimit stack{};
    if (::getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY) return;
    if (stack.rlim_cur < stack.rlim_max) {
        stack.rlim_cur = stack.rlim_max;
        ::setrlimit(RLIMIT_STACK, &stack);
    }
    if (stack.rlim_cur >= parvona::ui::kStackNeeded) return;
    char digits[24];
    int n = 0;
    for (rlim_t kb = stack.rlim_cur / 1024; n == 0 || kb > 0; kb /= 10)
        digits[n++] = static_cast<char>('0' + kb % 10);
    char line[160] = "parvona: the stack limit (";
    std::size_t at = sizeof "parvona: the stack limit (" - 1;
    while (n > 0) line[at++] = digits[--n];
    const char rest[] = " KB) is below the 256 KB the game needs; raise it with ulimit -s\n";
    static_assert(parvona::ui::kStackNeeded == 256 * 1024, "the line above names the need");
    for (const char c : rest)
        if (c != '\0') line[at++] = c;
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, at);
    ::_exit(1);
}

[[gnu::used, gnu::section(".preinit_array")]] void (*const stackCheck)(int, char**, char**) = checkTheStack;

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
