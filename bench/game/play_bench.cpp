// Ticks per second of headless play of the sample game with random keys and gamepad, to
// set beside BM_MachineHandOver: the game's own cost on top of the hand-over. The CPU
// column counts both threads of the process, and a shared machine disturbs it far less
// than the wall clock.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "assets/data_set.h"
#include "machine/scan_codes.h"
#include "tools/keld_tool/play.h"
#include "tools/sample_data/sample_data.h"

namespace {

constexpr int kTicks = 7000; // 100 s of play: titles, introductions and levels

gw2::GameData& sample_game() {
    static gw2::GameData data = [] {
        const auto folder = std::filesystem::temp_directory_path() / "keld-play-bench-game";
        keld::sample::write_sample_data(folder.string());
        gw2::GameData loaded = gw2::load_game_data(folder.string());
        std::filesystem::remove_all(folder);
        return loaded;
    }();
    return data;
}

// Presses and releases of the game's keys and gamepad moves at random ticks; no Esc,
// which would ask to quit.
std::vector<keld::tool::InputEvent> random_input() {
    using Kind = keld::tool::InputEvent::Kind;
    using namespace keld::xt;
    constexpr int kKeys[] = {kSpace, kUp, kRight, kDown, kLeft, kPgUp, kPgDn, kEnd, kHome, kCtrl, kAlt, kZ, kX};
    std::mt19937 random(1234);
    std::vector<keld::tool::InputEvent> events;
    for (int tick = 0; tick < kTicks; tick += 1 + static_cast<int>(random() % 12)) {
        keld::tool::InputEvent event;
        event.tick = tick;
        const auto pick = random() % 10;
        if (pick < 8) {
            event.kind = pick % 2 == 0 ? Kind::key_down : Kind::key_up;
            event.code = kKeys[random() % std::size(kKeys)];
        } else {
            event.kind = Kind::pad;
            event.direction = static_cast<int>(random() % 9);
            event.button1 = random() % 2 == 0;
            event.button2 = random() % 3 == 0;
        }
        events.push_back(event);
    }
    return events;
}

void BM_PlaySampleGame(benchmark::State& state) {
    keld::tool::PlaySettings settings;
    settings.ticks = kTicks;
    settings.seed = 7;
    settings.input = random_input();
    gw2::GameData& data = sample_game();
    std::int64_t ticks = 0;
    for (auto _ : state) {
        const keld::tool::PlayResult result = keld::tool::play(data, settings);
        benchmark::DoNotOptimize(result.end.frame_crc);
        ticks += result.end.ticks;
    }
    state.SetItemsProcessed(ticks); // items per second: ticks per second
    state.counters["ticks"] = static_cast<double>(ticks) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlaySampleGame)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace
