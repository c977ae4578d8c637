// The pictures that the window carries built in: background, tile back, the
// two panels, the OK button and the icon, from the program's Qt resources.
#pragma once

#include <QIcon>
#include <QPixmap>

#include "shipped_pictures.h"

namespace parvona::ui {

using shipped::Builtin;

// The picture at its design size in device-independent pixels; on a screen
// with more than one device pixel per pixel the @2x resource is used. The
// background and the panels are those of pictureLanguage() (translations.h)
// where they are drawn in it, else the English ones.
QPixmap builtinPicture(Builtin which);
QIcon builtinIcon();

// Whether builtinPicture(which) gives what the prefetch below decoded, rather
// than a picture read on the spot: false without a prefetch, for a resource
// it could not decode, on a high-density screen, and once the pictures'
// language is another than at the prefetch.
bool prefetched(Builtin which);

// Decodes the built-in pictures once, in the pictures' language as it is
// then (so made after the session's translator is installed), for the two
// functions above to share:
// the GIFs at once, the JPEG background on a worker thread that its first
// use waits for. To be made once the application object exists and gone
// before it goes, as its end waits for the worker and frees what it decoded.
// Without it the functions decode on the spot; a second one made while the
// first lives adds nothing.
class BuiltinPrefetch final {
public:
    BuiltinPrefetch();
    ~BuiltinPrefetch();
    BuiltinPrefetch(const BuiltinPrefetch&) = delete;
    BuiltinPrefetch& operator=(const BuiltinPrefetch&) = delete;

private:
    bool owner_ = false;
};

}  // namespace parvona::ui
