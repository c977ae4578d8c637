// Raising the value types' errors, and the runtime's conversions between
// numbers and text.
#include "basic.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace parvona {

void raiseOverflow() { throw RuntimeError(ErrorNumber::Overflow, "Overflow"); }

void raiseSubscriptOutOfRange() {
    throw RuntimeError(ErrorNumber::SubscriptOutOfRange, "Subscript out of range");
}

Int16 roundDown(float x) {
    if (!std::isfinite(x)) raiseOverflow();
    const double down = std::floor(static_cast<double>(x));
    if (down < -32768.0 || down > 32767.0) raiseOverflow();
    return Int16(static_cast<int>(down));
}

std::string toText(Int16 v) { return std::to_string(v.value()); }

// The number that the text spells: leading blanks are skipped, reading stops
// at the first character that cannot continue a number, and no number at all
// reads as 0.
double val(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::string digits;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) digits += text[i++];
    bool point = false;
    bool any = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
            any = true;
        } else if (c == '.' && !point) {
            digits += c;
            point = true;
        } else {
            break;
        }
    }
    if (!any) return 0.0;
    return std::strtod(digits.c_str(), nullptr);
}

}  // namespace parvona
