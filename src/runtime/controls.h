// The window's own kinds of control: an image that raises Click with its
// index, a picture box, and the graphical OK button.
#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QWidget>

namespace parvona::ui {

// An element of Image1: a window-less image over the form. It shows its
// picture at the picture's own size from its top-left corner and takes that
// size; where the picture is clear, what lies beneath it in the window shows.
// A disabled tile looks exactly like an enabled one; it only stops raising
// Click. Its Enabled is its own, not the widget's, so that a tile the rules
// disable keeps the keyboard focus.
class Tile final : public QWidget {
    Q_OBJECT
public:
    Tile(int index, QWidget* parent);

    int index() const { return index_; }
    void setPicture(QPixmap picture);
    bool answersClicks() const { return answersClicks_; }
    void setAnswersClicks(bool answers);
    // Space, Enter and a screen reader's press action: Click, as a mouse
    // click raises it, and nothing on a disabled tile.
    void press();

signals:
    void Click(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int index_;
    QPixmap picture_;
    bool answersClicks_ = true;
    bool pressed_ = false;
};

// A picture box: its picture from the top-left corner, and it takes every
// click that lands on it, so nothing beneath a visible panel is reached.
class Panel final : public QWidget {
    Q_OBJECT
public:
    Panel(QPixmap picture, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
};

// A graphical command button: its picture centred, no text, and no focus
// frame drawn across the picture.
class PictureButton final : public QPushButton {
    Q_OBJECT
public:
    PictureButton(const QPixmap& picture, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Enter clicks it as Space does, as in a dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPixmap picture_;
};

}  // namespace parvona::ui
