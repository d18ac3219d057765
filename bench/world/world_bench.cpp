// One World tick on the sample level with the most objects, every object kept awake, as a
// share of the 14.27 ms that a game tick lasts (70.086 ticks a second).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "tools/sample_data/levels.h"
#include "tools/sample_data/load_image.h"
#include "world/tables/game_tables.h"
#include "world/world.h"

namespace {

constexpr double kTickSeconds = 1.0 / 70.086;

void BM_WorldTickBusiestLevel(benchmark::State& state) {
    gw2::install_game_tables(keld::sample::build_load_image());
    const std::vector<gw2::Level> levels = keld::sample::make_levels();
    keld::World world;
    int busiest = 1;
    std::size_t most = 0;
    for (int number = 1; number <= static_cast<int>(levels.size()); ++number) {
        world.start_level(levels[static_cast<std::size_t>(number - 1)], number);
        if (world.objects.size() > most) {
            most = world.objects.size();
            busiest = number;
        }
    }
    // A level named by the argument instead: the two bosses' levels, with minions and volleys.
    if (state.range(0) != 0) busiest = static_cast<int>(state.range(0));
    const gw2::Level& level = levels[static_cast<std::size_t>(busiest - 1)];
    world.invincible = true; // contacts do not end the run
    world.start_level(level, busiest);
    std::uint32_t seed = 1;
    keld::PlayerInput input;
    std::int64_t ticks = 0;
    for (auto _ : state) {
        if (ticks % 12 == 0) {
            seed = seed * 1664525u + 1013904223u;
            input = {static_cast<int>((seed >> 16) % 9), (seed & 0x20000) != 0, (seed & 0x100000) != 0};
        }
        for (keld::Enemy& e : world.objects) e.active = e.kind != 0;
        // A fresh level now and then keeps the crowd from thinning out as monsters die.
        if ((world.outcome != keld::kPlaying && world.outcome != keld::kBossDead) || ticks % 1000 == 999) {
            state.PauseTiming();
            world.start_level(level, busiest);
            state.ResumeTiming();
        }
        world.tick(input);
        world.sounds.clear();
        ++ticks;
    }
    state.counters["level"] = busiest;
    world.start_level(level, busiest);
    state.counters["objects"] = static_cast<double>(world.objects.size());
    // Elapsed time over (iterations × tick length): the share of a tick that the World uses.
    state.counters["tick_share"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTickSeconds,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WorldTickBusiestLevel)->Arg(0)->Arg(4)->Arg(8)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
