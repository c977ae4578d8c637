// Who hears the opening, and when: at most once in 30 seconds, however
// programs come and go on the accessibility bus, and never again to one who
// heard it, also after the registry has restarted and everyone registered
// anew under the names they had.
#include <gtest/gtest.h>

#include <optional>

#include "atspi_events.h"

namespace parvona::ui {
namespace {

TEST(OpeningLedger, AListenerOfShowingIsOneWhoseEventTakesInTheShownState) {
    struct Event {
        const char* name;
        bool hears;
    };
    for (const Event e : {Event{"Object:StateChanged:Showing", true}, Event{"object:state-changed:showing", true},
                          Event{"object:state-changed:", true}, Event{"Object:StateChanged:", true},
                          Event{"object:", true}, Event{"", true}, Event{"object:state-changed:focused", false},
                          Event{"object:state-changed:showing-more", false}, Event{"window:activate", false},
                          Event{"object:text-changed", false}})
        EXPECT_EQ(OpeningLedger::hearsShowing(QString::fromLatin1(e.name)), e.hears) << e.name;
}

TEST(OpeningLedger, TellsEachListenerOnceAndNobodyTwiceIn30Seconds) {
    using Listening = std::optional<QSet<QString>>;
    OpeningLedger ledger;
    // The window's first activation, nobody listening yet: a screen reader
    // that comes a moment later hears it at once.
    EXPECT_EQ(ledger.decide(QSet<QString>{}, true, 500), 0);
    EXPECT_EQ(ledger.decide(QSet<QString>{":1.5"}, false, 1000), 0);
    EXPECT_EQ(ledger.decide(QSet<QString>{":1.5"}, false, 2000), -1) << "told again to who heard it";
    // Five programs register a listener 1.6 s apart: one telling, 30 s on.
    QSet<QString> listening{":1.5"};
    for (int peer = 0; peer < 5; ++peer) {
        listening.insert(QStringLiteral(":1.%1").arg(10 + peer));
        const qint64 now = 3000 + peer * 1600;
        EXPECT_EQ(ledger.decide(listening, false, now), 31000 - now) << "peer " << peer;
    }
    EXPECT_EQ(ledger.decide(listening, false, 31000), 0);
    EXPECT_EQ(ledger.decide(listening, false, 40000), -1);
    // The registry restarts: its list is empty, then everyone registers
    // again under the name it had.
    EXPECT_EQ(ledger.decide(QSet<QString>{}, false, 70000), -1);
    EXPECT_EQ(ledger.decide(listening, false, 71000), -1) << "the registry's return brought it again";
    // A new screen reader long after: told.
    listening.insert(QStringLiteral(":1.40"));
    EXPECT_EQ(ledger.decide(listening, false, 72000), 0);
    // A registry that does not answer: everyone may be new, but not within 30 s.
    EXPECT_EQ(ledger.decide(Listening{}, false, 73000), 30000 - 1000);
}

}  // namespace
}  // namespace parvona::ui
