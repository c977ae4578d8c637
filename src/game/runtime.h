// The runtime operations that the rules need from the window: the only way
// the game reaches a control, a picture file, the random generator or the end
// of the program. Every operation that fails raises a RuntimeError.
#pragma once

#include <memory>
#include <string>

#include "basic.h"

namespace parvona {

// A loaded picture, opaque to the rules: the window knows what it holds. It
// is set on a tile at once and kept by nothing else.
class Picture {
public:
    virtual ~Picture() = default;
};
using PictureRef = std::unique_ptr<Picture>;

enum class Timer {
    mal,     // the turn-back timer: turns a non-matching pair face down
    oras_m,  // the clock: counts the seconds of the game down
};

// The controls whose visibility the game sets: the two panels, which take the
// same place on the window, and their buttons.
enum class Control {
    Picture2,  // the win panel, shown when the last pair is found
    Command2,  // its OK button, which ends the program
    Picture3,  // the lose panel, shown when the clock has run down to 0
    Command3,  // its OK button, which ends the program
};

class Runtime {
public:
    virtual ~Runtime() = default;

    // Tiles are the elements of Image1, indexes 0 to 23.
    virtual void setTilePicture(Int16 index, PictureRef picture) = 0;
    // A disabled tile raises no Click.
    virtual void setTileEnabled(Int16 index, bool enabled) = 0;
    // On: the first Timer event comes one Interval later, then one every Interval.
    virtual void setTimerEnabled(Timer timer, bool enabled) = 0;
    // Caption of Label1, the clock: the seconds left as the game wrote them.
    // Reading returns the text last set.
    virtual void setCaption(const std::string& text) = 0;
    virtual std::string caption() const = 0;
    // A button shows only inside a visible panel.
    virtual void setVisible(Control control, bool visible) = 0;
    // Reads the file anew on every call; a file it cannot load raises.
    virtual PictureRef loadPicture(const std::string& path) = 0;
    // Reseeds from the clock; an unchanged clock reading never brings back an
    // earlier state of the generator.
    virtual void randomize() = 0;
    // A single-precision number at least 0 and below 1.
    virtual float rnd() = 0;
    // Ends the program at once: no later event of the game runs.
    virtual void end() = 0;
};

}  // namespace parvona
