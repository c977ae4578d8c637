// The floor: the least that any program on Qt Widgets pays to show this
// board. One window with an 800 x 600 background pixmap, 24 pixmap labels of
// 90 x 90 at the game's places and one text label at the clock's place,
// opened maximised as the game's window is, so that both fill the same
// number of pixels. Its pixmaps are painted, not decoded. To be
// measured like the game, it answers the same few things and nothing more: a
// click on a label shows another pixmap, the second click of a pair turns both
// back after 1000 ms, and the text label counts down once a second.
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

namespace {

constexpr int kTiles = 24;
constexpr int kTileSize = 90;

QPixmap filled(int width, int height, QColor ground, QColor mark) {
    QPixmap pixmap(width, height);
    pixmap.fill(ground);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mark);
    painter.drawEllipse(QRect(width / 4, height / 4, width / 2, height / 2));
    return pixmap;
}

class Board final : public QWidget {
public:
    Board() : background_(filled(800, 600, Qt::black, QColor(40, 40, 40))) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setClipRegion(event->region());
        painter.drawPixmap(0, 0, background_);
    }

private:
    QPixmap background_;
};

class Tile final : public QLabel {
public:
    Tile(int index, QWidget* parent, std::function<void(int)> onClick)
        : QLabel(parent), index_(index), onClick_(std::move(onClick)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) onClick_(index_);
    }

private:
    int index_;
    std::function<void(int)> onClick_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    Board board;
    board.setWindowTitle(QStringLiteral("Floor"));
    board.resize(800, 600);

    const QPixmap back = filled(kTileSize, kTileSize, QColor(90, 0, 0), QColor(220, 30, 30));
    const QPixmap turned = filled(kTileSize, kTileSize, QColor(0, 60, 90), QColor(0, 160, 160));
    std::array<QPixmap, kTiles> faces;
    for (int i = 0; i < kTiles; ++i)
        faces[i] =
            filled(kTileSize, kTileSize, QColor::fromHsv(i * 15, 200, 120), QColor::fromHsv(i * 15, 80, 250));

    std::array<Tile*, kTiles> tiles{};
    int first = -1;
    int second = -1;
    QTimer turnBack;
    turnBack.setSingleShot(true);
    turnBack.setTimerType(Qt::PreciseTimer);
    turnBack.setInterval(1000);
    QObject::connect(&turnBack, &QTimer::timeout, [&] {
        tiles[first]->setPixmap(turned);
        tiles[second]->setPixmap(turned);
        first = second = -1;
    });
    auto click = [&](int index) {
        if (second >= 0 || index == first) return;
        tiles[index]->setPixmap(faces[index]);
        if (first < 0) {
            first = index;
        } else {
            second = index;
            turnBack.start();
        }
    };
    for (int i = 0; i < kTiles; ++i) {
        tiles[i] = new Tile(i, &board, click);
        tiles[i]->setGeometry(64 + 104 * (i % 6), 96 + 104 * (i / 6), kTileSize, kTileSize);
        tiles[i]->setPixmap(back);
    }

    auto* clock = new QLabel(QStringLiteral("80"), &board);
    clock->setGeometry(352, 32, 73, 33);
    clock->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette palette = clock->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    clock->setPalette(palette);

    // Tick n writes 81 - n, so the first visible change comes with tick 2.
    int secs = 80;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1000);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        clock->setText(QString::number(secs));
        if (secs > 0) --secs;
    });
    tick.start();

    board.showMaximized();
    return app.exec();
}
