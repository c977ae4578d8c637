// Every picture of the game, drawn at 1x or natively at 2x (`scale` 2).
#pragma once

#include <QImage>
#include <QString>

#include "shipped_pictures.h"

namespace parvona::tools {

// Built into the program. The background and the panels carry a word each
// (picture_words.h), drawn at most as large as the English one.
QImage drawBackground(int scale, const QString& time);  // 800 x 600
QImage drawTileBack(int scale);                         // 90 x 90
QImage drawWinPanel(int scale, const QString& word);    // 280 x 150
QImage drawLosePanel(int scale, const QString& word);   // 280 x 150
// Where the panels draw their words.
struct LetteringPlace;
LetteringPlace winLettering();
LetteringPlace loseLettering();
QImage drawOkButton(int scale);  // 132 x 30
QImage drawIcon(int size);       // size x size, with transparency

// The picture folder.
QImage drawFace(ui::shipped::Drawing drawing, int scale);  // 90 x 90
QImage drawFaceDown(int scale);                            // 90 x 90

}  // namespace parvona::tools
