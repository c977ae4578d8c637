// The built-in pictures as the program shows them: the prefetch decodes the
// GIFs with the game's own decoder, and each must come out exactly as Qt's
// reader decodes the same resource.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include "builtin_pictures.h"
#include "window_fixture.h"

namespace parvona::ui {
namespace {

// One picture under test: the name ends up in the test's name, while the other two fields reach
// the same picture by separate routes, the program's lookup and Qt's own loading.
struct BuiltinCase {
    const char* name;
    Builtin which;
    const char* resource;
};

void PrintTo(const BuiltinCase& c, std::ostream* os) { *os << c.resource; }

class BuiltinPicture : public ::testing::TestWithParam<BuiltinCase> {};

TEST_P(BuiltinPicture, PrefetchedImageEqualsTheResourceAsQtDecodesIt) {
    ASSERT_EQ(qGuiApp->devicePixelRatio(), 1.0) << "the prefetch serves screens of one pixel per pixel";
    const BuiltinCase& c = GetParam();
    // Asked before the pixels are compared, because equal pixels alone would not show that the
    // prefetch supplied them.
    ASSERT_TRUE(prefetched(c.which)) << c.resource << " was not decoded by the prefetch";
    const QImage expected(QString::fromLatin1(c.resource));
    // A failed load gives a null image of size 0x0, which could otherwise match another empty
    // image and pass.
    ASSERT_FALSE(expected.isNull()) << c.resource;
    const QImage shown = builtinPicture(c.which).toImage();
    ASSERT_EQ(shown.size(), expected.size()) << c.resource;
    // One common format keeps differences of storage out of the comparison; premultiplied, fully
    // transparent pixels are equal whatever colour they carried.
    const auto format = QImage::Format_ARGB32_Premultiplied;
    const QImage a = shown.convertToFormat(format);
    const QImage b = expected.convertToFormat(format);
    const std::vector<QPoint> differing = differingPixels(a, b);
    if (!differing.empty()) {
        const QPoint p = differing.front();
        // Not fatal, so the count below is still reported; the coordinates are streamed before
        // std::hex and stay decimal.
        ADD_FAILURE() << c.resource << ": first differing pixel at " << p.x() << "," << p.y() << ": " << std::hex
                      << a.pixel(p) << " instead of " << b.pixel(p);
    }
    EXPECT_EQ(differing.size(), 0U) << c.resource;
}

// The last argument names each instance, as in
// Every/BuiltinPicture.PrefetchedImageEqualsTheResourceAsQtDecodesIt/TileBack, so names must be
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Every, BuiltinPicture,
                         ::testing::Values(BuiltinCase{"Background", Builtin::Background, ":/background.jpg"},
                                           BuiltinCase{"TileBack", Builtin::TileBack, ":/tileback.gif"},
                                           BuiltinCase{"Win", Builtin::Win, ":/win.gif"},
                                           BuiltinCase{"Lose", Builtin::Lose, ":/lose.gif"},
                                           BuiltinCase{"Ok", Builtin::Ok, ":/ok.gif"}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace parvona::ui
