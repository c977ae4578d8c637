// The program's texts in the player's language: the translations built into
// the program as Qt resources (:/i18n/parvona_<language>.qm), chosen by the
// session's languages as the toolkit reads them (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG), and English for any other language and any text a
// translation lacks. The built-in pictures that carry words follow the same
// choice.
#pragma once

#include <QLocale>
#include <QTranslator>
#include <memory>

namespace parvona::ui {

// The built-in translation for the first of `locale`'s languages that the
// program has, else the English one, which holds only the plural forms of
// the English texts. Null only if the resources are missing altogether.
std::unique_ptr<QTranslator> builtinTranslator(const QLocale& locale = QLocale::system());

// Installs builtinTranslator() on the application, which must exist, before
// the window is built (the window's texts are set as it is built) and before
// the built-in pictures are first asked for.
void installSessionTranslator();

// Installs `translator`, one from builtinTranslator(), on the application
// and makes its language the pictures' (pictureLanguage()), until
// removeTranslator(translator). The caller keeps it alive until then.
void installTranslator(QTranslator& translator);
void removeTranslator(QTranslator& translator);

// The language of the translation installed last, as the translator reports
// it ("de", "pt_BR"), in which the built-in pictures' words are drawn; "en"
// while there is none.
QString pictureLanguage();

}  // namespace parvona::ui
