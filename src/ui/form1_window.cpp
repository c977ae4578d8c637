// The main window: created from its design, in design order, so that later
// controls lie above earlier ones just as the design stacks them.
#include "form1_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QPainter>

#include "accessibility.h"
#include "builtin_pictures.h"
#include "picture_file.h"
#include "pixel_ratio.h"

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

QPoint tileOrigin(int index) { return {64 + 104 * (index % 6), 96 + 104 * (index / 6)}; }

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
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Parvona"));
    setWindowIcon(builtinIcon());
    resize(kRestoredClientSize);
    build();

    Dispatcher::Reporter reporter = options.reporter;
    if (!reporter) reporter = [this](const std::string& text) { report(text); };
    Dispatcher::Quit quit = options.quit;
    if (!quit) quit = [](int status) { QCoreApplication::exit(status); };
    dispatcher_ = std::make_unique<Dispatcher>(std::move(reporter), std::move(quit), [this] {
        mal_->stop();
        orasM_->stop();
    });
    RuntimeControls controls;
    static_assert(std::tuple_size_v<decltype(controls.tiles)> == kTiles);
    controls.tiles = tiles_;
    controls.label1 = label1_;
    controls.mal = mal_;
    controls.orasM = orasM_;
    controls.picture2 = picture2_;
    controls.command2 = command2_;
    controls.picture3 = picture3_;
    controls.command3 = command3_;
    runtime_ = std::make_unique<QtRuntime>(
        controls, *dispatcher_, options.driveCRoot.empty() ? besideProgram() : options.driveCRoot);
    game_ = std::make_unique<game::Form1>(*runtime_);

    for (Tile* t : tiles_) connectHandler(t, &game::Form1::Image1_Click);
    connectHandler(mal_, &QTimer::timeout, &game::Form1::mal_Timer);
    connectHandler(orasM_, &QTimer::timeout, &game::Form1::oras_m_Timer);
    connectHandler(command2_, &QPushButton::clicked, &game::Form1::Command2_Click);
    connectHandler(command3_, &QPushButton::clicked, &game::Form1::Command3_Click);
    attachAccessibility(*this);
}

Form1Window::~Form1Window() = default;

void Form1Window::build() {
    const QPixmap ok = builtinPicture(Builtin::Ok);
    auto addPanel = [&](const char* panelName, Builtin picture, const char* buttonName,
                        Panel*& panel, PictureButton*& button) {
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
    addPanel("Picture2", Builtin::Win, "Command2", picture2_, command2_);
    addPanel("Picture3", Builtin::Lose, "Command3", picture3_, command3_);

    auto addTimer = [this](const char* name) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setTimerType(Qt::PreciseTimer);
        t->setInterval(game::Form1::kTimerIntervalMs);
        return t;
    };
    mal_ = addTimer("mal");
    orasM_ = addTimer("oras_m");

    addCreditLabel("Label4",
                   QStringLiteral("Visit our web site:                              www.example.org"),
                   QColor(62, 87, 189), kLabel4Place);
    addCreditLabel("Label3", QStringLiteral("parvona@example.org"), QColor(0, 128, 0), kLabel3Place);
    addCreditLabel("Label2", QStringLiteral("Parvona, a memory game"), QColor(224, 224, 224),
                   kLabel2Place);

    for (int i = 0; i < 12; ++i) addTile(i);

    label1_ = new QLabel(QStringLiteral("80"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(kLabel1Place);
    QFont clock(QStringLiteral("Arial"));
    clock.setStyleHint(QFont::SansSerif);
    clock.setPixelSize(kClockFontPixels);
    label1_->setFont(clock);
    QPalette palette = label1_->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    palette.setColor(QPalette::Window, Qt::black);  // set, but not painted
    label1_->setPalette(palette);
    label1_->setAutoFillBackground(false);
    label1_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label1_->setWordWrap(true);
    label1_->setMargin(0);

    for (int i = 12; i < kTiles; ++i) addTile(i);

    setTabOrder(command3_, command2_);
    keys_ = new BoardKeys(*this, tiles_, {command2_, command3_});
}

QLabel* Form1Window::addCreditLabel(const char* name, const QString& text, QColor colour, QRect place) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kCreditFontPixels);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Window, Qt::black);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setMargin(0);
    return label;
}

void Form1Window::addTile(int index) {
    auto* t = new Tile(index, this);
    t->setObjectName(QStringLiteral("Image1(%1)").arg(index));
    t->move(tileOrigin(index));
    t->setPicture(builtinPicture(Builtin::TileBack));
    tiles_.at(static_cast<std::size_t>(index)) = t;
}

QWidget* Form1Window::control(Control which) const {
    switch (which) {
    case Control::Picture2: return picture2_;
    case Control::Command2: return command2_;
    case Control::Picture3: return picture3_;
    case Control::Command3: return command3_;
    }
    return nullptr;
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

void Form1Window::report(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Parvona"), QString::fromStdString(text),
                    QMessageBox::Ok, isVisible() ? this : nullptr);
    box.exec();
}

}  // namespace parvona::ui
