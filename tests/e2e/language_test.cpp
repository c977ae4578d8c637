// The installed program started in a session language: the plate over the
// clock shows the background drawn in the language the program's
// translation speaks, the first of the session's languages that the game
// has, and the English background for any other. In the session a player of
// each language has (LANG=<language>_<COUNTRY>.UTF-8 and no LANGUAGE), the
// game speaks that language to a screen reader and draws its credit labels
// exactly as it draws the same translation in any other session.
#include <QImage>
#include <gtest/gtest.h>

#include <clocale>
#include <locale.h>
#include <string>

#include "files.h"
#include "game_session.h"
#include "process.h"
#include "session_bus.h"
#include "session_fixture.h"

namespace parvona::test {
namespace {

constexpr Rect kTimePlate{350, 12, 77, 17};
// The three credit labels, from the top of the tagline to the foot of the
// address.
constexpr Rect kCredits{592, 16, 177, 57};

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

// What the game shows in `place` of its window, once two looks agree.
Image shownIn(GameSession& game, Rect place) {
    const Point at = game.onScreen({place.x, place.y});
    Image shown = game.x().region({at.x, at.y, place.width, place.height});
    waitUntil(
        [&] {
            Image again = game.x().region({at.x, at.y, place.width, place.height});
            std::swap(again, shown);
            return again == shown;
        },
        Ms(3000), Ms(100));
    return shown;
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
    EXPECT_EQ(shownIn(game(), kTimePlate), expected) << "LANGUAGE=" << c.language;
}

INSTANTIATE_TEST_SUITE_P(Languages, StartedIn,
                         ::testing::Values(LanguageCase{"German", "de", "de/"},
                                           // The first language the game has, as the translation takes it.
                                           LanguageCase{"DutchThenFrench", "nl:fr", "fr/"},
                                           LanguageCase{"Dutch", "nl", ""}),
                         [](const auto& test) { return std::string(test.param.name); });

struct Session {
    const char* locale;        // LANG, with LANGUAGE, LC_ALL and LC_MESSAGES unset
    const char* language;      // the translation it speaks
    const char* tile8;         // tile 8 face down, as a screen reader reads it (what it shows)
    const char* tagline;       // the tagline's text, as drawn and read
    const char* pictureError;  // the first line of the error box of a picture that cannot be read
    bool latinFontsOnly;       // the system has only the fonts the package depends on
};

void PrintTo(const Session& s, std::ostream* os) {
    *os << s.locale << (s.latinFontsOnly ? " (Latin fonts only)" : "");
}

// A font configuration with only the fonts that the package depends on
// (DejaVu and Liberation), and the system's rules otherwise.
std::string latinFontsConfig(const std::string& dir) {
    std::string path = dir + "/latin-fonts.conf";
    writeFile(path,
              "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
              "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n  <dir>/usr/share/fonts/truetype/liberation2</dir>\n"
              "  <cachedir>" +
                  dir +
                  "/fontconfig-cache</cachedir>\n"
                  "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n");
    return path;
}

class InItsOwnSession : public GameTest, public ::testing::WithParamInterface<Session> {
protected:
    // A game of its own in a session with `language` or, empty, `locale`:
    // what it draws in the credit labels.
    Image creditsOf(const std::string& name, const std::string& locale, const std::string& language) {
        GameSession other(testName() + "." + name);
        other.install();
        setFonts(other);
        other.setLanguage(language);
        other.setEnvironment("LANG", locale);
        other.start(WindowManager::Absent);
        return shownIn(other, kCredits);
    }

