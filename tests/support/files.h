// Whole files in and out, for the tests' picture folders, the program's
// stderr, /proc entries and the helpers' output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace parvona::test {

// The whole of a file as it stands; empty when it cannot be read.
std::string readFile(const std::string& path);

// Throws std::runtime_error when the file cannot be written.
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
void writeFile(const std::string& path, std::string_view text);

}  // namespace parvona::test
