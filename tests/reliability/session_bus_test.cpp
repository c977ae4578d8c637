// The session bus: one that exists is used, found either way it can be;
// nothing else is taken for it; the accessibility bus joined unless switched
// off; where an address says a bus listens; and which calls on the
// accessibility bus are refused before the toolkit sees them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "bus_guard.h"
#include "files.h"
#include "reliability.h"
#include "session_bus.h"
#include "silent_servers.h"
#include "start_up.h"

namespace parvona::test {
namespace {

namespace fs = std::filesystem;

// ---- A session bus that exists is used ----

struct Bus {
    const char* name;
    bool inTheEnvironment;  // else only the socket $XDG_RUNTIME_DIR/bus tells of it
};

void PrintTo(const Bus& b, std::ostream* os) { *os << b.name; }

class ExistingSessionBus : public ReliabilityTest, public ::testing::WithParamInterface<Bus> {};

TEST_P(ExistingSessionBus, TheGameJoinsTheSessionBusThatExists) {
    if (!fs::exists("/usr/bin/dbus-daemon") || !fs::exists("/usr/bin/dbus-send"))
        GTEST_SKIP() << "no dbus-daemon (scripts/deps.sh test)";
    // A short folder of its own: a socket's path has room for 107 bytes.
    std::string dir = "/tmp/parvona-bus-XXXXXX";
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    const std::string socket = dir + (GetParam().inTheEnvironment ? "/elsewhere" : "/bus");
    {
        const std::string scratch = game().scratchDir();
        const SessionBus bus(scratch, scratch + "/home", scratch + "/run", "unix:path=" + socket);
        if (GetParam().inTheEnvironment) {
            game().setEnvironment("DBUS_SESSION_BUS_ADDRESS", bus.address());
        } else {
            game().setEnvironment("DBUS_SESSION_BUS_ADDRESS", "");
            game().setEnvironment("XDG_RUNTIME_DIR", dir);
        }
        game().start();

        EXPECT_TRUE(waitUntil([&] { return bus.connected(game().program().pid()); }, Ms(10000), Ms(200)))
            << "the game is not on the session bus, so a screen reader cannot find it";
        game().program().stop();
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

INSTANTIATE_TEST_SUITE_P(Buses, ExistingSessionBus,
                         ::testing::Values(Bus{"AddressInTheEnvironment", true},
                                           Bus{"SocketInTheRuntimeDirectory", false}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- The accessibility bus ----

struct Joining {
    const char* name;
    const char* alwaysOn;  // QT_LINUX_ACCESSIBILITY_ALWAYS_ON as the user set it; empty: unset
    bool joins;            // with no screen reader running
};

void PrintTo(const Joining& j, std::ostream* os) { *os << j.name; }

class AccessibilityBus : public ReliabilityTest, public ::testing::WithParamInterface<Joining> {};

// The game joins the accessibility bus whenever there is one, unless the
// user switched that off, when it joins only for a screen reader running at
// its start (none runs here).
TEST_P(AccessibilityBus, IsJoinedUnlessSwitchedOff) {
    if (!fs::exists("/usr/bin/dbus-daemon") || !fs::exists("/usr/libexec/at-spi-bus-launcher"))
        GTEST_SKIP() << "no dbus-daemon or at-spi2-core (scripts/deps.sh test)";
    const std::string scratch = game().scratchDir();
    const SessionBus bus(scratch, scratch + "/home", scratch + "/run");
    // The launcher is started on demand, and tells where the bus is.
    const std::string reply = bus.call({"--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"});
    const auto quote = reply.find('"');
    ASSERT_NE(quote, std::string::npos) << "no accessibility bus: " << reply;
    const std::string a11y = reply.substr(quote + 1, reply.find('"', quote + 1) - quote - 1);
    game().setEnvironment("DBUS_SESSION_BUS_ADDRESS", bus.address());
    game().setEnvironment("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", GetParam().alwaysOn);
    game().start();

    const pid_t pid = game().program().pid();
    // Where it joins, it does so while the window is built; two seconds
    // more tell a game that stays off.
    const bool joined =
        waitUntil([&] { return bus.connected(pid, a11y); }, Ms(GetParam().joins ? 10000 : 2000), Ms(200));
    EXPECT_EQ(joined, GetParam().joins);
    game().program().stop();
}

INSTANTIATE_TEST_SUITE_P(Switches, AccessibilityBus,
                         ::testing::Values(Joining{"AlwaysOnUnset", "", true}, Joining{"AlwaysOn1", "1", true},
                                           Joining{"AlwaysOn0", "0", false}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- Nothing else is taken for this user's session bus ----

// What lies at $XDG_RUNTIME_DIR/bus. Anything but a socket of this user makes
// D-Bus autolaunch a bus of its own (writing ~/.dbus, leaving a daemon
// running), so the game must find no bus there and keep D-Bus from it.
struct RuntimeBus {
    const char* name;
    void (*make)(const std::string& path);
    bool taken;              // as this user's session bus
    bool needsRoot = false;  // to make the case
};

void PrintTo(const RuntimeBus& b, std::ostream* os) { *os << b.name; }

void makeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);  // the socket file stays
    if (!bound) throw std::runtime_error("cannot bind " + path);
}

// The uid of nobody on Debian: any user but this one will do.
constexpr uid_t kAnotherUser = 65534;

class RuntimeDirectoryBus : public ::testing::TestWithParam<RuntimeBus> {
protected:
    void SetUp() override {
        // A socket's path has room for 107 bytes.
        dir_ = "/tmp/parvona-bus-XXXXXX";
        ASSERT_NE(::mkdtemp(dir_.data()), nullptr);
        for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"})
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
    }
    void TearDown() override {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::unsetenv("XDG_RUNTIME_DIR");
        for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::string dir_;
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_P(RuntimeDirectoryBus, IsTakenOnlyWhenItIsASocketOfThisUser) {
    if (GetParam().needsRoot && ::geteuid() != 0) GTEST_SKIP() << "only root can give the socket another owner";
    GetParam().make(dir_ + "/bus");
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);

    ui::StartUp::keepFromAutolaunchingASessionBus();

    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (GetParam().taken) {
        EXPECT_EQ(address, nullptr) << "the bus was not taken: " << address;
    } else {
        EXPECT_STREQ(address, "disabled:") << "taken for this user's session bus";
    }
}

INSTANTIATE_TEST_SUITE_P(
    RuntimeBuses, RuntimeDirectoryBus,
    ::testing::Values(RuntimeBus{"SocketOfThisUser", makeSocket, true},
                      RuntimeBus{"SocketOfAnotherUser",
                                 [](const std::string& path) {
                                     makeSocket(path);
                                     if (::chown(path.c_str(), kAnotherUser, kAnotherUser) != 0)
                                         throw std::runtime_error("cannot give " + path + " another owner");
                                 },
                                 false, true},
                      RuntimeBus{"RegularFile", [](const std::string& path) { writeFile(path, ""); }, false},
                      RuntimeBus{"Folder", [](const std::string& path) { fs::create_directory(path); }, false}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- The screen reader's switch ----

struct AlwaysOn {
    const char* name;
    const char* given;    // null: unset
    const char* becomes;  // null: unset, so that the toolkit joins only for a screen reader
};

void PrintTo(const AlwaysOn& a, std::ostream* os) { *os << a.name; }

class AccessibilitySwitch : public ::testing::TestWithParam<AlwaysOn> {
protected:
    static constexpr const char* kName = "QT_LINUX_ACCESSIBILITY_ALWAYS_ON";
    void SetUp() override {
        if (const char* value = std::getenv(kName)) saved_ = value;
    }
    void TearDown() override {
        if (saved_) ::setenv(kName, saved_->c_str(), 1);
        else ::unsetenv(kName);
    }
    std::optional<std::string> saved_;
};

// The toolkit takes the variable as on whatever its value.
TEST_P(AccessibilitySwitch, OffMeansOffAndUnsetMeansJoinAlways) {
    if (GetParam().given != nullptr) ::setenv(kName, GetParam().given, 1);
    else ::unsetenv(kName);

    ui::StartUp::joinTheAccessibilityBusAlways();

    const char* value = std::getenv(kName);
    if (GetParam().becomes == nullptr) {
        EXPECT_EQ(value, nullptr) << value;
    } else {
        EXPECT_STREQ(value, GetParam().becomes);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, AccessibilitySwitch,
                         ::testing::Values(AlwaysOn{"Unset", nullptr, "1"}, AlwaysOn{"Zero", "0", nullptr},
                                           AlwaysOn{"Empty", "", nullptr}, AlwaysOn{"One", "1", "1"},
                                           AlwaysOn{"OtherValueLeftAsItIs", "yes", "yes"}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- Where a bus listens ----

struct Address {
    const char* name;
    const char* address;
    std::vector<std::string> sockets;  // asked in this order
};

void PrintTo(const Address& a, std::ostream* os) { *os << a.name; }

class BusAddress : public ::testing::TestWithParam<Address> {};

TEST_P(BusAddress, GivesTheSocketsTheDBusLibraryWouldTry) {
    EXPECT_EQ(ui::dbusSockets(GetParam().address), GetParam().sockets);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, BusAddress,
    ::testing::Values(Address{"Path", "unix:path=/run/user/1000/bus", {"/run/user/1000/bus"}},
                      Address{"PathWithGuid", "unix:path=/tmp/b,guid=0123abcd", {"/tmp/b"}},
                      Address{"Abstract", "unix:abstract=/tmp/dbus-X,guid=1", {"@/tmp/dbus-X"}},
                      Address{"Escaped", "unix:path=/tmp/a%2cb%20c", {"/tmp/a,b c"}},
                      Address{"SeveralInOrder", "unix:path=/a;unix:abstract=b", {"/a", "@b"}},
                      // What follows another transport is the library's to try.
                      Address{"UpToAnotherTransport", "unix:path=/a;tcp:host=x,port=1;unix:path=/b", {"/a"}},
                      Address{"OtherTransportFirst", "tcp:host=localhost,port=4000", {}},
                      Address{"Disabled", "disabled:", {}},
                      Address{"RuntimeResolvedByTheLibrary", "unix:runtime=yes", {}},
                      Address{"BadEscape", "unix:path=/tmp/a%zz", {}}, Address{"Empty", "", {}}),
    [](const auto& p) { return std::string(p.param.name); });

// An address that ends inside an escape, given in a buffer of exactly its
// length (the sanitizers then see any byte read past its end): the entry
// is left to the D-Bus library, and nothing past the end is read.
TEST(BusAddressEnd, AnEscapeCutShortAtTheEndIsReadNoFurther) {
    for (const std::string address : {"unix:path=/tmp/a%4", "unix:path=/tmp/a%", "unix:path=/tmp/a%41"}) {
        const auto exact = std::make_unique<char[]>(address.size());
        address.copy(exact.get(), address.size());
        const auto sockets = ui::dbusSockets(std::string_view(exact.get(), address.size()));
        if (address.back() == '1') {
            EXPECT_EQ(sockets, (std::vector<std::string>{"/tmp/aA"})) << address;
        } else {
            EXPECT_TRUE(sockets.empty()) << address;
        }
    }
}

// ---- Calls refused on the accessibility bus ----

struct Call {
    const char* name;
    const char* interface;
    const char* member;
    const char* signature;
    const char* expected;  // as the object's introspection gives the method; null: not listed
    const char* error;     // the D-Bus error answered; null: handed to the toolkit
};

void PrintTo(const Call& c, std::ostream* os) { *os << c.name; }

class GuardedCall : public ::testing::TestWithParam<Call> {};

TEST_P(GuardedCall, IsHandedOnOnlyWithTheArgumentsItsMethodTakes) {
    const Call& c = GetParam();
    const QString expected = QString::fromLatin1(c.expected != nullptr ? c.expected : "");
    const auto refused = ui::refusal(QString::fromLatin1(c.interface), QString::fromLatin1(c.member),
                                     QString::fromLatin1(c.signature), c.expected != nullptr ? &expected : nullptr);
    if (c.error == nullptr) {
        EXPECT_FALSE(refused.has_value()) << refused->name.toStdString();
    } else {
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->name.toStdString(), std::string("org.freedesktop.DBus.Error.") + c.error);
    }
}

constexpr const char* kProps = "org.freedesktop.DBus.Properties";
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";

INSTANTIATE_TEST_SUITE_P(
    Calls, GuardedCall,
    ::testing::Values(Call{"GetAsItIsMeant", kProps, "Get", "ss", nullptr, nullptr},
                      Call{"GetWithOneArgument", kProps, "Get", "s", nullptr, "InvalidArgs"},
                      Call{"GetWithNone", kProps, "Get", "", nullptr, "InvalidArgs"},
                      Call{"GetAll", kProps, "GetAll", "s", nullptr, "NotSupported"},
                      Call{"SetAsItIsMeant", kProps, "Set", "ssv", nullptr, nullptr},
                      Call{"SetWithoutTheValue", kProps, "Set", "ss", nullptr, "InvalidArgs"},
                      Call{"OtherMethodOfProperties", kProps, "Frob", "ss", nullptr, "UnknownMethod"},
                      Call{"Introspect", "org.freedesktop.DBus.Introspectable", "Introspect", "", nullptr, nullptr},
                      Call{"IntrospectWithAnArgument", "org.freedesktop.DBus.Introspectable", "Introspect", "s",
                           nullptr, "InvalidArgs"},
                      Call{"ListedMethodAsListed", kAccessible, "GetChildAtIndex", "i", "i", nullptr},
                      Call{"ListedMethodWithoutItsArgument", kAccessible, "GetChildAtIndex", "", "i",
                           "InvalidArgs"},
                      Call{"ListedMethodWithAnotherType", kAccessible, "GetChildAtIndex", "s", "i", "InvalidArgs"},
                      Call{"ListedMethodWithOneMore", kAccessible, "GetRole", "s", "", "InvalidArgs"},
                      Call{"UnlistedMethod", kAccessible, "GetNothing", "", nullptr, "UnknownMethod"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace parvona::test
