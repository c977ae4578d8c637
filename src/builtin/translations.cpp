// Loading the built-in translations. Only the resources are looked at: the
// program reads no translation file from the disc, and none of the toolkit's
// own (the one text of the toolkit's that a player can meet, the OK of the
// error box, reads the same in every language shipped).
#include "translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

#include <vector>

namespace parvona::ui {

namespace {

const QString kDirectory = QStringLiteral(":/i18n");
const QString kName = QStringLiteral("parvona");

// Installed translators, the last one speaking; only the window's thread
// installs and asks. Process-wide as the application's own list of
// translators is, which this mirrors because Qt gives no way to read that
// one; each translator is owned by whoever installed it (the session's by
// the application object).
std::vector<QTranslator*>& installed() {
    static std::vector<QTranslator*> translators;
    return translators;
}

QString environment(const char* name) { return qEnvironmentVariable(name); }

// A locale name and its less specific forms, in gettext's order: of
// language[_territory][.codeset][@modifier], every choice of the optional
// parts, the most specific first, the codeset also in its normalised form
// ("UTF-8" as "utf8").
QStringList lessSpecific(QString name) {
    QString parts[4];  // the normalised codeset, the codeset, the territory, the modifier
    if (const qsizetype at = name.indexOf(QLatin1Char('@')); at >= 0) {
        parts[3] = name.mid(at);
        name.truncate(at);
    }
    if (const qsizetype dot = name.indexOf(QLatin1Char('.')); dot >= 0) {
        parts[1] = name.mid(dot);
        name.truncate(dot);
        bool digitsOnly = true;
        for (const QChar c : parts[1].mid(1))
            if (c.isLetterOrNumber()) {
                parts[0] += c.toLower();
                digitsOnly = digitsOnly && c.isDigit();
            }
        parts[0].prepend(digitsOnly ? QStringLiteral(".iso") : QStringLiteral("."));
        if (parts[0] == parts[1]) parts[0].clear();
    }
    if (const qsizetype underscore = name.indexOf(QLatin1Char('_')); underscore >= 0) {
        parts[2] = name.mid(underscore);
        name.truncate(underscore);
    }
    if (name.isEmpty()) return {};
    int present = 0;
    for (int bit = 0; bit < 4; ++bit)
        if (!parts[bit].isEmpty()) present |= 1 << bit;
    QStringList out;
    for (int choice = present; choice >= 0; --choice) {
        // Only parts the name has, and one codeset at a time.
        if ((choice & ~present) != 0 || (choice & 3) == 3) continue;
        QString candidate = name;
        for (int bit : {2, 1, 0, 3})
            if (choice & (1 << bit)) candidate += parts[bit];
        out << candidate;
    }
    return out;
}

// The system's locale aliases ("japanese" for "ja_JP.eucJP"), which gettext
// reads from this file alone. Each line holds an alias and its value; a line
// that starts with '#' is a comment; aliases are compared without case.
// Read once for the process, as gettext does: the system's file does not
// change under a game, and the language is chosen anew by every translator
// made (the tests make many).
const QHash<QString, QString>& localeAliases() {
    static const QHash<QString, QString> aliases = [] {
        QHash<QString, QString> out;
        QFile file(QStringLiteral("/usr/share/locale/locale.alias"));
        if (!file.open(QIODevice::ReadOnly)) return out;
        while (!file.atEnd()) {
            const QList<QByteArray> words = file.readLine().simplified().split(' ');
            if (words.size() < 2 || words.front().isEmpty() || words.front().startsWith('#')) continue;
            const QString alias = QString::fromUtf8(words.at(0)).toLower();
            // The first line of an alias counts, as in gettext.
            if (!out.contains(alias)) out.insert(alias, QString::fromUtf8(words.at(1)));
        }
        return out;
    }();
    return aliases;
}

// gettext takes an alias's value in place of the name itself, once.
QString expandAlias(const QString& name) { return localeAliases().value(name.toLower(), name); }

bool isCLocale(const QString& name) { return name == QLatin1String("C") || name == QLatin1String("POSIX"); }

}  // namespace

LocaleSettings LocaleSettings::fromEnvironment() {
    return {environment("LANGUAGE"), environment("LC_ALL"), environment("LC_MESSAGES"), environment("LANG")};
}

QStringList catalogueNames(const LocaleSettings& settings) {
    QString locale = settings.lcAll;
    if (locale.isEmpty()) locale = settings.lcMessages;
    if (locale.isEmpty()) locale = settings.lang;
    // The C locale's messages are the program's own, which POSIX fixes:
    // that is how any program is asked for English.
    if (locale.isEmpty() || isCLocale(locale)) return {};
    const QStringList wanted = settings.language.isEmpty()
                                   ? QStringList{locale}
                                   : settings.language.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    QStringList out;
    for (const QString& name : wanted) {
        // C or POSIX in the list asks for the program's own texts from there
        // on: gettext stops looking at it.
        if (isCLocale(name)) break;
        for (const QString& candidate : lessSpecific(expandAlias(name)))
            if (!out.contains(candidate)) out << candidate;
    }
    return out;
}

std::unique_ptr<QTranslator> builtinTranslator(const QStringList& names) {
    auto translator = std::make_unique<QTranslator>();
    for (const QString& name : names) {
        // The exact file only: QTranslator's own search would go on from a
        // name to less specific ones itself, past the order of `names`.
        const QString file =
            kDirectory + QLatin1Char('/') + kName + QLatin1Char('_') + name + QStringLiteral(".qm");
        if (QFile::exists(file) && translator->load(file)) return translator;
    }
    if (translator->load(kName + QStringLiteral("_en"), kDirectory)) return translator;
    return nullptr;
}

std::unique_ptr<QTranslator> builtinTranslator() {
    return builtinTranslator(catalogueNames(LocaleSettings::fromEnvironment()));
}

void installSessionTranslator() {
    // Owned by the application, so that it lives as long as the texts it gives.
    std::unique_ptr<QTranslator> translator = builtinTranslator();
    if (!translator) return;
    translator->setParent(QCoreApplication::instance());
    installTranslator(*translator.release());
}

void installTranslator(QTranslator& translator) {
    QCoreApplication::installTranslator(&translator);
    installed().push_back(&translator);
}

void removeTranslator(QTranslator& translator) {
    QCoreApplication::removeTranslator(&translator);
    std::erase(installed(), &translator);
}

QString pictureLanguage() { return installed().empty() ? QStringLiteral("en") : installed().back()->language(); }

}  // namespace parvona::ui
