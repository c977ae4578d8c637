// The runtime services on Qt: what the rules call to reach the window's
// controls, the picture folder, the random generator and the end.
#pragma once

#include <QPixmap>
#include <string>

#include "rng.h"
#include "runtime.h"

namespace parvona::ui {

class Form1Window;
class Dispatcher;

// A picture loaded from the picture folder, ready to be set on a tile.
class QtPicture final : public Picture {
public:
    explicit QtPicture(QPixmap pixmap) : pixmap_(std::move(pixmap)) {}
    const QPixmap& pixmap() const { return pixmap_; }

private:
    QPixmap pixmap_;
};

class QtRuntime final : public Runtime {
public:
    QtRuntime(Form1Window& window, Dispatcher& dispatcher, std::string driveCRoot);

    void setTilePicture(Int16 index, PictureRef picture) override;
    void setTileEnabled(Int16 index, bool enabled) override;
    void setTimerEnabled(Timer timer, bool enabled) override;
    void setCaption(const std::string& text) override;
    std::string caption() const override { return caption_; }
    void setVisible(Control control, bool visible) override;
    PictureRef loadPicture(const std::string& path) override;
    void randomize() override { rng_.reseed(); }
    float rnd() override { return rng_.next(); }
    void end() override;

private:
    int tileIndex(Int16 index) const;

    Form1Window& window_;
    Dispatcher& dispatcher_;
    std::string driveCRoot_;
    std::string caption_;
    Rng rng_;
};

}  // namespace parvona::ui
