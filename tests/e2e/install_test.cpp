// The installed program finds its picture folder from its own place, whatever
// the install folder is called.
#include <gtest/gtest.h>

#include <iostream>

#include "game_session.h"

namespace parvona::e2e {
namespace {

// A folder name in Latin-1 ("caf\xe9", and a byte that is never UTF-8): not
// valid text, so a program that takes its folder as text loses the pictures
// and reports a file that does not exist at the first reveal.
TEST(InstallFolder, NamedInLatin1TheGameStillRevealsItsPictures) {
    GameSession game("InstallFolder.NamedInLatin1");
    game.setPrefixName("caf\xe9-\xff");
    game.install();
    game.start();
    game.clickTile(0);
    const int first = game.waitForFace(0, Ms(3000));
    game.clickTile(1);
    const int second = game.waitForFace(1, Ms(3000));
    if (first < 0 || second < 0) {
        std::cout << "screenshot: " << game.saveScreenshot("InstallFolder.NamedInLatin1") << "\n"
                  << "program stderr:\n"
                  << game.program().stderrText();
    }
    EXPECT_GE(first, 0) << "tile 0 showed no face picture";
    EXPECT_GE(second, 0) << "tile 1 showed no face picture";
    EXPECT_TRUE(game.program().running()) << "the program ended: " << game.program().stderrText();
    EXPECT_EQ(game.program().stderrText().find("run-time error"), std::string::npos);
}

}  // namespace
}  // namespace parvona::e2e
