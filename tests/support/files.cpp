/*
 * Moves whole files to and from memory in binary mode, the byte-vector writer passing through the
 * text one.
 */
#include "files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace parvona::test {

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    // Copies until end of file without asking the size, which /proc entries report as 0.
    s << f.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    writeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void writeFile(const std::string& path, std::string_view text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace parvona::test
