// The installed program started in a session language: the plate over the
// clock shows the background drawn in the language the program's
// translation speaks, the first of the session's languages that the game
// has, and the English background for any other.
#include <QImage>
#include <gtest/gtest.h>

#include <string>

#include "game_session.h"
#include "session_fixture.h"

namespace parvona::test {
namespace {

constexpr Rect kTimePlate{350, 12, 77, 17};

struct LanguageCase {
    const char* name;
    const char* language;  // the value of LANGUAGE
    const char* pictures;  // the folder of the built-in background expected
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.language; }

// The plate as the built-in background of `folder` has it.
Image plateOf(const std::string& folder) {
    const QImage background(
        QString::fromStdString(std::string(PARVONA_BUILTIN_DIR) + "/" + folder + "background.jpg"));
    Image out{kTimePlate.width, kTimePlate.height, {}};
    if (background.isNull()) return out;
    for (int y = 0; y < kTimePlate.height; ++y)
        for (int x = 0; x < kTimePlate.width; ++x) {
            const QRgb c = background.pixel(kTimePlate.x + x, kTimePlate.y + y);
            out.pixels.push_back({std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c))});
        }
    return out;
}

class StartedIn : public GameTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(StartedIn, ClockPlateShowsTheBackgroundOfTheLanguageSpoken) {
    const LanguageCase& c = GetParam();
    const Image expected = plateOf(c.pictures);
    ASSERT_EQ(expected.pixels.size(), std::size_t(kTimePlate.width) * kTimePlate.height) << c.pictures;
    if (std::string(c.pictures).empty()) {
        EXPECT_NE(expected, plateOf("de/")) << "the table's own check: German and English plates differ";
    }
    game().setLanguage(c.language);
    game().start(WindowManager::Absent);
    const Point at = game().onScreen({kTimePlate.x, kTimePlate.y});
    const Image shown = game().x().region({at.x, at.y, kTimePlate.width, kTimePlate.height});
    EXPECT_EQ(shown, expected) << "LANGUAGE=" << c.language;
}

INSTANTIATE_TEST_SUITE_P(Languages, StartedIn,
                         ::testing::Values(LanguageCase{"German", "de", "de/"},
                                           // The first language the game has, as the translation takes it.
                                           LanguageCase{"DutchThenFrench", "nl:fr", "fr/"},
                                           LanguageCase{"Dutch", "nl", ""}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace parvona::test
