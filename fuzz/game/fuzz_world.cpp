// The game logic on a level made from the input: a sample level or an empty map of any
// size, with cells of either layer overwritten by values the sample levels use or by any
// 16-bit word, a random seed, and the controls of a few thousand ticks. The level keeps
// the shape the level decoder guarantees (both layers width × height cells) and nothing
// more: whatever a level file can hold must neither crash the World nor read outside its
// map. Deaths and finished levels start the level again, a game over a new game.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "formats/level.h"
#include "tools/sample_data/levels.h"
#include "tools/sample_data/load_image.h"
#include "world/tables/game_tables.h"
#include "world/world.h"

namespace {

constexpr int kTicks = 3000;
constexpr int kTicksPerInput = 6;

struct Samples {
    std::vector<gw2::Level> levels;
    std::vector<std::uint16_t> tiles; // the values of each layer the sample levels use
    std::vector<std::uint16_t> infos;
};

const Samples& samples() {
    static const Samples made = [] {
        Samples s;
        s.levels = keld::sample::make_levels();
        std::set<std::uint16_t> tiles;
        std::set<std::uint16_t> infos;
        for (const gw2::Level& level : s.levels) {
            tiles.insert(level.layer0.begin(), level.layer0.end());
            infos.insert(level.layer1.begin(), level.layer1.end());
        }
        s.tiles.assign(tiles.begin(), tiles.end());
        s.infos.assign(infos.begin(), infos.end());
        return s;
    }();
    return made;
}

gw2::Level empty_level(FuzzedDataProvider& in) {
    gw2::Level level;
    level.width = in.ConsumeIntegralInRange<std::int32_t>(1, 160);
    level.height = in.ConsumeIntegralInRange<std::int32_t>(1, 160);
    level.layer_count = 2;
    level.layer_stride = level.width * level.height;
    level.header[0] = static_cast<std::uint16_t>(level.width);
    level.header[1] = static_cast<std::uint16_t>(level.height);
    const auto cells = static_cast<std::size_t>(level.layer_stride);
    level.layer0.assign(cells, samples().tiles.front());
    level.layer1.assign(cells, 0);
    return level;
}

std::uint16_t cell_value(FuzzedDataProvider& in, const std::vector<std::uint16_t>& used) {
    const auto pick = in.ConsumeIntegral<std::uint8_t>();
    if (pick < used.size()) return used[pick];
    return in.ConsumeIntegral<std::uint16_t>();
}

// Single cells and filled rectangles, on either layer.
void edit(FuzzedDataProvider& in, gw2::Level& level) {
    const int edits = in.ConsumeIntegralInRange(0, 48);
    for (int i = 0; i < edits && in.remaining_bytes() > 0; ++i) {
        const bool info = in.ConsumeBool();
        const std::uint16_t value = cell_value(in, info ? samples().infos : samples().tiles);
        const int x = in.ConsumeIntegralInRange(0, level.width - 1);
        const int y = in.ConsumeIntegralInRange(0, level.height - 1);
        const int w = in.ConsumeIntegralInRange(1, std::min(8, level.width - x));
        const int h = in.ConsumeIntegralInRange(1, std::min(8, level.height - y));
        auto& layer = info ? level.layer1 : level.layer0;
        for (int cy = y; cy < y + h; ++cy) {
            for (int cx = x; cx < x + w; ++cx) layer[static_cast<std::size_t>(cy * level.width + cx)] = value;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gw2::install_game_tables(keld::sample::build_load_image());
    samples();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int base = in.ConsumeIntegralInRange(0, 8);
    gw2::Level level = base == 0 ? empty_level(in) : samples().levels[static_cast<std::size_t>(base - 1)];
    const int number = in.ConsumeIntegralInRange(1, 8);
    const int seed = in.ConsumeIntegral<std::uint8_t>();
    const bool invincible = in.ConsumeBool();
    edit(in, level);
    const std::vector<std::uint8_t> controls = in.ConsumeRemainingBytes<std::uint8_t>();

    keld::World world;
    world.reset_random_per_level = false;
    world.random_index = seed;
    world.invincible = invincible;
    world.new_game();
    world.start_level(level, number);
    for (int tick = 0; tick < kTicks; ++tick) {
        keld::PlayerInput input;
        if (!controls.empty()) {
            const std::uint8_t c = controls[static_cast<std::size_t>(tick / kTicksPerInput) % controls.size()];
            input.direction = c % 9;
            input.jump = (c & 0x10) != 0;
            input.fire = (c & 0x20) != 0;
        }
        world.tick(input);
        world.sounds.clear();
        if (world.outcome == keld::kPlaying || world.outcome == keld::kBossDead) continue;
        if (world.outcome < 0 && --world.lives <= 0) world.new_game();
        world.start_level(level, number);
    }
    return 0;
}
