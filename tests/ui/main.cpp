// The window's tests need an application object; they run offscreen unless
// told otherwise. The built-in pictures are prefetched as the program does.
#include <QApplication>
#include <gtest/gtest.h>

#include "builtin_pictures.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const parvona::ui::BuiltinPrefetch pictures;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
