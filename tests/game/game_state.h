// Helpers shared by the tests of the rules: a readable dump of the module
// variables, so that "nothing changed" is one comparison with a clear diff.
#pragma once

#include <sstream>
#include <string>

#include "form1.h"

namespace parvona::test {

inline std::string text(const Variant& v) {
    return v.isEmpty() ? std::string("empty") : std::to_string(v.toInt16().value());
}

inline std::string describe(const game::State& s) {
    std::ostringstream o;
    o << "face=" << s.face.value() << " pos=" << s.pos.value() << " scan=" << s.scan.value()
      << " shown=" << s.shown.value() << " tile=" << s.tile.value() << " card=" << s.card.value()
      << " tile2=" << s.tile2.value() << " tile1=" << s.tile1.value() << " face2=" << s.face2.value()
      << " face1=" << s.face1.value() << "\ndeck=";
    for (int i = 0; i <= 34; ++i) o << text(s.deck(i)) << (i < 34 ? "," : "");
    o << "\ndraws=";
    for (int i = 0; i <= 34; ++i) o << s.draws(i).value() << (i < 34 ? "," : "");
    o << "\nticks=" << text(s.ticks) << " clicks=" << text(s.clicks) << " secs=" << s.secs.value()
      << " dealing=" << s.dealing.value() << " remaining=" << text(s.remaining) << " phase=" << s.phase.value();
    return o.str();
}

}  // namespace parvona::test
