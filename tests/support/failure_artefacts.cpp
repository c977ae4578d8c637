// A failed test's screenshot and the program's stderr.
#include "failure_artefacts.h"

#include <filesystem>
#include <iostream>

#include "png_writer.h"

namespace parvona::test {

std::string saveScreenshot(XClient& x, const std::string& testName) {
    std::string name = testName;
    for (char& c : name)
        if (c == '/' || c == ' ') c = '_';
    const std::string path = std::string(PARVONA_E2E_ARTIFACTS) + "/e2e-" + name + ".png";
    std::filesystem::create_directories(PARVONA_E2E_ARTIFACTS);
    return writePng(path, x.screenshot()) ? path : std::string{};
}

void showFailure(XClient* x, const Process* program, const std::string& testName) {
    const std::string shot = x != nullptr ? saveScreenshot(*x, testName) : std::string{};
    if (!shot.empty()) std::cout << "screenshot: " << shot << "\n";
    if (program != nullptr) std::cout << "program stderr:\n" << program->stderrText();
}

}  // namespace parvona::test
