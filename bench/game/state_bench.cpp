// Taking a save state of the sample game in level play, and loading one, to set beside a
// tick of play (BM_PlaySampleGame's time per tick): rewind takes one every few ticks.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "assets/data_set.h"
#include "formats/crc32.h"
#include "game/save_state.h"
#include "machine/scan_codes.h"
#include "tools/keld_tool/play.h"
#include "tools/sample_data/sample_data.h"

namespace {

struct LevelInPlay {
    gw2::GameData data;
    std::uint32_t crc = 0;
    gw2::Bytes file;
};

// A state of level 1 with the hero walking, taken by a headless run.
LevelInPlay& level_in_play() {
    static LevelInPlay made = [] {
        LevelInPlay s;
        const auto folder = std::filesystem::temp_directory_path() / "keld-state-bench-game";
        keld::sample::write_sample_data(folder.string());
        s.data = gw2::load_game_data(folder.string());
        std::filesystem::remove_all(folder);
        s.crc = gw2::crc32(s.data.image);
        keld::tool::PlaySettings settings;
        settings.ticks = 400;
        keld::InputEvent space;
        space.tick = 60;
        space.code = keld::xt::kSpace;
        keld::InputEvent right = space;
        right.tick = 300;
        right.code = keld::xt::kRight;
        settings.input = {space, right};
        settings.save_state_tick = 390;
        settings.on_save_state = [&](const gw2::Bytes& state) { s.file = state; };
        keld::tool::play(s.data, settings);
        return s;
    }();
    return made;
}

void BM_TakeState(benchmark::State& state) {
    LevelInPlay& level = level_in_play();
    const keld::SaveState saved(level.file, level.data);
    keld::Machine machine(level.data);
    keld::SoundSynthesis synthesis;
    saved.restore_machine(machine, synthesis);
    keld::Game game(machine, level.data, keld::GameOptions{});
    saved.restore_game(game);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const gw2::Bytes file = keld::take_state(game, machine, synthesis, level.crc);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TakeState)->Unit(benchmark::kMicrosecond);

// Checking a state file whole, as loading one does before anything changes.
void BM_ReadState(benchmark::State& state) {
    LevelInPlay& level = level_in_play();
    for (auto _ : state) {
        const keld::SaveState saved(level.file, level.data);
        benchmark::DoNotOptimize(saved.summary().tick);
    }
}
BENCHMARK(BM_ReadState)->Unit(benchmark::kMicrosecond);

} // namespace
