// Taking a save state of the sample game in level play, and loading one, to set beside a
// tick of play (BM_PlaySampleGame's time per tick): rewind takes one every few ticks.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/save_state.h"
#include "tests/game/sample_level_state.h"

namespace {

using LevelInPlay = gw2::test::SampleLevelState;

// A state of level 1 with the hero walking, taken by a headless run.
LevelInPlay& level_in_play() {
    static LevelInPlay made = gw2::test::sample_level_state("keld-state-bench-game");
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
