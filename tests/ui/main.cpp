// The window's tests need an application object; they run offscreen unless
// told otherwise. The built-in pictures are prefetched as the program does,
// and the texts are the English ones, whatever the session's language.
#include <QApplication>
#include <gtest/gtest.h>

#include "builtin_pictures.h"
#include "credit_label.h"
#include "translations.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The fonts as the program takes them, in any session language.
    parvona::ui::useTheDesignsFontLanguage();
    QApplication app(argc, argv);
    const parvona::ui::BuiltinPrefetch pictures;
    const std::unique_ptr<QTranslator> english = parvona::ui::builtinTranslator(QStringList{});
    if (english) parvona::ui::installTranslator(*english);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
