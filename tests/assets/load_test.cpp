// Reading a picture file from the folder: what the folder may hold instead of
// a good picture, and where a game path lies on this system.
#include "basic.h"
#include "gif_layout.h"
#include "picture_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>

namespace parvona::assets {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// The path as the game writes it. The tests pass the host path separately, so loadPictureFile has
// to open the second argument and use this one for its errors.
constexpr std::string_view kGamePath = "c:\\parvona\\a.gif";

// An existing file is emptied and rewritten in place, keeping its identity on disk. The stream is
// flushed and closed on return, so a load may follow at once.
void writeFile(const fs::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A picture of w x h in one colour of a two-colour grey palette.
Bytes solid(int w, int h, std::uint8_t index) {
    // Index 0 comes out black and 1 white, which lets a test tell from a single pixel which file
    // was read.
    test::GifLayout s;
    s.screenWidth = w;
    s.screenHeight = h;
    s.globalPalette = test::greyPalette(2);
    s.frames.push_back(test::GifFrame{
        0, 0, w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h, index), {}, false, -1});
    return test::writeGif(s);
}

// Gives each test a new folder of its own, so that a.gif can be a file, a folder, a link or a FIFO
// without one test affecting another.
class PictureFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in the buffer it is given, so it needs a writable
        // string; afterwards tmpl holds the real name. If it fails, the fatal check keeps the test
        // body from running.
        std::string tmpl = (fs::temp_directory_path() / "parvona-assets-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // With an error code these calls do not throw, which matters for tests that leave no a.gif
        // behind.
        std::error_code ec;
        fs::permissions(dir_ / "a.gif", fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(PictureFolder, GoodFileLoadsWithItsPixels) {
    auto gif = test::GifLayout{};
    gif.screenWidth = 90;
    gif.screenHeight = 90;
    gif.globalPalette = test::greyPalette(16);
    gif.frames.push_back(test::GifFrame{0, 0, 90, 90, test::pattern(90, 90, 16), {}, true, -1});
    writeFile(path("a.gif"), test::writeGif(gif));

    const Image img = loadPictureFile(kGamePath, path("a.gif"));

    ASSERT_EQ(img.width, 90);
    ASSERT_EQ(img.height, 90);
    for (std::size_t i = 0; i < img.argb.size(); ++i)
        ASSERT_EQ(img.argb[i], 0xFF000000U | gif.globalPalette[gif.frames[0].indices[i]]) << i;
}

struct FolderCase {
    std::string name;
    // Puts something at dir/a.gif (or elsewhere) and returns the host path to load.
    std::function<std::string(const fs::path& dir)> setUp;
    ErrorNumber number;
    const char* text;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

std::string at(const fs::path& dir, const std::string& name) { return (dir / name).string(); }

std::string withFile(const fs::path& dir, const Bytes& b) {
    writeFile(dir / "a.gif", b);
    return at(dir, "a.gif");
}

// At least one byte is always lost, so a very large keep yields a file without its trailer. Of the
// smaller ones, 9 ends within the 13-byte header, 15 within the palette at bytes 13 to 18, and 40
// in the picture data, which begin after the 10-byte frame descriptor and the code size.
Bytes truncated(std::size_t keep) {
    Bytes b = solid(90, 90, 1);
    b.resize(std::min(keep, b.size() - 1));
    return b;
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
const std::vector<FolderCase>& folderCases() {
    static const std::vector<FolderCase> cases = {
        {"Missing", [](const fs::path& d) { return at(d, "a.gif"); }, ErrorNumber::FileNotFound, "File not found"},
        {"MissingFolder", [](const fs::path& d) { return at(d, "parvona/a.gif"); }, ErrorNumber::FileNotFound,
         "File not found"},
        {"FileInPlaceOfTheFolder",
         [](const fs::path& d) {
             // A plain file stands where the path needs a folder. The system reports this
             // differently from a missing name, but the game is to see the same error.
             writeFile(d / "parvona", solid(2, 2, 0));
             return at(d, "parvona/a.gif");
         },
         ErrorNumber::FileNotFound, "File not found"},
        {"Empty", [](const fs::path& d) { return withFile(d, {}); }, ErrorNumber::InvalidPicture,
         "Invalid picture"},
        {"CutInTheHeader", [](const fs::path& d) { return withFile(d, truncated(9)); }, ErrorNumber::InvalidPicture,
         "Invalid picture"},
        {"CutInThePalette", [](const fs::path& d) { return withFile(d, truncated(15)); },
         ErrorNumber::InvalidPicture, "Invalid picture"},
        {"CutInThePictureData", [](const fs::path& d) { return withFile(d, truncated(40)); },
         ErrorNumber::InvalidPicture, "Invalid picture"},
        {"WithoutTrailer", [](const fs::path& d) { return withFile(d, truncated(100000)); },
         ErrorNumber::InvalidPicture, "Invalid picture"},
        {"Text",
         [](const fs::path& d) {
             // Begins with the letters GIF, so checking those three alone would not be enough to
             // refuse it.
             const std::string s = "GIF pictures go here.\n";
             return withFile(d, Bytes(s.begin(), s.end()));
         },
         ErrorNumber::InvalidPicture, "Invalid picture"},
        {"PngUnderTheGifName",
         [](const fs::path& d) {
             Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D, 'I', 'H', 'D', 'R'};
             b.resize(200, 0);
             return withFile(d, b);
         },
         ErrorNumber::InvalidPicture, "Invalid picture"},
        {"Frame5000x5000InASmallFile",
         [](const fs::path& d) {
             Bytes b = solid(90, 90, 1);
             // The frame descriptor starts at 13 + 2 * 3 = 19, with the width at offsets 5 and 6
             // and the height at 7 and 8, low byte first.
             b[19 + 5] = 0x88;  // 5000 = 0x1388
             b[19 + 6] = 0x13;
             b[19 + 7] = 0x88;
             b[19 + 8] = 0x13;
             return withFile(d, b);
         },
         ErrorNumber::OutOfMemory, kTooLargeToDecodeText},
        {"LargerThanAnyPicture",
         [](const fs::path& d) {
             writeFile(d / "a.gif", solid(90, 90, 1));
             // The file starts with a good picture and grows by zero bytes to one byte over the
             // limit, so the refusal can only be about its size. The text differs from that of a
             // picture too large to decode.
             fs::resize_file(d / "a.gif", kMaxFileBytes + 1);  // sparse: costs no disk
             return at(d, "a.gif");
         },
         ErrorNumber::OutOfMemory, kTooLargeFileText},
        {"Directory",
         [](const fs::path& d) {
             // On Linux a folder can be opened for reading, so a successful open does not yet mean
             // that there is a file.
             fs::create_directory(d / "a.gif");
             return at(d, "a.gif");
         },
         ErrorNumber::PathFileAccessError, "Path/File access error"},
        {"DanglingSymlink",
         [](const fs::path& d) {
             fs::create_symlink(d / "nowhere.gif", d / "a.gif");
             return at(d, "a.gif");
         },
         ErrorNumber::FileNotFound, "File not found"},
        {"SymlinkLoop",
         [](const fs::path& d) {
             // The links name each other, so resolving either never arrives at a file and the
             // system gives up with an error. The first is made before its target exists, which
             // symbolic links allow.
             fs::create_symlink(d / "b.gif", d / "a.gif");
             fs::create_symlink(d / "a.gif", d / "b.gif");
             return at(d, "a.gif");
         },
         ErrorNumber::FileNotFound, "File not found"},
        {"SymlinkToDevZero",
         [](const fs::path& d) {
             // This device delivers zeros without end: a loader that read until the end of the
             // file would never return. It has to be refused for not being a regular file.
             fs::create_symlink("/dev/zero", d / "a.gif");
             return at(d, "a.gif");
         },
         ErrorNumber::PathFileAccessError, "Path/File access error"},
    };
    return cases;
}

// PictureFolder already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class FolderHolds : public PictureFolder, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(FolderHolds, LoadRaisesTheErrorNamingBothPaths) {
    const std::string host = GetParam().setUp(dir_);
    try {
        loadPictureFile(kGamePath, host);
        FAIL() << "loaded";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), GetParam().number);
        EXPECT_STREQ(e.what(), GetParam().text);
        // The two paths differ on purpose, so a mix-up of the game's path and the host's is
        // noticed.
        EXPECT_EQ(e.file(), kGamePath);
        EXPECT_EQ(e.hostPath(), host);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, FolderHolds, ::testing::ValuesIn(folderCases()),
                         [](const auto& p) { return p.param.name; });

TEST_F(PictureFolder, FifoIsRefusedAtOnceWithoutWaitingForAWriter) {
    ASSERT_EQ(::mkfifo(path("a.gif").c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer appears. The load runs in a thread
    // of its own so that the test can put a limit on the wait.
    auto load = std::async(std::launch::async, [&] {
        try {
            loadPictureFile(kGamePath, path("a.gif"));
            // Stands for a load that succeeded; it differs from the error expected below, so the
            // test fails in that case.
            return ErrorNumber::InvalidProcedureCall;
        } catch (const RuntimeError& e) {
            return e.number();
        }
    });
    if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Let a reader stuck in open or read go, so that the test ends.
        const int fd = ::open(path("a.gif").c_str(), O_WRONLY | O_NONBLOCK);
        // The open succeeds only if a reader is there. It releases one waiting in open, and
        // closing it again gives one waiting in read its end of file. Without this, load.get()
        // below would wait for ever.
        if (fd >= 0) ::close(fd);
        ADD_FAILURE() << "the load waited on the FIFO";
    }
    EXPECT_EQ(load.get(), ErrorNumber::PathFileAccessError);
}

// What `body` returns, run by a user to whom file permissions apply: this
// process, or, for root, who reads every file, a child process that has
// become the user nobody.
std::string runUnprivileged(const std::function<std::string()>& body) {
    if (::geteuid() != 0) return body();
    const passwd* const user = ::getpwnam("nobody");
    const group* const grp = ::getgrnam("nogroup");
    // The message is returned as the outcome, so the caller's comparison fails and shows the
    // reason.
    if (user == nullptr || grp == nullptr) return "no user nobody or no group nogroup";
    // getpwnam and getgrnam return pointers to storage of the library, so the numbers are copied
    // out before the fork.
    const uid_t uid = user->pw_uid;
    const gid_t gid = grp->gr_gid;
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        ::close(fds[0]);
        // The order matters: the user is changed last, because a process that is no longer root
        // may not change its groups. The body runs only if all three steps succeed; otherwise it
        // would read with root's rights and prove nothing.
        const std::string said = ::setgroups(0, nullptr) == 0 && ::setresgid(gid, gid, gid) == 0 &&
                                         ::setresuid(uid, uid, uid) == 0
                                     ? body()
                                     : std::string("cannot become nobody");
        // The child reports through the pipe and leaves by _exit, so it runs neither the fixture's
        // TearDown nor exit handlers. The folder stays for the parent to remove.
        const ssize_t ignored = ::write(fds[1], said.data(), said.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string said;
    char buf[256];
    // read returns 0 once no write end is open. The parent has closed its own copy above; with
    // that still open the loop would never end.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    // Waiting comes after reading, since a child with more output than the pipe holds would
    // otherwise block while the parent waits for it. The added text makes the caller's comparison
    // fail.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        said += " (the child did not end cleanly)";
    return said;
}

// "loaded", or the error's number and the file it names.
std::string loadOutcome(const std::string& host) {
    // The result is a string because it may have to cross the pipe from the child process, which
    // an exception cannot do.
    try {
        loadPictureFile(kGamePath, host);
        return "loaded";
    } catch (const RuntimeError& e) {
        return "error " + std::to_string(static_cast<int>(e.number())) + " at " + e.hostPath();
    }
}

TEST_F(PictureFolder, UnreadableFileIsAnAccessError) {
    writeFile(path("a.gif"), solid(4, 4, 1));
    fs::permissions(path("a.gif"), fs::perms::none);
    // A readable file beside it shows that the folder is within the user's reach,
    // so that the refusal is the file's own.
    writeFile(path("b.gif"), solid(4, 4, 1));
    // mkdtemp creates the folder for its owner alone. Execute permission lets another user reach a
    // file in it by name, without being able to list the folder.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const std::string outcome =
        runUnprivileged([&] { return loadOutcome(path("b.gif")) + "; " + loadOutcome(path("a.gif")); });
    EXPECT_EQ(outcome, "loaded; error " + std::to_string(static_cast<int>(ErrorNumber::PathFileAccessError)) +
                           " at " + path("a.gif"));
}

TEST_F(PictureFolder, GoodFileReplacedByABadOneFailsOnlyAtTheNextLoad) {
    writeFile(path("a.gif"), solid(90, 90, 1));
    EXPECT_EQ(loadPictureFile(kGamePath, path("a.gif")).width, 90);

    // The same path has just loaded well, so an image kept from the first load would hide the
    // damage.
    writeFile(path("a.gif"), truncated(50));
    EXPECT_THROW(loadPictureFile(kGamePath, path("a.gif")), RuntimeError);
}

TEST_F(PictureFolder, FileReplacedOnDiskShowsItsNewContentAtTheNextLoad) {
    writeFile(path("a.gif"), solid(90, 90, 0));
    const Image first = loadPictureFile(kGamePath, path("a.gif"));

    // Once rewritten in place, once swapped in by rename.
    writeFile(path("a.gif"), solid(90, 90, 1));
    // The new file has the same dimensions as the old one, so only the pixels show that it was
    // read again.
    const Image second = loadPictureFile(kGamePath, path("a.gif"));
    writeFile(path("new.gif"), solid(40, 30, 0));
    fs::rename(path("new.gif"), path("a.gif"));
    const Image third = loadPictureFile(kGamePath, path("a.gif"));

    EXPECT_EQ(first.argb.front(), 0xFF000000U);
    EXPECT_EQ(second.argb.front(), 0xFFFFFFFFU);
    EXPECT_EQ(third.width, 40);
    EXPECT_EQ(third.height, 30);
    EXPECT_EQ(third.argb.front(), 0xFF000000U);
}

// ---- Where a game path lies ----

constexpr const char* kRoot = "/opt/parvona/share/parvona/drive_c";

// A folder named in Latin-1 ("\xe9" is e acute) is not valid UTF-8, and
// must reach the file system byte for byte.
TEST(HostPath, DriveCIsReachedFromTheProgramFolderKeepingItsBytes) {
    // The escape ends at the slash, which is not a hexadecimal digit; a letter from a to f in its
    // place would be taken into it.
    const std::string folder = "/opt/caf\xe9/bin";
    const std::string root = driveCRootFor(folder);
    const std::string above = "/opt/caf\xe9/";
    EXPECT_EQ(root.substr(0, above.size()), above) << root;
    EXPECT_TRUE(root.ends_with("/drive_c")) << root;
    // The result must be a plain path, with the step up from bin resolved and not left in as a dot
    // component.
    EXPECT_EQ(root.find("/./"), std::string::npos) << root;
    EXPECT_EQ(root.find("/../"), std::string::npos) << root;
    // The drive prefix is replaced by the root and the backslashes become slashes; the root's own
    // bytes are left as they are.
    EXPECT_EQ(hostPath("c:\\parvona\\a.gif", root), root + "/parvona/a.gif");
}

TEST(HostPath, AnUnknownProgramFolderIsReportedAtTheFirstPicture) {
    try {
        // An empty root stands for a program folder that could not be found. It has to raise an
        // error here and not yield "/parvona/a.gif", which would lie at the root of the file
        // system.
        hostPath("c:\\parvona\\a.gif", "");
        FAIL() << "mapped without a picture folder";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::FileNotFound);
        EXPECT_EQ(e.file(), "c:\\parvona\\a.gif");
        EXPECT_EQ(e.hostPath(), kNoProgramFolder);
    }
}

TEST(HostPath, TheProgramFolderIsTheOneHoldingTheRunningProgram) {
    const std::optional<std::string> folder = programFolder();
    ASSERT_TRUE(folder.has_value());
    // Relies on the test program being called parvona_asset_tests; renaming it means changing this
    // line. The folder is expected without a trailing slash.
    EXPECT_TRUE(std::filesystem::is_regular_file(*folder + "/parvona_asset_tests")) << *folder;
}

struct PathCase {
    std::string gamePath;
    std::string host;  // empty: refused
};

// The cases have no names, so the path identifies them in a failure; the quotes make the empty
// path visible.
void PrintTo(const PathCase& c, std::ostream* os) { *os << '"' << c.gamePath << '"'; }

class GamePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(GamePath, MapsIntoTheDriveFolderOrIsRefused) {
    const PathCase& c = GetParam();
    if (!c.host.empty()) {
        EXPECT_EQ(hostPath(c.gamePath, kRoot), c.host);
        return;
    }
    try {
        hostPath(c.gamePath, kRoot);
        FAIL() << "mapped";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::FileNotFound);
        // A refused path is reported exactly as the game wrote it, including one with a zero
        // character inside.
        EXPECT_EQ(e.file(), c.gamePath);
    }
}

// A std::string, so that the cases below can append to it with +, which two character pointers do
// not allow.
const std::string root = kRoot;

// Only the drive letter may vary in case. Other drives, relative paths, forward slashes, ".." and
// a bare drive are refused. The path with a zero character is given its length, 17, because a
// conversion from the literal alone would stop at the zero after 12 characters.
INSTANTIATE_TEST_SUITE_P(Paths, GamePath,
                         ::testing::Values(PathCase{"c:\\parvona\\a.gif", root + "/parvona/a.gif"},
                                           PathCase{"c:\\parvona\\back_m.gif", root + "/parvona/back_m.gif"},
                                           PathCase{"C:\\parvona\\10.gif", root + "/parvona/10.gif"},
                                           // Names are kept exactly as written, case and all.
                                           PathCase{"c:\\Parvona\\A.GIF", root + "/Parvona/A.GIF"},
                                           PathCase{"c:\\parvona\\a b.gif", root + "/parvona/a b.gif"},
                                           PathCase{"d:\\parvona\\a.gif", ""}, PathCase{"parvona\\a.gif", ""},
                                           PathCase{"\\parvona\\a.gif", ""}, PathCase{"c:parvona\\a.gif", ""},
                                           PathCase{"c:/parvona/a.gif", ""}, PathCase{"c:\\parvona/a.gif", ""},
                                           PathCase{"c:\\..\\etc\\passwd", ""},
                                           PathCase{"c:\\parvona\\..\\..\\x.gif", ""},
                                           PathCase{std::string("c:\\parvona\\a\0.gif", 17), ""},
                                           PathCase{"c:\\", ""}, PathCase{"", ""}));

}  // namespace
}  // namespace parvona::assets
