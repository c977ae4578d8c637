// The window in each language it is translated into, as a screen reader and
// a sighted player meet it: the tiles in every state, the clock with its
// plural forms, the panels and the credit labels, each from the built-in
// translation, and the panels' and the background's pictures with the words
// drawn in; and English for a language the game does not have.
#include <QAccessible>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>
#include <QWindow>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "form1_window.h"
#include "translations.h"

// So that failures print texts rather than bytes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace parvona::ui {
namespace {

struct Language {
    const char* code;
    // Tile 8 (row 2, column 2) face down, and its place.
    const char* tile8FaceDown;
    const char* tile8Place;
    // %1 the tile's picture.
    const char* matched;
    const char* clock80;
    const char* clock1;
    const char* won;
    const char* lost;
    // The twelve pictures by face id: star, heart, moon, sun, drop, leaf,
    // bolt, key, crown, bell, fish, anchor.
    std::vector<const char*> faces;
    // The first line of the run-time error box: for a picture, for anything else.
    const char* pictureError;
    const char* otherError;
    // The status once the game is won with 23 seconds left, read whole: the
    // seconds come within its sentence.
    const char* wonStatus;
};

void PrintTo(const Language& l, std::ostream* os) { *os << l.code; }

const Language kEnglish{
    "en",
    "face down",
    "row 2, column 2",
    "%1, matched",
    "80 seconds left",
    "1 second left",
    "Congratulations! You found all the pairs.",
    "Time is up. You lost the game.",
    {"star", "heart", "moon", "sun", "drop", "leaf", "bolt", "key", "crown", "bell", "fish", "anchor"},
    "One of the game's pictures could not be read, so the game has to end.",
    "Something went wrong inside the game, so it has to end.",
    "You won the game, 12 of 12 pairs found, 23 seconds left"};

const std::vector<Language> kLanguages{
    {"de",
     "verdeckt",
     "Reihe 2, Spalte 2",
     "%1, gefunden",
     "Noch 80 Sekunden",
     "Noch 1 Sekunde",
     "Glückwunsch! Du hast alle Paare gefunden.",
     "Die Zeit ist um. Du hast das Spiel verloren.",
     {"Stern", "Herz", "Mond", "Sonne", "Tropfen", "Blatt", "Blitz", "Schlüssel", "Krone", "Glocke", "Fisch",
      "Anker"},
     "Ein Bild des Spiels konnte nicht gelesen werden, darum muss das Spiel enden.",
     "Im Spiel ist etwas schiefgegangen, darum muss es enden.",
     "Du hast das Spiel gewonnen, 12 von 12 Paaren gefunden, noch 23 Sekunden"},
    {"fr",
     "face cachée",
     "ligne 2, colonne 2",
     "%1, trouvée",
     "Il reste 80 secondes",
     "Il reste 1 seconde",
     "Bravo\u00a0! Vous avez trouvé toutes les paires.",
     "Le temps est écoulé. Vous avez perdu la partie.",
     {"étoile", "cœur", "lune", "soleil", "goutte", "feuille", "éclair", "clé", "couronne", "cloche", "poisson",
      "ancre"},
     "Une des images du jeu n’a pas pu être lue, le jeu doit donc s’arrêter.",
     "Quelque chose s’est mal passé dans le jeu, il doit donc s’arrêter.",
     "Vous avez gagné la partie, 12 paires sur 12 trouvées, il reste 23 secondes"},
    {"es",
     "boca abajo",
     "fila 2, columna 2",
     "%1, emparejada",
     "Quedan 80 segundos",
     "Queda 1 segundo",
     "¡Enhorabuena! Has encontrado todas las parejas.",
     "Se acabó el tiempo. Has perdido la partida.",
     {"estrella", "corazón", "luna", "sol", "gota", "hoja", "rayo", "llave", "corona", "campana", "pez", "ancla"},
     "No se pudo leer una de las imágenes del juego, así que el juego tiene que terminar.",
     "Algo salió mal dentro del juego, así que tiene que terminar.",
     "Has ganado la partida, 12 de 12 parejas encontradas, quedan 23 segundos"},
    {"it",
     "coperta",
     "riga 2, colonna 2",
     "%1, abbinata",
     "Mancano 80 secondi",
     "Manca 1 secondo",
     "Complimenti! Hai trovato tutte le coppie.",
     "Tempo scaduto. Hai perso la partita.",
     {"stella", "cuore", "luna", "sole", "goccia", "foglia", "fulmine", "chiave", "corona", "campana", "pesce",
      "àncora"},
     "Non è stato possibile leggere una delle immagini del gioco, quindi il gioco deve terminare.",
     "Qualcosa è andato storto nel gioco, quindi deve terminare.",
     "Hai vinto la partita, 12 coppie su 12 trovate, mancano 23 secondi"},
    {"pt_BR",
     "virada para baixo",
     "linha 2, coluna 2",
     "%1, encontrada",
     "Faltam 80 segundos",
     "Falta 1 segundo",
     "Parabéns! Você encontrou todos os pares.",
     "O tempo acabou. Você perdeu a partida.",
     {"estrela", "coração", "lua", "sol", "gota", "folha", "raio", "chave", "coroa", "sino", "peixe", "âncora"},
     "Não foi possível ler uma das imagens do jogo, então o jogo precisa terminar.",
     "Algo deu errado no jogo, então ele precisa terminar.",
     "Você ganhou a partida, 12 de 12 pares encontrados, faltam 23 segundos"},
    {"pl",
     "zakryta",
     "rząd 2, kolumna 2",
     "%1, znaleziona",
     "Zostało 80 sekund",
     "Została 1 sekunda",
     "Gratulacje! Wszystkie pary znalezione.",
     "Czas minął. Tym razem przegrana.",
     {"gwiazda", "serce", "księżyc", "słońce", "kropla", "liść", "piorun", "klucz", "korona", "dzwonek", "ryba",
      "kotwica"},
     "Nie udało się wczytać jednego z obrazków gry, więc gra musi się zakończyć.",
     "W grze coś poszło nie tak, więc musi się ona zakończyć.",
     "Gra wygrana, znaleziono 12 z 12 par, zostały 23 sekundy"},
    {"ru",
     "закрыта",
     "ряд 2, столбец 2",
     "%1, найдена",
     "Осталось 80 секунд",
     "Осталась 1 секунда",
     "Поздравляем! Все пары найдены.",
     "Время вышло. Игра проиграна.",
     {"звезда", "сердце", "луна", "солнце", "капля", "лист", "молния", "ключ", "корона", "колокольчик", "рыба",
      "якорь"},
     "Не удалось прочитать одну из картинок игры, поэтому игра должна завершиться.",
     "В игре что-то пошло не так, поэтому она должна завершиться.",
     "Игра выиграна, найдено 12 из 12 пар, осталось 23 секунды"},
    {"uk",
     "закрита",
     "ряд 2, стовпець 2",
     "%1, знайдена",
     "Залишилося 80 секунд",
     "Залишилася 1 секунда",
     "Вітаємо! Усі пари знайдено.",
     "Час вийшов. Гру програно.",
     {"зірка", "серце", "місяць", "сонце", "крапля", "листок", "блискавка", "ключ", "корона", "дзвіночок", "риба",
      "якір"},
     "Не вдалося прочитати один із малюнків гри, тому гра має завершитися.",
     "У грі щось пішло не так, тому вона має завершитися.",
     "Гру виграно, знайдено 12 з 12 пар, залишилося 23 секунди"},
    {"ja",
     "うら",
     "2行目、2列目",
     "%1、そろった",
     "残り80秒",
     "残り1秒",
     "おめでとう！ペアをぜんぶ見つけたね。",
     "時間切れ。今回は負けだよ。",
     {"ほし", "ハート", "つき", "たいよう", "しずく", "はっぱ", "かみなり", "かぎ", "おうかん", "ベル", "さかな",
      "いかり"},
     "ゲームの絵の1つを読み込めなかったため、ゲームを終了します。",
     "ゲームの内部で問題が発生したため、ゲームを終了します。",
     "ゲームに勝ったよ、12組中12組そろった、残り23秒"},
    {"zh_CN",
     "背面朝上",
     "第2行，第2列",
     "%1，已配对",
     "还剩80秒",
     "还剩1秒",
     "恭喜！你找到了全部配对。",
     "时间到了。你输了这局游戏。",
     {"星星", "爱心", "月亮", "太阳", "水滴", "叶子", "闪电", "钥匙", "王冠", "铃铛", "小鱼", "船锚"},
     "游戏里的一张图片读不出来，所以游戏必须结束。",
     "游戏内部出了问题，所以必须结束。",
     "你赢了，已找到12对，共12对，还剩23秒"},
    {"ar",
     "مقلوبة",
     "الصف 2، العمود 2",
     "%1، مطابقة",
     "بقيت 80 ثانية",
     "بقيت ثانية واحدة",
     "مبروك! وجدتم كل الأزواج.",
     "انتهى الوقت. خسرتم هذه الجولة.",
     {"نجمة", "قلب", "قمر", "شمس", "قطرة", "ورقة", "برق", "مفتاح", "تاج", "جرس", "سمكة", "مرساة"},
     "تعذّرت قراءة إحدى صور اللعبة، لذلك يجب أن تنتهي اللعبة.",
     "حدث خطأ داخل اللعبة، لذلك يجب أن تنتهي.",
     "فزتم باللعبة، وجدتم 12 من أصل 12 زوجًا، بقيت 23 ثانية"},
    {"tr",
     "kapalı",
     "satır 2, sütun 2",
     "%1, eşleşti",
     "80 saniye kaldı",
     "1 saniye kaldı",
     "Tebrikler! Tüm çiftleri buldunuz.",
     "Süre doldu. Oyunu kaybettiniz.",
     {"yıldız", "kalp", "ay", "güneş", "damla", "yaprak", "şimşek", "anahtar", "taç", "çan", "balık", "çapa"},
     "Oyunun resimlerinden biri okunamadı, bu yüzden oyunun kapanması gerekiyor.",
     "Oyunda bir şeyler ters gitti, bu yüzden oyunun kapanması gerekiyor.",
     "Oyunu kazandınız, 12 çiftten 12 tanesi bulundu, 23 saniye kaldı"},
    {"el",
     "κλειστή",
     "σειρά 2, στήλη 2",
     "%1, ταίριαξε",
     "Απομένουν 80 δευτερόλεπτα",
     "Απομένει 1 δευτερόλεπτο",
     "Συγχαρητήρια! Βρήκατε όλα τα ζευγάρια.",
     "Ο χρόνος τελείωσε. Χάσατε το παιχνίδι.",
     {"αστέρι", "καρδιά", "φεγγάρι", "ήλιος", "σταγόνα", "φύλλο", "κεραυνός", "κλειδί", "στέμμα", "κουδούνι",
      "ψάρι", "άγκυρα"},
     "Δεν ήταν δυνατή η ανάγνωση μιας εικόνας του παιχνιδιού, γι’ αυτό το παιχνίδι πρέπει να τερματιστεί.",
     "Κάτι πήγε στραβά μέσα στο παιχνίδι, γι’ αυτό πρέπει να τερματιστεί.",
     "Κερδίσατε το παιχνίδι, βρέθηκαν 12 από τα 12 ζευγάρια, απομένουν 23 δευτερόλεπτα"},
    {"vi",
     "đang úp",
     "hàng 2, cột 2",
     "%1, đã ghép cặp",
     "Còn 80 giây",
     "Còn 1 giây",
     "Chúc mừng! Bạn đã tìm được tất cả các cặp.",
     "Hết giờ. Bạn đã thua ván này.",
     {"ngôi sao", "trái tim", "mặt trăng", "mặt trời", "giọt nước", "chiếc lá", "tia sét", "chìa khóa",
      "vương miện", "cái chuông", "con cá", "mỏ neo"},
     "Không đọc được một hình của trò chơi, nên trò chơi phải kết thúc.",
     "Đã xảy ra lỗi bên trong trò chơi, nên trò chơi phải kết thúc.",
     "Bạn đã thắng, đã tìm được 12 trong số 12 cặp, còn 23 giây"},
    {"hi",
     "उल्टा",
     "पंक्ति 2, स्तंभ 2",
     "%1, जोड़ी मिल गई",
     "80 सेकंड बचे हैं",
     "1 सेकंड बचा है",
     "बधाई हो! आपने सभी जोड़ियाँ ढूँढ लीं।",
     "समय समाप्त हो गया। इस बार आपकी हार हुई।",
     {"तारा", "दिल", "चाँद", "सूरज", "बूँद", "पत्ता", "बिजली", "चाबी", "मुकुट", "घंटी", "मछली", "लंगर"},
     "खेल का एक चित्र पढ़ा नहीं जा सका, इसलिए खेल बंद करना पड़ेगा।",
     "खेल के भीतर कुछ गड़बड़ हो गई, इसलिए इसे बंद करना पड़ेगा।",
     "आपने खेल जीत लिया, 12 में से 12 जोड़ियाँ मिलीं, 23 सेकंड बचे हैं"},
    {"ko",
     "뒷면",
     "2행, 2열",
     "%1, 짝 맞춤",
     "80초 남음",
     "1초 남음",
     "축하합니다! 짝을 모두 찾았습니다.",
     "시간이 다 됐습니다. 게임에서 졌습니다.",
     {"별", "하트", "달", "해", "물방울", "나뭇잎", "번개", "열쇠", "왕관", "종", "물고기", "닻"},
     "게임 그림 중 하나를 읽을 수 없어서 게임을 종료해야 합니다.",
     "게임 내부에 문제가 생겨서 게임을 종료해야 합니다.",
     "게임 승리, 찾은 짝 12 (총 12), 23초 남음"},
    {"he",
     "הפוך",
     "שורה 2, עמודה 2",
     "%1, זוגו נמצא",
     "נותרו 80 שניות",
     "נותרה שנייה אחת",
     "כל הכבוד! מצאתם את כל הזוגות.",
     "הזמן נגמר. הפסדתם במשחק.",
     {"כוכב", "לב", "ירח", "שמש", "טיפה", "עלה", "ברק", "מפתח", "כתר", "פעמון", "דג", "עוגן"},
     "לא ניתן היה לקרוא את אחת התמונות של המשחק, ולכן המשחק חייב להסתיים.",
     "משהו השתבש בתוך המשחק, ולכן הוא חייב להסתיים.",
     "ניצחתם במשחק, נמצאו 12 מתוך 12 זוגות, נותרו 23 שניות"},
    {"zh_TW",
     "背面朝上",
     "第 2 列，第 2 欄",
     "%1，已配對",
     "還剩 80 秒",
     "還剩 1 秒",
     "恭喜！你找到了所有配對。",
     "時間到了。這局你輸了。",
     {"星星", "愛心", "月亮", "太陽", "水滴", "葉子", "閃電", "鑰匙", "皇冠", "鈴鐺", "小魚", "船錨"},
     "無法讀取遊戲中的一張圖片，因此遊戲必須結束。",
     "遊戲內部發生錯誤，因此必須結束。",
     "你贏了，已找到 12 對（共 12 對），還剩 23 秒"},
};

QString nameOf(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The window built and loaded with a language's translation installed, as
// the program installs it before building the window.
class TranslatedWindow {
public:
    explicit TranslatedWindow(const QString& language) : translator(builtinTranslator(QStringList{language})) {
        if (translator) installTranslator(*translator);
        Form1Window::Options options;
        options.driveCRoot = PARVONA_TEST_DRIVE_C;
        options.reporter = [this](const Dispatcher::Failure& failure) { reports.push_back(failure.report); };
        options.quit = [](int) {};
        window = std::make_unique<Form1Window>(std::move(options));
        window->resize(800, 600);
    }
    ~TranslatedWindow() {
        window.reset();
        if (translator) removeTranslator(*translator);
    }

    int faceId(int index) const {
        const game::State& state = window->game().state();
        return game::Form1::kCards.at(std::size_t(state.deck(Int16(index)).toInt16().value())).face;
    }
    void click(int index) {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          window->tile(index)->geometry().center());
        QCoreApplication::processEvents();
    }
    QString nameOfTile(int index) const { return nameOf(window->tile(index)); }

    std::unique_ptr<QTranslator> translator;
    std::unique_ptr<Form1Window> window;
    std::vector<std::string> reports;
};

// What the screen reader's command reads from the window's status bar.
QString statusOf(Form1Window& window) {
    for (QWidget* w : window.findChildren<QWidget*>()) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        if (iface && iface->role() == QAccessible::StatusBar) return iface->text(QAccessible::Name);
    }
    return {};
}

