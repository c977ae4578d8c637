// The program's texts in the player's language: the translations built into
// the program as Qt resources (:/i18n/parvona_<language>.qm), chosen from the
// session's settings by the rule that gettext programs follow, by which
// desktops show the game's menu entry (a menu built on GLib follows LANGUAGE
// under the C locale too, where every gettext program is English); English
// for any other language and any text a translation lacks.
// The built-in pictures that carry words follow the same choice.
#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>

namespace parvona::ui {

// The settings that choose the language of messages, as the environment
// gives them; an unset variable is empty.
struct LocaleSettings {
    QString language;    // LANGUAGE: a colon-separated list of languages
    QString lcAll;       // LC_ALL
    QString lcMessages;  // LC_MESSAGES
    QString lang;        // LANG

    static LocaleSettings fromEnvironment();
};

// The catalogue names to look for, most wanted first, as gettext looks for
// them: the locale is the first set of LC_ALL, LC_MESSAGES and LANG; under
// the C or POSIX locale (or none) there are none at all, whatever LANGUAGE
// says; otherwise each entry of LANGUAGE in turn up to the first C or POSIX
// there, or the locale itself where LANGUAGE is empty. A name that the
// system's locale.alias lists stands for its value ("japanese" for
// "ja_JP.eucJP"). Each name is followed by its less specific forms
// ("pt_BR.UTF-8" by "pt_BR" and "pt"), never by a more specific one, so
// that "pt" does not find "pt_BR".
QStringList catalogueNames(const LocaleSettings& settings);

// The built-in translation for the first of `names` that the program has,
// else the English one, which holds only the plural forms of the English
// texts. Null only if the resources are missing altogether.
std::unique_ptr<QTranslator> builtinTranslator(const QStringList& names);
// The one for the session's settings.
std::unique_ptr<QTranslator> builtinTranslator();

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
