// Every picture of the game, drawn at 1x or natively at 2x (`scale` 2).
#pragma once

#include <QImage>

namespace parvona::tools {

// Built into the program.
QImage drawBackground(int scale);  // 800 x 600
QImage drawTileBack(int scale);    // 90 x 90
QImage drawWinPanel(int scale);    // 280 x 150
QImage drawLosePanel(int scale);   // 280 x 150
QImage drawOkButton(int scale);    // 132 x 30
QImage drawIcon(int size);         // size x size, with transparency

// The picture folder.
inline constexpr int kFaceCount = 12;
QImage drawFace(int faceId, int scale);  // 90 x 90, faceId 0..11
QImage drawFaceDown(int scale);          // 90 x 90

}  // namespace parvona::tools
