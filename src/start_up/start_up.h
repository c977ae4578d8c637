// What the process needs in place before the toolkit starts: standard
// streams that lead somewhere, reports that cannot kill it, no session bus
// conjured up where there is none, a screen reader heard whenever it
// starts, and one plain line instead of an abort
// when no display can be opened.
#pragma once

#include <QtGlobal>
#include <string>

namespace parvona::ui {

class StartUp final {
public:
    // Also the status where a limit of the user's leaves too little room
    // to play (process_limits.h).
    static constexpr int kNoDisplayStatus = 1;

    // Run first thing in main, before the application object exists. From
    // here until displayOpened() the toolkit's messages are held back, and a
    // fatal one (no platform could be opened) ends the program with one line
    // and kNoDisplayStatus.
    StartUp();
    ~StartUp();
    StartUp(const StartUp&) = delete;
    StartUp& operator=(const StartUp&) = delete;

    // The application object is built. Without a screen to show the window
    // on, the program ends as when no display can be opened; otherwise the
    // held-back messages are written as they came, and later ones as they
    // come, each without waiting on stderr (writeToolkitLine).
    void displayOpened();

    // The line written when no display can be opened, in the session's
    // language.
    static std::string noDisplayLine();

    // Each step on its own, for the tests.
    // Opens /dev/null onto any of descriptors 0, 1 and 2 that is closed, so
    // that no later socket or file takes their place. False when /dev/null
    // cannot be opened.
    static bool fillStandardDescriptors();
    // With no session bus to use, keeps D-Bus from launching one.
    static void keepFromAutolaunchingASessionBus();
    // Makes the toolkit join the accessibility bus whenever one is there,
    // not only when a screen reader was running before the game started;
    // unless QT_LINUX_ACCESSIBILITY_ALWAYS_ON is set to 0 or empty, which
    // then means as without it.
    static void joinTheAccessibilityBusAlways();
    // Where the process limit leaves no thread to start, tells the toolkit
    // to draw on the calling thread (Qt 6.8 and later hear it).
    static void drawOnOneThreadWhereNoneCanStart();

private:
    bool holding_ = false;
};

}  // namespace parvona::ui
