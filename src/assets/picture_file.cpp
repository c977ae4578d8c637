// Placeholder until the picture folder reader lands.
#include "picture_file.h"

#include "basic.h"

namespace parvona::assets {

std::string driveCRootFor(const std::string& binDir) { return binDir + "/../share/parvona/drive_c"; }

std::string hostPath(std::string_view gamePath, const std::string& driveCRoot) {
    std::string rest(gamePath.substr(2));
    for (char& c : rest)
        if (c == '\\') c = '/';
    return driveCRoot + rest;
}

Image loadPictureFile(std::string_view gamePath, const std::string& host) {
    throw RuntimeError(ErrorNumber::FileNotFound, "File not found", std::string(gamePath), host);
}

}  // namespace parvona::assets
