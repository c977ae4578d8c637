#include "spoken_texts.h"

#include <QCoreApplication>
#include <QStringList>
#include <string_view>

#include "shipped_pictures.h"

namespace parvona::ui::spoken {

QString faceOf(const TileShown& shown) {
    const std::string_view path = shown.picture;
    const std::string_view file = path.substr(path.find_last_of('\\') + 1);
    for (const shipped::Face& face : shipped::kFaces)
        if (file == face.file) return QCoreApplication::translate("Face", face.name);
    //: A face-up tile whose picture is none of the shipped ones.
    return QCoreApplication::translate("Face", "face up");
}

// What a tile shows, and nothing more: a player hears it before anything
// else, and after Space it is all the news; where the tile lies is its
// description, which a screen reader reads after it on arrival and on
// request. Each state is one whole phrase, so that a translation can order
// its words.
QString tile(const facts::ShownTiles& tiles, int index) {
    const TileShown& shown = tiles.at(std::size_t(index));
    //: A tile that shows its back.
    if (shown.faceDown) return QCoreApplication::translate("Tile", "face down");
    if (facts::matched(tiles, index))
        //: %1 is the name of the tile's picture; the pair has been found.
        return QCoreApplication::translate("Tile", "%1, matched").arg(faceOf(shown));
    return faceOf(shown);
}

QString place(int index) {
    //: A tile's place: rows 1 to 4 from the top, columns 1 to 6 from the left.
    return QCoreApplication::translate("Tile", "row %1, column %2")
        .arg(board::rowOf(index) + 1)
        .arg(board::columnOf(index) + 1);
}

QString clock(const QString& caption) {
    bool number = false;
    const int seconds = caption.toInt(&number);
    if (!number) return caption;
    // Languages differ in what counts as one at 0 (Brazilian Portuguese takes
    // 0 as one when counting, but says "Faltam 0 segundos" of what is left):
    // the time run out is a text of its own, for each to say its own way.
    //: The clock at 0: the time has run out.
    if (seconds == 0) return QCoreApplication::translate("Clock", "0 seconds left");
    return QCoreApplication::translate("Clock", "%n seconds left", nullptr, seconds);
}

QString status(const facts::ShownTiles& tiles, const std::string& caption, bool wonPanelShown,
               bool lostPanelShown) {
    const int found = facts::pairsFound(tiles);
    //: How many pairs the player has found so far, out of the 12 of a game.
    const QString pairs = QCoreApplication::translate("Status", "%n of 12 pairs found", nullptr, found);
    if (wonPanelShown) {
        // Not the clock's own text, which stands alone as a sentence of its own.
        const int left = QString::fromStdString(caption).toInt();
        //: The seconds left, as %2 of "You won the game, %1, %2": written as words within that
        //: sentence (no capital), where the clock's own "%n seconds left" stands alone.
        const QString secondsWithin = QCoreApplication::translate("Status", "%n seconds left", nullptr, left);
        //: The status once the game is won: %1 is how many pairs were found, %2 the seconds left.
        return QCoreApplication::translate("Status", "You won the game, %1, %2").arg(pairs, secondsWithin);
    }
    if (lostPanelShown)
        //: The status once the time is up: %1 is how many pairs were found.
        return QCoreApplication::translate("Status", "Time is up, you lost the game, %1").arg(pairs);
    QStringList parts{clock(QString::fromStdString(caption)), pairs};
    if (const int waiting = facts::waitingTile(tiles); waiting >= 0)
        //: The first tile of a turn, face up: %1 is its number, %2 the name of its picture.
        parts << QCoreApplication::translate("Status", "tile %1, %2, waits for its pair")
                     .arg(QString::number(waiting + 1), faceOf(tiles.at(std::size_t(waiting))));
    //: Between the parts of the status (the seconds left, the pairs found, the waiting tile):
    //: the language's own comma and space, as in "You won the game, %1, %2".
    return parts.join(QCoreApplication::translate("Status", ", "));
}

QString keys() {
    //: The keys, told by F1. The jump keys go by their place on the keyboard: the number row's 1 to 6,
    //: and the four keys under its 1 to 4, which are Q, W, E, R on a US keyboard; name the letters that
    //: the language's usual layout has there (A, Z, E, R on a French one).
    return QCoreApplication::translate("Window",
                                       "Arrows move; 1 to 6 jump to a column, Q, W, E, R to a row; Space turns a "
                                       "tile; S tells the time and the pairs; F1 repeats this.");
}

QString opening(const facts::ShownTiles& tiles, const std::string& caption, bool begun, bool wonPanelShown,
                bool lostPanelShown, bool allKeys) {
    const QString now = status(tiles, caption, wonPanelShown, lostPanelShown);
    if (wonPanelShown || lostPanelShown)
        //: The opening once the game has ended: %1 is the status, which tells how it ended.
        return QCoreApplication::translate("Window", "%1. Space on OK ends the game.").arg(now);
    const QString told = allKeys ? keys()
                                 //: The end of the opening, heard when the game starts or a screen reader
                                 //: joins it; F1 tells every key.
                                 : QCoreApplication::translate("Window", "Space turns a tile, F1 tells the keys.");
    if (begun)
        //: The opening of a game under way: %1 is the status, with the seconds left and the pairs found;
        //: %2 the keys.
        return QCoreApplication::translate("Window", "Find the 12 pairs among the 24 tiles: %1. %2").arg(now, told);
    //: The opening of a game before its first second: %1 is the keys.
    return QCoreApplication::translate("Window", "Find the 12 pairs within 80 seconds. %1").arg(told);
}

QString turnBack(int first, int second) {
    //: A pair that did not match has just turned face down; %1 and %2 are the tiles' numbers.
    return QCoreApplication::translate("Tile", "Tiles %1 and %2, face down").arg(first + 1).arg(second + 1);
}

QString wonPanel() { return QCoreApplication::translate("Panel", "Congratulations! You found all the pairs."); }

QString lostPanel() { return QCoreApplication::translate("Panel", "Time is up. You lost the game."); }

QString panelButton() {
    //: The panels' button, whose picture reads OK.
    return QCoreApplication::translate("Panel", "OK");
}

}  // namespace parvona::ui::spoken
