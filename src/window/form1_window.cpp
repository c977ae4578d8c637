// The main window: created from its design, in design order, so that later
// controls lie above earlier ones just as the design stacks them.
#include "form1_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QPainter>

#include "basic.h"
#include "builtin_pictures.h"
#include "credit_label.h"
#include "picture_file.h"
#include "pixel_ratio.h"
#include "translations.h"

namespace parvona::ui {

namespace {

constexpr QRect kPanelPlace{224, 224, 280, 150};
constexpr QRect kButtonPlace{72, 80, 133, 33};
constexpr QRect kLabel1Place{352, 32, 73, 33};
constexpr QRect kLabel2Place{592, 16, 177, 17};
constexpr QRect kLabel3Place{592, 32, 161, 17};
constexpr QRect kLabel4Place{592, 48, 177, 25};

// The design is laid out at 15 twips per pixel, i.e. 96 dots per inch, so
// its point sizes are given here as pixel sizes: 20.25 pt and 8.25 pt.
constexpr int kClockFontPixels = 27;
constexpr int kCreditFontPixels = 11;

// Kept as bytes from end to end: the folder's name may not be valid text.
// The toolkit's answer serves only where the system keeps no record of the
// program's file. Empty when neither knows, which the first picture reports.
std::string besideProgram() {
    std::optional<std::string> folder = assets::programFolder();
    if (!folder) {
        const QString dir = QCoreApplication::applicationDirPath();
        if (!dir.isEmpty()) folder = QFile::encodeName(dir).toStdString();
    }
    return folder ? assets::driveCRootFor(*folder) : std::string();
}

}  // namespace

Form1Window::Form1Window(Options options) : QWidget(nullptr) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Parvona"));
    setWindowIcon(builtinIcon());
    resize(kRestoredClientSize);
    build();

    Dispatcher::Reporter reporter = std::move(options.reporter);
    if (!reporter) reporter = [this](const Dispatcher::Failure& failure) { report(failure); };
    Dispatcher::Quit quit = std::move(options.quit);
    if (!quit) quit = [](int status) { QCoreApplication::exit(status); };
    dispatcher_ = std::make_unique<Dispatcher>(std::move(reporter), std::move(quit), [this] {
        controls_.mal->stop();
        controls_.orasM->stop();
    });
    runtime_ = std::make_unique<QtRuntime>(controls_, *dispatcher_,
                                           options.driveCRoot.empty() ? besideProgram() : options.driveCRoot);
    game_ = std::make_unique<game::Form1>(*runtime_);

    for (Tile* t : controls_.tiles) connectHandler(t, &game::Form1::Image1_Click);
    connectHandler(controls_.mal, &QTimer::timeout, &game::Form1::mal_Timer);
    connectHandler(controls_.orasM, &QTimer::timeout, &game::Form1::oras_m_Timer);
    connectHandler(controls_.command2, &QPushButton::clicked, &game::Form1::Command2_Click);
    connectHandler(controls_.command3, &QPushButton::clicked, &game::Form1::Command3_Click);
    accessibility_ = std::make_unique<Accessibility>(*this, controls_, *runtime_);
    // What the handler changed is told to a screen reader before the focus
    // moves on, to the OK of a panel it may have shown: a screen reader
    // speaks the new name of the focused tile only.
    dispatcher_->setAfterHandler([this] {
        accessibility_->afterHandler();
        keys_->afterHandler();
    });
}

Form1Window::~Form1Window() = default;

void Form1Window::build() {
    const QPixmap ok = builtinPicture(Builtin::Ok);
    auto addPanel = [&](const char* panelName, Builtin picture, const char* buttonName, Panel*& panel,
                        PictureButton*& button) {
        panel = new Panel(builtinPicture(picture), this);
        panel->setObjectName(QString::fromLatin1(panelName));
        panel->setGeometry(kPanelPlace);
        panel->setVisible(false);
        button = new PictureButton(ok, panel);
        button->setObjectName(QString::fromLatin1(buttonName));
        button->setGeometry(kButtonPlace);
        // Hidden in its own right: showing the panel does not show it.
        button->setVisible(false);
    };
    addPanel("Picture2", Builtin::Win, "Command2", controls_.picture2, controls_.command2);
    addPanel("Picture3", Builtin::Lose, "Command3", controls_.picture3, controls_.command3);

    auto addTimer = [this](const char* name) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setTimerType(Qt::PreciseTimer);
        t->setInterval(game::Form1::kTimerIntervalMs);
        return t;
    };
    controls_.mal = addTimer("mal");
    controls_.orasM = addTimer("oras_m");

    // The blanks push the address onto the second line; they stay out of the
    // translated words, as does the address.
    const QString address = QStringLiteral("                              www.example.org");
    //: The first line of a credit label, 177 pixels wide; the site's address
    //: follows on the second line.
    const char* const invitation = QT_TRANSLATE_NOOP("Credits", "Visit our web site:");
    addCreditLabel(
        "Label4",
        {QCoreApplication::translate("Credits", invitation) + address, QString::fromLatin1(invitation) + address},
        QColor(62, 87, 189), kLabel4Place);
    addCreditLabel("Label3", {QStringLiteral("parvona@example.org"), QStringLiteral("parvona@example.org")},
                   QColor(0, 128, 0), kLabel3Place);
    //: A credit label, 177 pixels wide, on one line. A right-to-left language starts it with a
    //: right-to-left mark (U+200F), as the game's name comes first.
    const char* const tagline = QT_TRANSLATE_NOOP("Credits", "Parvona, a memory game");
    addCreditLabel("Label2", {QCoreApplication::translate("Credits", tagline), QString::fromLatin1(tagline)},
                   QColor(224, 224, 224), kLabel2Place);

    // The clock comes between the second and the third row of tiles.
    const int beforeClock = board::indexAt(2, 0);
    for (int i = 0; i < beforeClock; ++i) addTile(i);

    auto* label1 = new QLabel(QString::number(game::Form1::kStartSeconds), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(kLabel1Place);
    QFont clock(QStringLiteral("Arial"));
    clock.setStyleHint(QFont::SansSerif);
    clock.setPixelSize(kClockFontPixels);
    label1->setFont(clock);
    QPalette palette = label1->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    palette.setColor(QPalette::Window, Qt::black);  // set, but not painted
    label1->setPalette(palette);
    label1->setAutoFillBackground(false);
    label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label1->setWordWrap(true);
    label1->setMargin(0);
    controls_.label1 = label1;

    for (int i = beforeClock; i < kTiles; ++i) addTile(i);

    setTabOrder(controls_.command3, controls_.command2);
    keys_ = new BoardKeys(*this, controls_.tiles, {controls_.command2, controls_.command3});
}

