// What the player's language costs at start-up: the built-in translation
// chosen for the session's languages and loaded from the resources, as the
// program does before it builds its window, for a language the game has and
// for one it falls back to English from; and one text looked up through the
// installed translation, as the window does for each of its texts.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTranslator>

#include <memory>

#include "translations.h"

namespace {

// The catalogue names of a session with LANG=`locale` only.
void loadFor(benchmark::State& state, const char* locale) {
    const parvona::ui::LocaleSettings settings{{}, {}, {}, QString::fromLatin1(locale)};
    for (auto _ : state) {
        std::unique_ptr<QTranslator> translator =
            parvona::ui::builtinTranslator(parvona::ui::catalogueNames(settings));
        if (!translator) {
            state.SkipWithError("no built-in translation");
            return;
        }
        benchmark::DoNotOptimize(translator.get());
    }
}

void BM_LoadTranslationGerman(benchmark::State& state) { loadFor(state, "de_DE.UTF-8"); }
BENCHMARK(BM_LoadTranslationGerman);

void BM_LoadTranslationBrazilianPortuguese(benchmark::State& state) { loadFor(state, "pt_BR.UTF-8"); }
BENCHMARK(BM_LoadTranslationBrazilianPortuguese);

// Every language of the locale is tried before the English file is taken.
void BM_LoadTranslationUnknownFallsBackToEnglish(benchmark::State& state) { loadFor(state, "nl_NL.UTF-8"); }
BENCHMARK(BM_LoadTranslationUnknownFallsBackToEnglish);

void BM_TranslateOneText(benchmark::State& state) {
    const std::unique_ptr<QTranslator> translator =
        parvona::ui::builtinTranslator(QStringList{QStringLiteral("de")});
    if (!translator) {
        state.SkipWithError("no built-in translation");
        return;
    }
    QCoreApplication::installTranslator(translator.get());
    for (auto _ : state) benchmark::DoNotOptimize(QCoreApplication::translate("Tile", "Tile %1, face down"));
    QCoreApplication::removeTranslator(translator.get());
}
BENCHMARK(BM_TranslateOneText);

}  // namespace

int main(int argc, char** argv) {
    // The program installs its translation on an application object.
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
