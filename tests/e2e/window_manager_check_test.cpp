// The check for a window manager that will maximise the window, against what
// a window manager leaves on the root window: the EWMH properties are set by
// hand on a display of the test's own where nothing else runs, and the check
// reads them through the toolkit's X connection as the program does.
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <filesystem>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "window_placement.h"
#include "xsession.h"

namespace parvona::test {
namespace {

// The check window that a manager sets on the root, in the states it is found in.
enum class Check {
    Missing,  // nothing set it
    Live,     // a window that names itself, as a running manager keeps it
    Gone,     // the window of a manager that has died
    Foreign,  // a window that does not name itself
};

struct Claim {
    const char* what;
    Check check;
    std::vector<std::string> supported;  // empty: no _NET_SUPPORTED
    bool maximises;
};

const std::string kVert = "_NET_WM_STATE_MAXIMIZED_VERT";
const std::string kHorz = "_NET_WM_STATE_MAXIMIZED_HORZ";

std::vector<std::string> manyThen(std::vector<std::string> last) {
    std::vector<std::string> names;
    for (int i = 0; i < 1500; ++i) names.push_back("_PARVONA_TEST_ATOM_" + std::to_string(i));
    names.insert(names.end(), last.begin(), last.end());
    return names;
}

void PrintTo(const Claim& claim, std::ostream* out) { *out << claim.what; }

class WindowManagerCheck : public ::testing::TestWithParam<Claim> {
protected:
    void SetUp() override {
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr);
        root_ = DefaultRootWindow(display_);
    }

    void TearDown() override {
        XDeleteProperty(display_, root_, atom("_NET_SUPPORTING_WM_CHECK"));
        XDeleteProperty(display_, root_, atom("_NET_SUPPORTED"));
        for (Window w : made_) XDestroyWindow(display_, w);
        XCloseDisplay(display_);
    }

    Atom atom(const std::string& name) { return XInternAtom(display_, name.c_str(), False); }

    void setWindow(Window on, Window value) {
        XChangeProperty(display_, on, atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&value), 1);
    }

    void claim(const Claim& c) {
        if (c.check != Check::Missing) {
            const Window w = XCreateSimpleWindow(display_, root_, 0, 0, 1, 1, 0, 0, 0);
            setWindow(root_, w);
            if (c.check != Check::Foreign) setWindow(w, w);
            if (c.check == Check::Gone) XDestroyWindow(display_, w);
            else made_.push_back(w);
        }
        if (!c.supported.empty()) {
            std::vector<Atom> atoms;
            for (const std::string& name : c.supported) atoms.push_back(atom(name));
            XChangeProperty(display_, root_, atom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
        }
        XSync(display_, False);
    }

    Display* display_ = nullptr;
    Window root_ = 0;
    std::vector<Window> made_;
};

TEST_P(WindowManagerCheck, MaximisesOnlyWhereALiveManagerListsBothMaximisedStates) {
    claim(GetParam());
    QWidget window;
    const std::optional<bool> maximises = ui::windowManagerMaximises(window);
    ASSERT_TRUE(maximises.has_value()) << "not seen as an X display";
    EXPECT_EQ(*maximises, GetParam().maximises);
}

const Claim kClaims[] = {
    {"NothingRuns", Check::Missing, {}, false},
    {"ListsBoth",
     Check::Live,
     {"_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN", kHorz, "_NET_ACTIVE_WINDOW", kVert},
     true},
    {"ListsOnlyVertical", Check::Live, {"_NET_WM_STATE", kVert}, false},
    {"ListsOnlyHorizontal", Check::Live, {"_NET_WM_STATE", kHorz}, false},
    {"ListsFullScreenOnly", Check::Live, {"_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN"}, false},
    {"ListsBothAfterManyOthers", Check::Live, manyThen({kVert, kHorz}), true},
    {"ListLeftByAManagerThatDied", Check::Gone, {kVert, kHorz}, false},
    {"ListWithoutACheckWindow", Check::Missing, {kVert, kHorz}, false},
    {"CheckWindowDoesNotNameItself", Check::Foreign, {kVert, kHorz}, false},
};

std::string claimName(const ::testing::TestParamInfo<Claim>& param) { return param.param.what; }

INSTANTIATE_TEST_SUITE_P(Root, WindowManagerCheck, ::testing::ValuesIn(kClaims), claimName);

}  // namespace
}  // namespace parvona::test

// The display comes first, so that the application connects to it.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const std::string scratch = std::string(PARVONA_E2E_SCRATCH) + "/window-manager-check";
    std::filesystem::create_directories(scratch);
    parvona::test::XServer server({.scratchDir = scratch, .manager = parvona::test::WindowManager::Absent});
    qputenv("DISPLAY", server.displayName().c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