QLabel* Form1Window::addCreditLabel(const char* name, const Wording& text, QColor colour, QRect place) {
    // The design's family for the letters it has; the translation's letters
    // from a font of its own language, in every session language alike.
    if (creditFamilies_.isEmpty()) {
        // Tahoma where the system has it; else DejaVu Sans, which the package
        // depends on, named: fontconfig's own stand-in is the sans family it
        // prefers, Noto Sans wherever fonts-noto-core is installed, of other
        // metrics.
        const QString tahoma = designFamily(QStringLiteral("Tahoma"));
        creditFamilies_ << (tahoma == QLatin1String("Tahoma") ? tahoma : QStringLiteral("DejaVu Sans"));
        if (const QString own = languageFamily(pictureLanguage()); !own.isEmpty() && !creditFamilies_.contains(own))
            creditFamilies_ << own;
    }
    QFont font;
    font.setFamilies(creditFamilies_);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kCreditFontPixels);
    font.setBold(true);
    // English rather than boxes where no installed font has the language's
    // letters (a Japanese session without a CJK font).
    auto* label = new CreditLabel(drawable(text.translated, font) ? text.translated : text.english, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Window, Qt::black);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    // On the left in every language: right-to-left text runs from the right
    // end of its line, and the line keeps to the left edge.
    label->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop);
    label->setWordWrap(true);
    label->setMargin(0);
    return label;
}

void Form1Window::addTile(int index) {
    auto* t = new Tile(index, this);
    t->setObjectName(QStringLiteral("Image1(%1)").arg(index));
    t->move(board::tileOrigin(index));
    t->setPicture(builtinPicture(Builtin::TileBack));
    controls_.tiles.at(static_cast<std::size_t>(index)) = t;
}

bool Form1Window::load() {
    dispatcher_->run([this] { game_->Form_Load(); });
    return !dispatcher_->ended();
}

void Form1Window::paintEvent(QPaintEvent*) {
    // The background picture at its own size; the button face beyond it.
    // Taken at the first paint, so that its decoding overlaps the start.
    if (background_.isNull()) background_ = builtinPicture(Builtin::Background);
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    drawPicture(p, {0, 0}, background_);
    keys_->paintMark(p);
}

bool Form1Window::focusNextPrevChild(bool next) {
    return keys_ ? keys_->tab(next) : QWidget::focusNextPrevChild(next);
}

void Form1Window::closeEvent(QCloseEvent* event) {
    // No game code runs once the window is closed.
    dispatcher_->end(0);
    event->accept();
}

namespace {

// The English of the sentence that leads the run-time error box, by the
// error's number.
const char* errorSource(std::optional<ErrorNumber> number) {
    // A picture that is missing or cannot be read is the one fault a player
    // can do something about (the game's files); anything else is the game's.
    for (const ErrorNumber picture :
         {ErrorNumber::FileNotFound, ErrorNumber::PathFileAccessError, ErrorNumber::InvalidPicture}) {
        if (number == picture)
            //: The first line of the box shown when a run-time error ends the
            //: game; the technical report follows it, in English.
            return QT_TRANSLATE_NOOP("Error",
                                     "One of the game's pictures could not be read, so the game has to end.");
    }
    //: The first line of the box shown when a run-time error ends the game;
    //: the technical report follows it, in English.
    return QT_TRANSLATE_NOOP("Error", "Something went wrong inside the game, so it has to end.");
}

}  // namespace

QString Form1Window::errorSentence(std::optional<ErrorNumber> number) {
    return QCoreApplication::translate("Error", errorSource(number));
}

void Form1Window::report(const Dispatcher::Failure& failure) {
    // The player, often a child, reads first in their own language what
    // happened; the report under it is for whoever looks into it, word for
    // word as on stderr.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Parvona"), errorSentence(failure.number),
                    QMessageBox::Ok, isVisible() ? this : nullptr);
    // English rather than boxes where no installed font has the language's letters.
    if (!drawable(box.text(), box.font())) box.setText(QString::fromLatin1(errorSource(failure.number)));
    box.setInformativeText(QString::fromStdString(failure.report));
    box.exec();
}

}  // namespace parvona::ui
