// Loading the built-in translations. Only the resources are looked at: the
// program reads no translation file from the disc, and none of the toolkit's
// own (the one text of the toolkit's that a player can meet, the OK of the
// error box, reads the same in every language shipped).
#include "translations.h"

#include <QCoreApplication>

namespace parvona::ui {

namespace {

const QString kDirectory = QStringLiteral(":/i18n");
const QString kName = QStringLiteral("parvona");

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
    QCoreApplication::installTranslator(translator.release());
}

}  // namespace parvona::ui
