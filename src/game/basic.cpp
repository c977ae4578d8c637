// Raising the value types' errors, and the runtime's conversions between
// numbers and text.
#include "basic.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace parvona {

const char* errorText(ErrorNumber number) {
    switch (number) {
    case ErrorNumber::InvalidProcedureCall: return "Invalid procedure call";
    case ErrorNumber::Overflow: return "Overflow";
    case ErrorNumber::OutOfMemory: return "Out of memory";
    case ErrorNumber::SubscriptOutOfRange: return "Subscript out of range";
    case ErrorNumber::OutOfStackSpace: return "Out of stack space";
    case ErrorNumber::FileNotFound: return "File not found";
    case ErrorNumber::PathFileAccessError: return "Path/File access error";
    case ErrorNumber::InvalidPicture: return "Invalid picture";
    }
    // Only a number cast from outside the list gets here; its report still
    // carries the number.
    return "Application-defined or object-defined error";
}

void raiseError(ErrorNumber number, std::string file, std::string hostPath) {
    throw RuntimeError(number, errorText(number), std::move(file), std::move(hostPath));
}

void raiseOverflow() { raiseError(ErrorNumber::Overflow); }

void raiseSubscriptOutOfRange() { raiseError(ErrorNumber::SubscriptOutOfRange); }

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
