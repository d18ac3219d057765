// Preparing and loading the data set from the sample Game folder: the folder check, the
// extraction and the whole load, and the load set against only reading the same 18 files.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "assets/data_set.h"
#include "assets/extract.h"
#include "assets/game_files.h"
#include "formats/game_data.h"
#include "tools/sample_data/sample_data.h"

namespace {

// Builds one temporary folder tree, times the asset functions on it and deletes it at exit. The
// benchmarks reach the tree through folders(), which constructs it once: sample game files are
// written to Game, and Assets is extracted from them. The checks and loads only read those two
// folders, so their order does not matter, while the extraction benchmark writes to a folder of
// its own. The last benchmark times loading and plain reading in turn and reports their ratio.
class SampleFolders {
public:
    SampleFolders() {
        root_ =
            std::filesystem::temp_directory_path() / ("keld-assets-bench-" + std::to_string(std::random_device{}()));
        game_ = root_ / "Game";
        assets_ = root_ / "Assets";
        keld::sample::write_sample_data(game_);
        gw2::extract_assets(game_, assets_, {});
    }
    ~SampleFolders() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the program.
        std::filesystem::remove_all(root_, ignored);
    }
    const std::filesystem::path& game() const { return game_; }
    const std::filesystem::path& assets() const { return assets_; }

private:
    std::filesystem::path root_;
    std::filesystem::path game_;
    std::filesystem::path assets_;
};

const SampleFolders& folders() {
    static const SampleFolders instance;
    return instance;
}

std::size_t read_data_set_files(const std::filesystem::path& folder) {
    // The sizes are summed and returned so that each read has a result the caller can hand to
    // DoNotOptimize.
    std::size_t total = gw2::read_whole_file(folder / "VELTDATA.BIN").size();
    for (const std::string_view name : gw2::kDataFileNames) {
        total += gw2::read_whole_file(folder / name).size();
    }
    return total;
}

void BM_CheckGameFiles(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(gw2::check_game_files(folders().game()));
}
BENCHMARK(BM_CheckGameFiles)->Unit(benchmark::kMillisecond);

void BM_ExtractAssets(benchmark::State& state) {
    std::filesystem::path target = folders().assets();
    // Appends to the last path component without a separator, giving Assets-bench beside Assets.
    // It still lies under the root folder, so the destructor removes it too, and the Assets folder
    // the other benchmarks read stays untouched.
    target += "-bench";
    for (auto _ : state) gw2::extract_assets(folders().game(), target, {});
}
BENCHMARK(BM_ExtractAssets)->Unit(benchmark::kMillisecond);

void BM_CheckAssets(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(gw2::check_assets(folders().assets()));
}
BENCHMARK(BM_CheckAssets)->Unit(benchmark::kMillisecond);

void BM_LoadGameData(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(gw2::load_game_data(folders().assets()));
}
BENCHMARK(BM_LoadGameData)->Unit(benchmark::kMillisecond);

void BM_ReadTheSame18Files(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(read_data_set_files(folders().assets()));
}
BENCHMARK(BM_ReadTheSame18Files)->Unit(benchmark::kMillisecond);

// Both in one loop, alternating, so the ratio comes from the same conditions.
void BM_LoadToReadRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    // The braces start the sums at zero; without them the durations would hold indeterminate
    // values.
    Clock::duration load{};
    Clock::duration read{};
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(gw2::load_game_data(folders().assets()));
        // One clock reading ends the load and starts the read, so no time between the two goes
        // uncounted.
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(read_data_set_files(folders().assets()));
        load += middle - start;
        read += Clock::now() - middle;
    }
    state.counters["load_ms"] =
        std::chrono::duration<double, std::milli>(load).count() / static_cast<double>(state.iterations());
    state.counters["read_ms"] =
        std::chrono::duration<double, std::milli>(read).count() / static_cast<double>(state.iterations());
    // A ratio of the totals, so the iteration count cancels out: 300 ms of loading against 100 ms
    // of reading gives 3 after any number of iterations.
    state.counters["load_to_read"] =
        std::chrono::duration<double>(load).count() / std::chrono::duration<double>(read).count();
}
BENCHMARK(BM_LoadToReadRatio)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
