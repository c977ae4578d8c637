// The words drawn into the built-in pictures, in English and in every
// language the game is translated into.
#pragma once

#include <QDir>
#include <QString>

#include <map>

namespace parvona::tools {

struct PictureWords {
    QString win;   // across the top of the win panel
    QString lose;  // across the top of the lose panel
    QString time;  // on the plate over the clock, in the background
};

PictureWords englishWords();

// The words in each language of a translations/parvona_<language>.ts file
// in `translations`, by the language the file names (as the program's
// translator reports it: "de", "pt_BR"). A word that a file lacks, or has
// still marked unfinished, stays English, as the program's texts do. English
// itself is left out, and so is a language whose words are all English, so
// that the program shows the English pictures for it.
std::map<QString, PictureWords> translatedWords(const QDir& translations);

}  // namespace parvona::tools
