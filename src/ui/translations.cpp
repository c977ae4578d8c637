// Loading the built-in translations. Only the resources are looked at: the
// program reads no translation file from the disc, and none of the toolkit's
// own (the one text of the toolkit's that a player can meet, the OK of the
// error box, reads the same in every language shipped).
#include "translations.h"

#include <QCoreApplication>

#include <vector>

namespace parvona::ui {

namespace {

const QString kDirectory = QStringLiteral(":/i18n");
const QString kName = QStringLiteral("parvona");

// Installed translators, the last one speaking; only the window's thread
// installs and asks.
std::vector<QTranslator*>& installed() {
    static std::vector<QTranslator*> translators;
    return translators;
}

}  // namespace

std::unique_ptr<QTranslator> builtinTranslator(const QLocale& locale) {
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(locale, kName, QStringLiteral("_"), kDirectory)) return translator;
    if (translator->load(kName + QStringLiteral("_en"), kDirectory)) return translator;
    return nullptr;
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

QString pictureLanguage() {
    return installed().empty() ? QStringLiteral("en") : installed().back()->language();
}

}  // namespace parvona::ui
