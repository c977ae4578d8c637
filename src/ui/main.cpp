// Parvona: creates the window, raises Load before it is first shown, then
// runs the event loop until the game ends or the window is closed.
#include <QApplication>
#include <QImage>
#include <QLabel>

#include "builtin_pictures.h"
#include "form1_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    parvona::ui::prefetchBuiltinPictures();
    QApplication::setApplicationName(QStringLiteral("parvona"));
    QApplication::setApplicationDisplayName(QStringLiteral("Parvona"));
    QApplication::setDesktopFileName(QStringLiteral("parvona"));
    QApplication::setWindowIcon(parvona::ui::builtinIcon());

    parvona::ui::Form1 window;
    if (!window.load()) return window.dispatcher().status().value_or(1);
    window.showMaximized();
    // While the window manager places the window, paint the labels once off
    // screen: the first frame then finds their fonts loaded and glyphs made.
    for (QLabel* label : window.findChildren<QLabel*>()) {
        QImage scratch(label->size(), QImage::Format_ARGB32_Premultiplied);
        scratch.fill(Qt::transparent);
        label->render(&scratch);
    }
    return QApplication::exec();
}
