// The installed program finds its picture folder from its own place, whatever
// the install folder is called.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "game_session.h"

namespace parvona::test {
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

// Makes `levels` folders named `name`, one in the other, under `base`, and
// returns a descriptor of the innermost: the whole path is longer than any
// path that the system takes, so each step is made relative to the last.
int makeDeepFolder(const std::string& base, const std::string& name, int levels) {
    int dir = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < levels && dir >= 0; ++i) {
        if (::mkdirat(dir, name.c_str(), 0755) != 0 && errno != EEXIST) break;
        const int next = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(dir);
        dir = next;
    }
    if (dir < 0) throw std::runtime_error("could not make the deep folder under " + base);
    return dir;
}

// Removes `name` under the folder `parent`, whatever its depth.
void removeAt(int parent, const char* name) {
    const int dir = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
        ::unlinkat(parent, name, 0);
        return;
    }
    if (DIR* list = ::fdopendir(::dup(dir))) {
        std::vector<std::string> names;
        while (const dirent* e = ::readdir(list))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        ::closedir(list);
        for (const std::string& n : names) removeAt(dir, n.c_str());
    }
    ::close(dir);
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

// Removes the deep folder at the end, which the scratch folder's own removal,
// by full paths, cannot reach.
class DeepFolderRemover {
public:
    DeepFolderRemover(std::string base, std::string name) : base_(std::move(base)), name_(std::move(name)) {}
    ~DeepFolderRemover() {
        const int dir = ::open(base_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) return;
        removeAt(dir, name_.c_str());
        ::close(dir);
    }
    DeepFolderRemover(const DeepFolderRemover&) = delete;
    DeepFolderRemover& operator=(const DeepFolderRemover&) = delete;

private:
    std::string base_;
    std::string name_;
};

// An install folder deeper than the system's longest path: the system cannot
// name the program's folder, so neither can the game. It must say so when it
// first needs a picture, not look for one in some other folder.
TEST(InstallFolder, DeeperThanTheLongestPathTheReportSaysTheFolderIsUnknown) {
    GameSession game("InstallFolder.DeeperThanTheLongestPath");
    game.install();
    const std::filesystem::path program = game.programPath();
    const std::string level(200, 'd');
    constexpr int kLevels = 24;  // 24 x 201 bytes, beyond the 4096 of PATH_MAX
    const std::string& base = game.scratchDir();
    const DeepFolderRemover remover(base, level);
    const int deep = makeDeepFolder(base, level, kLevels);
    ASSERT_EQ(::mkdirat(deep, "bin", 0755), 0);
    const int bin = ::openat(deep, "bin", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(deep);
    ASSERT_GE(bin, 0);
    // A second name of the same program file: the program's path is then the
    // deep one.
    ASSERT_EQ(::linkat(AT_FDCWD, program.c_str(), bin, "parvona", 0), 0) << std::strerror(errno);
    ::close(bin);

    std::string script = "cd " + base;
    for (int i = 0; i < kLevels; ++i) script += " && cd -P " + level;
    script += " && exec env ./bin/parvona";
    game.setLauncher({"/bin/bash", "-c", script, "bash"});
    game.start();
    game.clickTile(0);
    std::optional<WindowId> box;
    ASSERT_TRUE(waitUntil([&] { return (box = game.messageBox()).has_value(); }, Ms(5000)))
        << "no run-time error box; stderr:\n"
        << game.program().stderrText();
    game.acceptBox(*box);
    const auto status = game.program().waitExit(Ms(5000));
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_EQ(*status, 1);
    EXPECT_NE(game.program().stderrText().find("parvona: run-time error 53: File not found: c:\\parvona\\"),
              std::string::npos)
        << game.program().stderrText();
    EXPECT_NE(game.program().stderrText().find("(the program's own folder could not be found)"), std::string::npos)
        << game.program().stderrText();
}

}  // namespace
}  // namespace parvona::test
