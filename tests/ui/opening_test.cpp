// Who hears the opening: the registry's listeners of a notice being shown.
#include <gtest/gtest.h>

#include "atspi_events.h"

namespace parvona::ui {
namespace {

TEST(Opening, AListenerOfShowingIsOneWhoseEventTakesInTheShownState) {
    struct Event {
        const char* name;
        bool hears;
    };
    for (const Event e : {Event{"Object:StateChanged:Showing", true}, Event{"object:state-changed:showing", true},
                          Event{"object:state-changed:", true}, Event{"Object:StateChanged:", true},
                          Event{"object:", true}, Event{"", true}, Event{"object:state-changed:focused", false},
                          Event{"object:state-changed:showing-more", false}, Event{"window:activate", false},
                          Event{"object:text-changed", false}})
        EXPECT_EQ(Opening::hearsShowing(QString::fromLatin1(e.name)), e.hears) << e.name;
}

}  // namespace
}  // namespace parvona::ui