// Everything a player hears or reads of the window in `language`.
void expectSpokenIn(const Language& language, TranslatedWindow& t) {
    Form1Window& window = *t.window;
    ASSERT_TRUE(window.load());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(nameOf(window.tile(7)), QString::fromUtf8(language.tile8FaceDown));
    QAccessibleInterface* tile8 = QAccessible::queryAccessibleInterface(window.tile(7));
    ASSERT_NE(tile8, nullptr);
    EXPECT_EQ(tile8->text(QAccessible::Description), QString::fromUtf8(language.tile8Place));

    // A pair found, then one tile of another picture turned up.
    std::map<int, std::vector<int>> byFace;
    for (int i = 0; i < Form1Window::kTiles; ++i) byFace[t.faceId(i)].push_back(i);
    const std::vector<int>& pair = byFace.begin()->second;
    const int other = std::next(byFace.begin())->second.front();
    auto face = [&](int index) { return QString::fromUtf8(language.faces.at(std::size_t(t.faceId(index)))); };
    t.click(pair.at(0));
    t.click(pair.at(1));
    for (int i : pair) EXPECT_EQ(t.nameOfTile(i), QString::fromUtf8(language.matched).arg(face(i)));
    t.click(other);
    EXPECT_EQ(t.nameOfTile(other), face(other));

    // The status's parts are joined with the language's own comma: where
    // its texts have no Latin comma (Japanese, Chinese, Arabic), the status
    // has none either.
    const QString status = statusOf(window);
    EXPECT_TRUE(status.contains(face(other))) << status.toStdString();
    if (!QCoreApplication::translate("Status", "You won the game, %1, %2").contains(QLatin1Char(','))) {
        EXPECT_FALSE(status.contains(QLatin1Char(','))) << status.toStdString();
    }

    // Every picture's name, not only the two this deal put first.
    for (std::size_t id = 0; id < language.faces.size(); ++id)
        EXPECT_EQ(QCoreApplication::translate("Face", kEnglish.faces.at(id)),
                  QString::fromUtf8(language.faces.at(id)));

    EXPECT_EQ(nameOf(window.label1()), QString::fromUtf8(language.clock80));
    window.label1()->setText(QStringLiteral("1"));
    EXPECT_EQ(nameOf(window.label1()), QString::fromUtf8(language.clock1));

    EXPECT_EQ(nameOf(window.control(Control::Picture2)), QString::fromUtf8(language.won));
    EXPECT_EQ(nameOf(window.control(Control::Picture3)), QString::fromUtf8(language.lost));
    EXPECT_EQ(nameOf(window.control(Control::Command2)), QStringLiteral("OK"));
    EXPECT_EQ(nameOf(window.control(Control::Command3)), QStringLiteral("OK"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Parvona"));
    EXPECT_TRUE(t.reports.empty()) << t.reports.front();

    EXPECT_EQ(Form1Window::errorSentence(ErrorNumber::FileNotFound), QString::fromUtf8(language.pictureError));
    EXPECT_EQ(Form1Window::errorSentence(ErrorNumber::InvalidPicture), QString::fromUtf8(language.pictureError));
    EXPECT_EQ(Form1Window::errorSentence(ErrorNumber::Overflow), QString::fromUtf8(language.otherError));

    // The rest of the game won with 23 seconds on the clock.
    window.timer(Timer::oras_m)->stop();
    window.dispatcher().run([&] { window.runtime().setCaption("23"); });
    t.click(std::next(byFace.begin())->second.back());
    for (auto pairs = std::next(byFace.begin(), 2); pairs != byFace.end(); ++pairs) {
        t.click(pairs->second.front());
        t.click(pairs->second.back());
    }
    ASSERT_FALSE(window.control(Control::Picture2)->isHidden());
    EXPECT_EQ(statusOf(window), QString::fromUtf8(language.wonStatus));
}

QLabel* creditLabel(Form1Window& window, const char* name) {
    return window.findChild<QLabel*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

// Lines that a label's text takes at the label's width, and their height,
// in whatever fonts its glyphs come from.
struct TextLines {
    int count = 0;
    double height = 0;
};

TextLines linesOf(const QLabel& label) {
    QTextLayout layout(label.text(), label.font());
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    TextLines out;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label.width());
        ++out.count;
        out.height += line.height();
    }
    layout.endLayout();
    return out;
}

// What a label shows below its first line.
QImage belowFirstLine(QLabel& label) {
    const QImage shown = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int top = QFontMetrics(label.font()).lineSpacing();
    return shown.copy(0, top, shown.width(), shown.height() - top);
}

// Characters of a label that no font of the system draws (shown as boxes).
int missingGlyphs(const QLabel& label) {
    QTextLayout layout(label.text(), label.font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int missing = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        missing += int(std::count(glyphs.begin(), glyphs.end(), 0U));
    }
    return missing;
}

class Translated : public ::testing::TestWithParam<Language> {};

TEST_P(Translated, TilesClockAndPanelsAreSpokenInTheLanguage) {
    const Language& language = GetParam();
    TranslatedWindow t{QString::fromLatin1(language.code)};
    ASSERT_NE(t.translator, nullptr);
    EXPECT_EQ(t.translator->language(), QString::fromLatin1(language.code));
    // The table itself is checked: none of its texts is the English one.
    EXPECT_STRNE(language.tile8FaceDown, kEnglish.tile8FaceDown);
    EXPECT_STRNE(language.clock1, kEnglish.clock1);
    EXPECT_STRNE(language.won, kEnglish.won);
    EXPECT_STRNE(language.matched, kEnglish.matched);
    expectSpokenIn(language, t);
}

// The credit labels keep their designed sizes: the tagline on its one line,
// the invitation on the first line with the address alone on the second.
TEST_P(Translated, CreditLabelsAreTranslatedAndFitTheirLabels) {
    const Language& language = GetParam();
    TranslatedWindow english{QStringLiteral("en")};
    const QString englishTagline = creditLabel(*english.window, "Label2")->text();
    const QString englishInvitation = creditLabel(*english.window, "Label4")->text();
    const QImage englishAddress = belowFirstLine(*creditLabel(*english.window, "Label4"));
    english.window.reset();

    TranslatedWindow t{QString::fromLatin1(language.code)};
    QLabel* tagline = creditLabel(*t.window, "Label2");
    QLabel* invitation = creditLabel(*t.window, "Label4");
    ASSERT_NE(tagline, nullptr);
    ASSERT_NE(invitation, nullptr);
    EXPECT_NE(tagline->text(), englishTagline);
    EXPECT_NE(invitation->text(), englishInvitation);
    // The name first, then the language's own comma; a right-to-left
    // language starts with a right-to-left mark, so that the line reads
    // from the right, the name first.
    static const QRegularExpression kTagline(QStringLiteral("^\u200f?Parvona(, |、|，|، )\\S"));
    EXPECT_TRUE(kTagline.match(tagline->text()).hasMatch()) << tagline->text().toStdString();
    // A tagline in a right-to-left script reads right to left, its Latin
    // name first, on the right.
    const QString taglineText = tagline->text();
    const bool rightToLeftLetters = std::any_of(taglineText.begin(), taglineText.end(), [](QChar c) {
        return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
    });
    EXPECT_EQ(taglineText.isRightToLeft(), rightToLeftLetters) << taglineText.toStdString();
    EXPECT_TRUE(invitation->text().endsWith(QLatin1String(" www.example.org"))) << invitation->text().toStdString();
    EXPECT_EQ(creditLabel(*t.window, "Label3")->text(), QStringLiteral("parvona@example.org"));

    // The system's fonts have every letter (for Japanese and Chinese, the
    // CJK font that the package recommends).
    EXPECT_EQ(missingGlyphs(*tagline), 0) << tagline->text().toStdString();
    EXPECT_EQ(missingGlyphs(*invitation), 0) << invitation->text().toStdString();
    EXPECT_EQ(linesOf(*tagline).count, 1) << tagline->text().toStdString();
    EXPECT_EQ(linesOf(*invitation).count, 2) << invitation->text().toStdString();
    // The tagline's line shows whole; a script's taller glyphs must not
    // cut it off.
    EXPECT_LE(linesOf(*tagline).height, tagline->height() + 1) << tagline->text().toStdString();
    const QString firstLine = invitation->text().section(QLatin1Char(' '), 0, -2).trimmed();
    EXPECT_LE(QFontMetrics(invitation->font()).horizontalAdvance(firstLine), invitation->width())
        << firstLine.toStdString();
    // The address shows just as in English, whatever font the first line's
    // script takes: a taller one must not push it out of the label.
    EXPECT_EQ(belowFirstLine(*invitation), englishAddress) << invitation->text().toStdString();
}

// What the window shows of the pictures that carry words: the two panels
// whole, and the plate over the clock in the background.
struct WordedPictures {
    QImage win, lose, timePlate;
};

QImage rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

constexpr QRect kTimePlate(350, 12, 77, 17);

WordedPictures shownBy(Form1Window& window) {
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    return {rgb(window.control(Control::Picture2)->grab().toImage()),
            rgb(window.control(Control::Picture3)->grab().toImage()), rgb(window.grab(kTimePlate).toImage())};
}

// The built-in resources under `prefix` (":/" or ":/de/").
WordedPictures builtIn(const QString& prefix) {
    return {rgb(QImage(prefix + QStringLiteral("win.gif"))), rgb(QImage(prefix + QStringLiteral("lose.gif"))),
            rgb(QImage(prefix + QStringLiteral("background.jpg")).copy(kTimePlate))};
}

void expectShown(const WordedPictures& shown, const WordedPictures& expected) {
    ASSERT_FALSE(expected.win.isNull() || expected.lose.isNull() || expected.timePlate.isNull());
    EXPECT_EQ(shown.win, expected.win);
    EXPECT_EQ(shown.lose, expected.lose);
    EXPECT_EQ(shown.timePlate, expected.timePlate);
}

// The panels and the background carry the language's words, drawn into its
// own pictures; the English ones are left to every other language.
TEST_P(Translated, PanelsAndClockPlateShowTheLanguagesPictures) {
    const Language& language = GetParam();
    const WordedPictures english = builtIn(QStringLiteral(":/"));
    const WordedPictures own = builtIn(QStringLiteral(":/%1/").arg(QString::fromLatin1(language.code)));
    ASSERT_FALSE(own.win.isNull()) << "no pictures built in for " << language.code;
    EXPECT_NE(own.win, english.win);
    EXPECT_NE(own.lose, english.lose);
    EXPECT_NE(own.timePlate, english.timePlate);

    TranslatedWindow t{QString::fromLatin1(language.code)};
    EXPECT_EQ(pictureLanguage(), QString::fromLatin1(language.code));
    expectShown(shownBy(*t.window), own);
}

INSTANTIATE_TEST_SUITE_P(Languages, Translated, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& param) {
                             std::string name = param.param.code;
                             std::erase(name, '_');
                             return name;
                         });

