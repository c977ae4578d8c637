// Screenshots of a failed test, for a person to look at.
#pragma once

#include <string>

#include "image.h"

namespace parvona::test {

// Writes an 8-bit RGB PNG; returns false when the file cannot be written.
bool writePng(const std::string& path, const Image& image);

}  // namespace parvona::test
