// A shown window whose error report and end are recorded instead of acted on.
#pragma once

#include <QImage>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "form1_window.h"

namespace parvona::ui {

// The points where two pictures of one size differ.
inline std::vector<QPoint> differingPixels(const QImage& a, const QImage& b) {
    std::vector<QPoint> points;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) points.push_back({x, y});
    return points;
}

class WindowTest : public ::testing::Test {
protected:
    WindowTest() = default;
    // A window that plays a real game: its pictures are read from `driveCRoot`
    // and Load has run when it is shown.
    explicit WindowTest(std::string driveCRoot) : driveCRoot_(std::move(driveCRoot)), load_(true) {}

    void SetUp() override {
        Form1Window::Options options;
        options.driveCRoot = driveCRoot_;
        options.reporter = [this](const Dispatcher::Failure& failure) { reports.push_back(failure.report); };
        options.quit = [this](int status) { quitStatus = status; };
        window = std::make_unique<Form1Window>(std::move(options));
        window->resize(800, 600);
        if (load_) {
            ASSERT_TRUE(window->load());
        }
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // A click where the player would make it: the window finds the control.
    void clickAt(QPoint point) {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
        QCoreApplication::processEvents();
    }

    QImage frame() const { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<Form1Window> window;
    std::vector<std::string> reports;
    std::optional<int> quitStatus;

private:
    std::string driveCRoot_ = "/nonexistent/drive_c";
    bool load_ = false;
};

// Tile index -> number of Click signals it raised.
class ClickRecorder {
public:
    explicit ClickRecorder(Form1Window& window) {
        for (int i = 0; i < Form1Window::kTiles; ++i)
            QObject::connect(window.tile(i), &Tile::Click, &context_,
                             [this](int index) { clicks.push_back(index); });
    }
    std::vector<int> clicks;

private:
    QObject context_;
};

}  // namespace parvona::ui