    void setFonts(GameSession& session) {
        session.setEnvironment("FC_LANG", "");
        if (GetParam().latinFontsOnly)
            session.setEnvironment("FONTCONFIG_FILE", latinFontsConfig(session.scratchDir()));
    }
};

// What a player of the language meets: the game in its language, read to a
// screen reader and drawn; the credit labels just as the translation draws
// them in any session (a CJK session must not turn their family into its
// own CJK font), or in English where no font has the language's letters.
TEST_P(InItsOwnSession, SpeaksAndDrawsItsLanguage) {
    const Session& s = GetParam();
    locale_t installed = newlocale(LC_ALL_MASK, s.locale, nullptr);
    ASSERT_NE(installed, nullptr) << s.locale << " is not installed (scripts/deps.sh test generates it)";
    freelocale(installed);

    GameSession& game = this->game();
    SessionBus bus(game.scratchDir(), game.scratchDir() + "/home", game.scratchDir() + "/run");
    game.setEnvironment("DBUS_SESSION_BUS_ADDRESS", bus.address());
    game.setEnvironment("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    setFonts(game);
    game.setLanguage("");
    game.setEnvironment("LANG", s.locale);
    game.start(WindowManager::Absent);
    const Image credits = shownIn(game, kCredits);
    EXPECT_EQ(shownIn(game, kTimePlate), plateOf(std::string(s.language) + "/"));

    // What a screen reader reads of the game's windows, once there are `windows`.
    const auto readOut = [&](int windows) {
        const std::string out = game.scratchDir() + "/names.out";
        const auto read =
            Process({.argv = {"/usr/bin/python3", PARVONA_E2E_ATSPI_NAMES, std::to_string(game.program().pid()),
                              "--windows", std::to_string(windows)},
                     .env = {{"DBUS_SESSION_BUS_ADDRESS", bus.address()},
                             {"XDG_RUNTIME_DIR", game.scratchDir() + "/run"},
                             {"HOME", game.scratchDir() + "/home"}},
                     .stdoutPath = out,
                     .stderrPath = out})
                .waitExit(Ms(60000));
        std::string names = readFile(out);
        EXPECT_EQ(read, 0) << names;
        return names;
    };
    const std::string names = readOut(1);
    EXPECT_NE(names.find(": " + std::string(s.tile8) + "\n"), std::string::npos) << names;
    EXPECT_NE(names.find(": " + std::string(s.tagline) + "\n"), std::string::npos) << names;

    // The run-time error box of a picture that cannot be read leads with the
    // language's sentence.
    game.removePictureFolder();
    game.clickTile(0);
    const std::string withBox = readOut(2);
    EXPECT_NE(withBox.find(": " + std::string(s.pictureError) + "\n"), std::string::npos) << withBox;
    if (const auto box = game.messageBox()) game.acceptBox(*box);

    EXPECT_EQ(credits, creditsOf("anywhere", "C.UTF-8", s.language)) << "LANG=" << s.locale;
    const Image english = creditsOf("english", "C.UTF-8", "");
    if (s.latinFontsOnly) {
        EXPECT_EQ(credits, english);
    } else {
        EXPECT_NE(credits, english) << "the table's own check: the labels are translated";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, InItsOwnSession,
    ::testing::Values(
        Session{"de_DE.UTF-8", "de", "verdeckt", "Parvona, ein Merkspiel",
                "Ein Bild des Spiels konnte nicht gelesen werden, darum muss das Spiel enden.", false},
        Session{"fr_FR.UTF-8", "fr", "face cachée", "Parvona, jeu de mémoire",
                "Une des images du jeu n’a pas pu être lue, le jeu doit donc s’arrêter.", false},
        Session{"es_ES.UTF-8", "es", "boca abajo", "Parvona, juego de memoria",
                "No se pudo leer una de las imágenes del juego, así que el juego tiene que terminar.", false},
        Session{"it_IT.UTF-8", "it", "coperta", "Parvona, gioco di memoria",
                "Non è stato possibile leggere una delle immagini del gioco, quindi il gioco deve terminare.",
                false},
        Session{"pt_BR.UTF-8", "pt_BR", "virada para baixo", "Parvona, jogo da memória",
                "Não foi possível ler uma das imagens do jogo, então o jogo precisa terminar.", false},
        Session{"pl_PL.UTF-8", "pl", "zakryta", "Parvona, gra pamięciowa",
                "Nie udało się wczytać jednego z obrazków gry, więc gra musi się zakończyć.", false},
        Session{"ru_RU.UTF-8", "ru", "закрыта", "Parvona, игра на память",
                "Не удалось прочитать одну из картинок игры, поэтому игра должна завершиться.", false},
        Session{"uk_UA.UTF-8", "uk", "закрита", "Parvona, гра на пам’ять",
                "Не вдалося прочитати один із малюнків гри, тому гра має завершитися.", false},
        Session{"ja_JP.UTF-8", "ja", "うら", "Parvona、記憶力ゲーム",
                "ゲームの絵の1つを読み込めなかったため、ゲームを終了します。", false},
        Session{"zh_CN.UTF-8", "zh_CN", "背面朝上", "Parvona，记忆配对游戏",
                "游戏里的一张图片读不出来，所以游戏必须结束。", false},
        Session{"ar_EG.UTF-8", "ar", "مقلوبة", "\u200fParvona، لعبة ذاكرة",
                "تعذّرت قراءة إحدى صور اللعبة، لذلك يجب أن تنتهي اللعبة.", false},
        Session{"tr_TR.UTF-8", "tr", "kapalı", "Parvona, bir hafıza oyunu",
                "Oyunun resimlerinden biri okunamadı, bu yüzden oyunun kapanması gerekiyor.", false},
        Session{
            "el_GR.UTF-8", "el", "κλειστή", "Parvona, παιχνίδι μνήμης",
            "Δεν ήταν δυνατή η ανάγνωση μιας εικόνας του παιχνιδιού, γι’ αυτό το παιχνίδι πρέπει να τερματιστεί.",
            false},
        Session{"vi_VN.UTF-8", "vi", "đang úp", "Parvona, trò chơi trí nhớ",
                "Không đọc được một hình của trò chơi, nên trò chơi phải kết thúc.", false},
        Session{"hi_IN.UTF-8", "hi", "उल्टा", "Parvona, याददाश्त का खेल",
                "खेल का एक चित्र पढ़ा नहीं जा सका, इसलिए खेल बंद करना पड़ेगा।", false},
        Session{"ko_KR.UTF-8", "ko", "뒷면", "Parvona, 기억력 게임",
                "게임 그림 중 하나를 읽을 수 없어서 게임을 종료해야 합니다.", false},
        Session{"he_IL.UTF-8", "he", "הפוך", "\u200fParvona, משחק זיכרון",
                "לא ניתן היה לקרוא את אחת התמונות של המשחק, ולכן המשחק חייב להסתיים.", false},
        Session{"zh_TW.UTF-8", "zh_TW", "背面朝上", "Parvona，記憶配對遊戲",
                "無法讀取遊戲中的一張圖片，因此遊戲必須結束。", false},
        // No font for the letters: the labels in English, the rest still spoken.
        Session{"ja_JP.UTF-8", "ja", "うら", "Parvona, a memory game",
                "One of the game's pictures could not be read, so the game has to end.", true},
        Session{"zh_CN.UTF-8", "zh_CN", "背面朝上", "Parvona, a memory game",
                "One of the game's pictures could not be read, so the game has to end.", true},
        Session{"hi_IN.UTF-8", "hi", "उल्टा", "Parvona, a memory game",
                "One of the game's pictures could not be read, so the game has to end.", true},
        Session{"ko_KR.UTF-8", "ko", "뒷면", "Parvona, a memory game",
                "One of the game's pictures could not be read, so the game has to end.", true},
        Session{"zh_TW.UTF-8", "zh_TW", "背面朝上", "Parvona, a memory game",
                "One of the game's pictures could not be read, so the game has to end.", true}),
    [](const ::testing::TestParamInfo<Session>& param) {
        std::string name = param.param.locale;
        name = name.substr(0, name.find('.'));
        std::erase(name, '_');
        return name + (param.param.latinFontsOnly ? "WithLatinFontsOnly" : "");
    });

}  // namespace
}  // namespace parvona::test
