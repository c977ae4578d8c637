// Reading one face picture from the picture folder, as a reveal does: the file
// read anew and decoded, every time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "picture_file.h"

namespace {

void BM_LoadPictureFile90x90(benchmark::State& state) {
    const std::string gamePath = "c:\\parvona\\a.gif";
    const std::string host =
        parvona::assets::hostPath(gamePath, parvona::assets::driveCRootFor(PARVONA_BENCH_BIN_DIR));
    if (!std::filesystem::exists(host)) {
        state.SkipWithError(("no picture at " + host).c_str());
        return;
    }
    for (auto _ : state) {
        auto image = parvona::assets::loadPictureFile(gamePath, host);
        benchmark::DoNotOptimize(image.argb.data());
    }
}
BENCHMARK(BM_LoadPictureFile90x90);

}  // namespace

BENCHMARK_MAIN();