// The clock's seconds as a screen reader hears them, in each language's
// plural forms, at the counts where languages tell their forms apart.
struct ClockForms {
    const char* code;
    std::vector<const char*> spoken;  // at kCounts
};

const std::vector<int> kCounts{0, 1, 2, 3, 5, 11, 21, 22, 25, 60, 80};

void PrintTo(const ClockForms& c, std::ostream* os) { *os << c.code; }

class ClockPlurals : public ::testing::TestWithParam<ClockForms> {};

TEST_P(ClockPlurals, SecondsAreSpokenInTheLanguagesForms) {
    const ClockForms& c = GetParam();
    TranslatedWindow t{QString::fromLatin1(c.code)};
    ASSERT_EQ(t.translator->language().toStdString(), c.code);
    ASSERT_EQ(c.spoken.size(), kCounts.size());
    for (std::size_t i = 0; i < kCounts.size(); ++i) {
        t.window->label1()->setText(QString::number(kCounts[i]));
        EXPECT_EQ(nameOf(t.window->label1()).toStdString(), c.spoken[i]) << "at " << kCounts[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ClockPlurals,
    ::testing::Values(
        ClockForms{"en",
                   {"0 seconds left", "1 second left", "2 seconds left", "3 seconds left", "5 seconds left",
                    "11 seconds left", "21 seconds left", "22 seconds left", "25 seconds left", "60 seconds left",
                    "80 seconds left"}},
        ClockForms{"de",
                   {"Noch 0 Sekunden", "Noch 1 Sekunde", "Noch 2 Sekunden", "Noch 3 Sekunden", "Noch 5 Sekunden",
                    "Noch 11 Sekunden", "Noch 21 Sekunden", "Noch 22 Sekunden", "Noch 25 Sekunden",
                    "Noch 60 Sekunden", "Noch 80 Sekunden"}},
        // French counts 0 as one.
        ClockForms{"fr",
                   {"Il reste 0 seconde", "Il reste 1 seconde", "Il reste 2 secondes", "Il reste 3 secondes",
                    "Il reste 5 secondes", "Il reste 11 secondes", "Il reste 21 secondes", "Il reste 22 secondes",
                    "Il reste 25 secondes", "Il reste 60 secondes", "Il reste 80 secondes"}},
        ClockForms{"es",
                   {"Quedan 0 segundos", "Queda 1 segundo", "Quedan 2 segundos", "Quedan 3 segundos",
                    "Quedan 5 segundos", "Quedan 11 segundos", "Quedan 21 segundos", "Quedan 22 segundos",
                    "Quedan 25 segundos", "Quedan 60 segundos", "Quedan 80 segundos"}},
        ClockForms{"it",
                   {"Mancano 0 secondi", "Manca 1 secondo", "Mancano 2 secondi", "Mancano 3 secondi",
                    "Mancano 5 secondi", "Mancano 11 secondi", "Mancano 21 secondi", "Mancano 22 secondi",
                    "Mancano 25 secondi", "Mancano 60 secondi", "Mancano 80 secondi"}},
        // Brazilian Portuguese says what is left at 0 in the plural.
        ClockForms{"pt_BR",
                   {"Faltam 0 segundos", "Falta 1 segundo", "Faltam 2 segundos", "Faltam 3 segundos",
                    "Faltam 5 segundos", "Faltam 11 segundos", "Faltam 21 segundos", "Faltam 22 segundos",
                    "Faltam 25 segundos", "Faltam 60 segundos", "Faltam 80 segundos"}},
        // Three forms: one (1, 21 in Russian and Ukrainian, 1 only in
        // Polish), few (2-4, 22-24, not 12-14), many.
        ClockForms{"pl",
                   {"Zostało 0 sekund", "Została 1 sekunda", "Zostały 2 sekundy", "Zostały 3 sekundy",
                    "Zostało 5 sekund", "Zostało 11 sekund", "Zostało 21 sekund", "Zostały 22 sekundy",
                    "Zostało 25 sekund", "Zostało 60 sekund", "Zostało 80 sekund"}},
        ClockForms{"ru",
                   {"Осталось 0 секунд", "Осталась 1 секунда", "Осталось 2 секунды", "Осталось 3 секунды",
                    "Осталось 5 секунд", "Осталось 11 секунд", "Осталась 21 секунда", "Осталось 22 секунды",
                    "Осталось 25 секунд", "Осталось 60 секунд", "Осталось 80 секунд"}},
        ClockForms{"uk",
                   {"Залишилося 0 секунд", "Залишилася 1 секунда", "Залишилося 2 секунди", "Залишилося 3 секунди",
                    "Залишилося 5 секунд", "Залишилося 11 секунд", "Залишилася 21 секунда", "Залишилося 22 секунди",
                    "Залишилося 25 секунд", "Залишилося 60 секунд", "Залишилося 80 секунд"}},
        // No plural forms.
        ClockForms{"ja",
                   {"残り0秒", "残り1秒", "残り2秒", "残り3秒", "残り5秒", "残り11秒", "残り21秒", "残り22秒",
                    "残り25秒", "残り60秒", "残り80秒"}},
        ClockForms{"zh_CN",
                   {"还剩0秒", "还剩1秒", "还剩2秒", "还剩3秒", "还剩5秒", "还剩11秒", "还剩21秒", "还剩22秒",
                    "还剩25秒", "还剩60秒", "还剩80秒"}},
        // Six forms: zero, one, two, few (3-10), many (11-99), other; one and
        // two say the number in words.
        ClockForms{
            "ar",
            {"لم تبقَ أي ثانية", "بقيت ثانية واحدة", "بقيت ثانيتان", "بقيت 3 ثوانٍ", "بقيت 5 ثوانٍ", "بقيت 11 ثانية",
             "بقيت 21 ثانية", "بقيت 22 ثانية", "بقيت 25 ثانية", "بقيت 60 ثانية", "بقيت 80 ثانية"}},

        // One form: Turkish keeps the noun singular after a number.
        ClockForms{"tr",
                   {"0 saniye kaldı", "1 saniye kaldı", "2 saniye kaldı", "3 saniye kaldı", "5 saniye kaldı",
                    "11 saniye kaldı", "21 saniye kaldı", "22 saniye kaldı", "25 saniye kaldı", "60 saniye kaldı",
                    "80 saniye kaldı"}},
        // Two forms: one, and every other count, 0 with them.
        ClockForms{"el",
                   {"Απομένουν 0 δευτερόλεπτα", "Απομένει 1 δευτερόλεπτο", "Απομένουν 2 δευτερόλεπτα",
                    "Απομένουν 3 δευτερόλεπτα", "Απομένουν 5 δευτερόλεπτα", "Απομένουν 11 δευτερόλεπτα",
                    "Απομένουν 21 δευτερόλεπτα", "Απομένουν 22 δευτερόλεπτα", "Απομένουν 25 δευτερόλεπτα",
                    "Απομένουν 60 δευτερόλεπτα", "Απομένουν 80 δευτερόλεπτα"}},
        ClockForms{"vi",
                   {"Còn 0 giây", "Còn 1 giây", "Còn 2 giây", "Còn 3 giây", "Còn 5 giây", "Còn 11 giây",
                    "Còn 21 giây", "Còn 22 giây", "Còn 25 giây", "Còn 60 giây", "Còn 80 giây"}},
        ClockForms{"hi",
                   {"0 सेकंड बचे हैं", "1 सेकंड बचा है", "2 सेकंड बचे हैं", "3 सेकंड बचे हैं", "5 सेकंड बचे हैं", "11 सेकंड बचे हैं",
                    "21 सेकंड बचे हैं", "22 सेकंड बचे हैं", "25 सेकंड बचे हैं", "60 सेकंड बचे हैं", "80 सेकंड बचे हैं"}},
        ClockForms{"ko",
                   {"0초 남음", "1초 남음", "2초 남음", "3초 남음", "5초 남음", "11초 남음", "21초 남음",
                    "22초 남음", "25초 남음", "60초 남음", "80초 남음"}},
        // Hebrew says one second in words.
        ClockForms{"he",
                   {"נותרו 0 שניות", "נותרה שנייה אחת", "נותרו 2 שניות", "נותרו 3 שניות", "נותרו 5 שניות",
                    "נותרו 11 שניות", "נותרו 21 שניות", "נותרו 22 שניות", "נותרו 25 שניות", "נותרו 60 שניות",
                    "נותרו 80 שניות"}},
        ClockForms{"zh_TW",
                   {"還剩 0 秒", "還剩 1 秒", "還剩 2 秒", "還剩 3 秒", "還剩 5 秒", "還剩 11 秒", "還剩 21 秒",
                    "還剩 22 秒", "還剩 25 秒", "還剩 60 秒", "還剩 80 秒"}}),
    [](const ::testing::TestParamInfo<ClockForms>& param) {
        std::string name = param.param.code;
        std::erase(name, '_');
        return name;
    });

// The pairs found as the status says them, at the counts of a game where the
// languages' forms differ (Hindi and Hebrew say 0 in the plural, French and
// Brazilian Portuguese in the singular; Arabic's six forms).
struct PairsForms {
    const char* code;
    std::vector<const char*> spoken;  // at kPairCounts
};

const std::vector<int> kPairCounts{0, 1, 2, 3, 5, 11, 12};

void PrintTo(const PairsForms& p, std::ostream* os) { *os << p.code; }

class PairsPlurals : public ::testing::TestWithParam<PairsForms> {};

TEST_P(PairsPlurals, PairsFoundAreSpokenInTheLanguagesForms) {
    const PairsForms& p = GetParam();
    const std::unique_ptr<QTranslator> translator = builtinTranslator(QStringList{QString::fromLatin1(p.code)});
    ASSERT_NE(translator, nullptr);
    ASSERT_EQ(translator->language().toStdString(), p.code);
    ASSERT_EQ(p.spoken.size(), kPairCounts.size());
    installTranslator(*translator);
    for (std::size_t i = 0; i < kPairCounts.size(); ++i)
        EXPECT_EQ(
            QCoreApplication::translate("Status", "%n of 12 pairs found", nullptr, kPairCounts[i]).toStdString(),
            p.spoken[i])
            << "at " << kPairCounts[i];
    removeTranslator(*translator);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, PairsPlurals,
    ::testing::Values(
        PairsForms{"en",
                   {"0 of 12 pairs found", "1 of 12 pairs found", "2 of 12 pairs found", "3 of 12 pairs found",
                    "5 of 12 pairs found", "11 of 12 pairs found", "12 of 12 pairs found"}},
        PairsForms{"de",
                   {"0 von 12 Paaren gefunden", "1 von 12 Paaren gefunden", "2 von 12 Paaren gefunden",
                    "3 von 12 Paaren gefunden", "5 von 12 Paaren gefunden", "11 von 12 Paaren gefunden",
                    "12 von 12 Paaren gefunden"}},
        PairsForms{"fr",
                   {"0 paire sur 12 trouvée", "1 paire sur 12 trouvée", "2 paires sur 12 trouvées",
                    "3 paires sur 12 trouvées", "5 paires sur 12 trouvées", "11 paires sur 12 trouvées",
                    "12 paires sur 12 trouvées"}},
        PairsForms{"es",
                   {"0 de 12 parejas encontradas", "1 de 12 parejas encontradas", "2 de 12 parejas encontradas",
                    "3 de 12 parejas encontradas", "5 de 12 parejas encontradas", "11 de 12 parejas encontradas",
                    "12 de 12 parejas encontradas"}},
        PairsForms{
            "it",
            {"0 coppie su 12 trovate", "1 coppia su 12 trovata", "2 coppie su 12 trovate", "3 coppie su 12 trovate",
             "5 coppie su 12 trovate", "11 coppie su 12 trovate", "12 coppie su 12 trovate"}},
        PairsForms{"pt_BR",
                   {"0 de 12 pares encontrados", "1 de 12 pares encontrados", "2 de 12 pares encontrados",
                    "3 de 12 pares encontrados", "5 de 12 pares encontrados", "11 de 12 pares encontrados",
                    "12 de 12 pares encontrados"}},
        PairsForms{
            "pl",
            {"znaleziono 0 z 12 par", "znaleziono 1 z 12 par", "znaleziono 2 z 12 par", "znaleziono 3 z 12 par",
             "znaleziono 5 z 12 par", "znaleziono 11 z 12 par", "znaleziono 12 z 12 par"}},
        PairsForms{"ru",
                   {"найдено 0 из 12 пар", "найдено 1 из 12 пар", "найдено 2 из 12 пар", "найдено 3 из 12 пар",
                    "найдено 5 из 12 пар", "найдено 11 из 12 пар", "найдено 12 из 12 пар"}},
        PairsForms{"uk",
                   {"знайдено 0 з 12 пар", "знайдено 1 з 12 пар", "знайдено 2 з 12 пар", "знайдено 3 з 12 пар",
                    "знайдено 5 з 12 пар", "знайдено 11 з 12 пар", "знайдено 12 з 12 пар"}},
        PairsForms{"ja",
                   {"12組中0組そろった", "12組中1組そろった", "12組中2組そろった", "12組中3組そろった",
                    "12組中5組そろった", "12組中11組そろった", "12組中12組そろった"}},
        PairsForms{"zh_CN",
                   {"已找到0对，共12对", "已找到1对，共12对", "已找到2对，共12对", "已找到3对，共12对",
                    "已找到5对，共12对", "已找到11对，共12对", "已找到12对，共12对"}},
        PairsForms{
            "ar",
            {"وجدتم 0 من أصل 12 زوجًا", "وجدتم 1 من أصل 12 زوجًا", "وجدتم 2 من أصل 12 زوجًا", "وجدتم 3 من أصل 12 زوجًا",
             "وجدتم 5 من أصل 12 زوجًا", "وجدتم 11 من أصل 12 زوجًا", "وجدتم 12 من أصل 12 زوجًا"}},
        PairsForms{"tr",
                   {"12 çiftten 0 tanesi bulundu", "12 çiftten 1 tanesi bulundu", "12 çiftten 2 tanesi bulundu",
                    "12 çiftten 3 tanesi bulundu", "12 çiftten 5 tanesi bulundu", "12 çiftten 11 tanesi bulundu",
                    "12 çiftten 12 tanesi bulundu"}},
        PairsForms{
            "el",
            {"βρέθηκαν 0 από τα 12 ζευγάρια", "βρέθηκε 1 από τα 12 ζευγάρια", "βρέθηκαν 2 από τα 12 ζευγάρια",
             "βρέθηκαν 3 από τα 12 ζευγάρια", "βρέθηκαν 5 από τα 12 ζευγάρια", "βρέθηκαν 11 από τα 12 ζευγάρια",
             "βρέθηκαν 12 από τα 12 ζευγάρια"}},
        PairsForms{
            "vi",
            {"đã tìm được 0 trong số 12 cặp", "đã tìm được 1 trong số 12 cặp", "đã tìm được 2 trong số 12 cặp",
             "đã tìm được 3 trong số 12 cặp", "đã tìm được 5 trong số 12 cặp", "đã tìm được 11 trong số 12 cặp",
             "đã tìm được 12 trong số 12 cặp"}},
        PairsForms{"hi",
                   {"12 में से 0 जोड़ियाँ मिलीं", "12 में से 1 जोड़ी मिली", "12 में से 2 जोड़ियाँ मिलीं", "12 में से 3 जोड़ियाँ मिलीं",
                    "12 में से 5 जोड़ियाँ मिलीं", "12 में से 11 जोड़ियाँ मिलीं", "12 में से 12 जोड़ियाँ मिलीं"}},
        PairsForms{"ko",
                   {"찾은 짝 0 (총 12)", "찾은 짝 1 (총 12)", "찾은 짝 2 (총 12)", "찾은 짝 3 (총 12)",
                    "찾은 짝 5 (총 12)", "찾은 짝 11 (총 12)", "찾은 짝 12 (총 12)"}},
        PairsForms{
            "he",
            {"נמצאו 0 מתוך 12 זוגות", "נמצא 1 מתוך 12 זוגות", "נמצאו 2 מתוך 12 זוגות", "נמצאו 3 מתוך 12 זוגות",
             "נמצאו 5 מתוך 12 זוגות", "נמצאו 11 מתוך 12 זוגות", "נמצאו 12 מתוך 12 זוגות"}},
        PairsForms{"zh_TW",
                   {"已找到 0 對（共 12 對）", "已找到 1 對（共 12 對）", "已找到 2 對（共 12 對）",
                    "已找到 3 對（共 12 對）", "已找到 5 對（共 12 對）", "已找到 11 對（共 12 對）",
                    "已找到 12 對（共 12 對）"}}),
    [](const ::testing::TestParamInfo<PairsForms>& param) {
        std::string name = param.param.code;
        std::erase(name, '_');
        return name;
    });

// The language spoken for the session's settings, by gettext's rule, by
// which desktops read the menu entry's translations (GLib's menus differ
// under C alone, where they still follow LANGUAGE).
struct Choice {
    const char* name;
    LocaleSettings settings;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    const char* spoken;
    // Where the system has no locale aliases: Debian 14's C library no
    // longer ships /usr/share/locale/locale.alias, and gettext there takes
    // "japanese" as a name like any other. (Its gettext also ignores
    // LANGUAGE under C.UTF-8, unlike Debian 12's and 13's, which the rows
    // with C.UTF-8 follow.)
    const char* spokenWithoutAliases = nullptr;
};

void PrintTo(const Choice& c, std::ostream* os) { *os << c.name; }

class LanguageChoice : public ::testing::TestWithParam<Choice> {};

TEST_P(LanguageChoice, IsTheOneGettextMakes) {
    const Choice& c = GetParam();
    const std::unique_ptr<QTranslator> translator = builtinTranslator(catalogueNames(c.settings));
    ASSERT_NE(translator, nullptr);
    const bool aliases = QFile::exists(QStringLiteral("/usr/share/locale/locale.alias"));
    EXPECT_EQ(translator->language().toStdString(),
              !aliases && c.spokenWithoutAliases ? c.spokenWithoutAliases : c.spoken);
}

const QString kCUtf8 = QStringLiteral("C.UTF-8");

INSTANTIATE_TEST_SUITE_P(
    Settings, LanguageChoice,
    ::testing::Values(
        // The C locale asks for the program's own texts, whatever LANGUAGE says;
        // no locale at all is the C locale. C.UTF-8 is a locale of its own.
        Choice{"LanguageUnderLcAllC", {"de", "C", {}, {}}, "en"},
        Choice{"LanguageUnderPosix", {"de", "POSIX", {}, {}}, "en"},
        Choice{"LanguageUnderLangC", {"de", {}, {}, "C"}, "en"},
        Choice{"LanguageWithoutLocale", {"de", {}, {}, {}}, "en"},
        Choice{"LanguageUnderLcMessagesC", {"de", {}, "C", "de_DE.UTF-8"}, "en"},
        Choice{"LanguageUnderCUtf8", {"de", {}, {}, kCUtf8}, "de"},
        // LANGUAGE's list in its order; an entry finds its less specific
        // forms, never a more specific one.
        Choice{"FrenchThenGerman", {"fr:de", {}, {}, "de_DE.UTF-8"}, "fr"},
        Choice{"UnknownThenJapanese", {"nl:ja", {}, {}, kCUtf8}, "ja"},
        Choice{"AustrianGerman", {"de_AT", {}, {}, kCUtf8}, "de"},
        Choice{"PortugueseIsNotBrazilian", {"pt", {}, {}, "pt_PT.UTF-8"}, "en"},
        Choice{"EuropeanPortugueseIsNotBrazilian", {"pt_PT:pt", {}, {}, "pt_PT.UTF-8"}, "en"},
        Choice{"EuropeanPortugueseAlone", {"pt_PT", {}, {}, kCUtf8}, "en"},
        Choice{"BrazilianPortuguese", {"pt_BR:pt", {}, {}, kCUtf8}, "pt_BR"},
        Choice{"ChineseIsNotSimplifiedChinese", {"zh", {}, {}, kCUtf8}, "en"},
        // C or POSIX in LANGUAGE's list ends it: the program's own texts from there.
        Choice{"CBeforeFrench", {"C:fr", {}, {}, "fr_FR.UTF-8"}, "en"},
        Choice{"PosixBeforeGerman", {"POSIX:de", {}, {}, kCUtf8}, "en"},
        Choice{"FrenchBeforeC", {"fr:C:de", {}, {}, kCUtf8}, "fr"},
        Choice{"UnknownThenC", {"nl:C:fr", {}, {}, kCUtf8}, "en"},
        // A locale alias of the system (/usr/share/locale/locale.alias, package
        // locales) stands for its value, in any case, in the locale and in LANGUAGE.
        Choice{"AliasAsLang", {{}, {}, {}, "japanese"}, "ja", "en"},
        Choice{"AliasInCapitals", {{}, "Russian", {}, {}}, "ru", "en"},
        Choice{"AliasInLanguage", {"deutsch:fr", {}, {}, kCUtf8}, "de", "fr"},
        Choice{"AliasOfALocaleName", {{}, {}, {}, "ja_JP"}, "ja"},
        // An unknown LANGUAGE does not fall back to the locale, an empty one does.
        Choice{"UnknownLanguage", {"nl", {}, {}, "fr_FR.UTF-8"}, "en"},
        Choice{"EmptyLanguage", {{}, {}, {}, "fr_FR.UTF-8"}, "fr"},
        Choice{"OnlyColons", {"::", {}, {}, "fr_FR.UTF-8"}, "en"},
        // Without LANGUAGE: LC_ALL, then LC_MESSAGES, then LANG.
        Choice{"LangOnly", {{}, {}, {}, "pt_BR.UTF-8"}, "pt_BR"},
        Choice{"LcMessagesOnly", {{}, {}, "it_IT.UTF-8", {}}, "it"},
        Choice{"LcAllBeforeTheOthers", {{}, "es_ES.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}, "es"},
        Choice{"LcMessagesBeforeLang", {{}, {}, "uk_UA.UTF-8", "ru_RU.UTF-8"}, "uk"},
        Choice{"LocaleWithModifier", {{}, {}, {}, "ru_UA.UTF-8@euro"}, "ru"},
        Choice{"Polish", {{}, {}, {}, "pl_PL.UTF-8"}, "pl"}, Choice{"Arabic", {{}, {}, {}, "ar_EG.UTF-8"}, "ar"},
        Choice{"SimplifiedChinese", {{}, {}, {}, "zh_CN.UTF-8"}, "zh_CN"},
        Choice{"TraditionalChinese", {{}, {}, {}, "zh_TW.UTF-8"}, "zh_TW"},
        // Hong Kong's Chinese is a catalogue of its own to gettext, Taiwan's
        // only where LANGUAGE names it after.
        Choice{"HongKongChineseIsNotTaiwans", {{}, {}, {}, "zh_HK.UTF-8"}, "en"},
        Choice{"HongKongThenTaiwan", {"zh_HK:zh_TW", {}, {}, "zh_HK.UTF-8"}, "zh_TW"}),
    [](const ::testing::TestParamInfo<Choice>& param) { return std::string(param.param.name); });

TEST(LanguageChoice, TriesALocaleNameFromTheMostSpecificFormDown) {
    EXPECT_EQ(catalogueNames({{}, {}, {}, QStringLiteral("de_DE.UTF-8@euro")}),
              (QStringList{"de_DE.UTF-8@euro", "de_DE.utf8@euro", "de_DE@euro", "de.UTF-8@euro", "de.utf8@euro",
                           "de@euro", "de_DE.UTF-8", "de_DE.utf8", "de_DE", "de.UTF-8", "de.utf8", "de"}));
    EXPECT_EQ(catalogueNames({QStringLiteral("sr@latin:pt_BR"), {}, {}, kCUtf8}),
              (QStringList{"sr@latin", "sr", "pt_BR", "pt"}));
}

// A translation still in progress plays: what it has is spoken in its
// language, and every text it lacks or has unfinished in English.
TEST(Untranslated, ATranslationWithTextsMissingPlaysWithThoseInEnglish) {
    QTranslator partial;
    ASSERT_TRUE(partial.load(QStringLiteral(":/partial/partial_de.qm")));
    installTranslator(partial);
    Language expected = kEnglish;
    expected.tile8FaceDown = "verdeckt";
    expected.faces.at(0) = "Stern";
    {
        TranslatedWindow t{QStringLiteral("nl")};  // the English file under the partial one
        expectSpokenIn(expected, t);
    }
    removeTranslator(partial);
}

TEST(Untranslated, AnUnknownLanguageIsSpokenInEnglish) {
    TranslatedWindow t{QStringLiteral("nl_NL")};
    ASSERT_NE(t.translator, nullptr);
    EXPECT_EQ(t.translator->language(), QStringLiteral("en"));
    expectSpokenIn(kEnglish, t);
}

TEST(Untranslated, AnUnknownLanguageShowsTheEnglishPictures) {
    TranslatedWindow t{QStringLiteral("nl_NL")};
    EXPECT_EQ(pictureLanguage(), QStringLiteral("en"));
    expectShown(shownBy(*t.window), builtIn(QStringLiteral(":/")));
}

}  // namespace
}  // namespace parvona::ui
