#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/crc32.h"
#include "tests/world/world_fixture.h"
#include "world/world.h"

namespace {

using keld::World;

void add_object(std::vector<std::int64_t>& out, const keld::Object& o) {
    for (const std::int64_t v : {std::int64_t{o.x},           std::int64_t{o.y},           std::int64_t{o.move_x},
                                 std::int64_t{o.move_y},      std::int64_t{o.speed_x},     std::int64_t{o.speed_y},
                                 std::int64_t{o.dir_x},       std::int64_t{o.dir_y},       std::int64_t{o.state.id},
                                 std::int64_t{o.ticks},       std::int64_t{o.think_delay}, std::int64_t{o.sprite},
                                 std::int64_t{o.left},        std::int64_t{o.top},         std::int64_t{o.right},
                                 std::int64_t{o.bottom},      std::int64_t{o.old_left},    std::int64_t{o.old_top},
                                 std::int64_t{o.old_right},   std::int64_t{o.old_bottom},  std::int64_t{o.hit_floor},
                                 std::int64_t{o.hit_ceiling}, std::int64_t{o.hit_left},    std::int64_t{o.hit_right},
                                 std::int64_t{o.remove}}) {
        out.push_back(v);
    }
}

// The fields of the World that a tick changes. Others that a change of behaviour reaches
// show here too, a few ticks later, over a run this long.
std::vector<std::int64_t> fields_of(const World& w) {
    std::vector<std::int64_t> out{w.random_index, w.score,         w.next_life_base, w.lives,        w.outcome,
                                  w.next_serial,  w.touch.touched, w.touch.tile_x,   w.touch.tile_y, w.touch.info};
    const keld::Player& p = w.player;
    add_object(out, p);
    for (const std::int64_t v : {std::int64_t{p.last_direction}, std::int64_t{p.jump_latch}, std::int64_t{p.fire_ready},
                                 std::int64_t{p.jump_timer}, std::int64_t{p.ammo}, std::int64_t{p.idle_ticks},
                                 std::int64_t{p.camera_x}, std::int64_t{p.camera_y}, std::int64_t{p.action}}) {
        out.push_back(v);
    }
    for (const keld::Trail& t : p.trails) out.insert(out.end(), {t.state.id, t.x, t.y, t.dir_x, t.ticks});
    for (const keld::Enemy& e : w.objects) {
        add_object(out, e);
        out.insert(out.end(),
                   {e.kind, e.active, e.shootable, e.damageable, e.hit_points, e.flash, e.aux, e.aux2, e.serial,
                    e.minion_a, e.minion_b, e.attack_timer, e.timer_b, e.timer_a, e.bonus, e.bumped});
    }
    out.insert(out.end(), w.map.layer0.begin(), w.map.layer0.end());
    return out;
}

// Controls that change every few ticks, from a generator of their own.
keld::PlayerInput scripted_input(std::uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    const std::uint32_t bits = seed >> 16;
    return {static_cast<int>(bits % 9), (bits & 0x200) != 0, (bits & 0x1000) != 0};
}

void append_le(std::vector<std::uint8_t>& bytes, std::int64_t value) {
    for (int shift = 0; shift < 64; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The CRC-32 of every sound the World queued and of its fields every hundred ticks, over
// 10000 ticks of scripted controls that restart the level whenever it ends.
std::uint32_t run_crc(const gw2::Level& level, int number) {
    World world;
    world.reset_random_per_level = false;
    world.random_index = 77;
    world.start_level(level, number);
    std::uint32_t seed = 2024;
    keld::PlayerInput input;
    std::vector<std::uint8_t> bytes;
    for (int t = 0; t < 10000; ++t) {
        if (t % 12 == 0) input = scripted_input(seed);
        if (world.outcome != keld::kPlaying && world.outcome != keld::kBossDead) world.start_level(level, number);
        world.tick(input);
        for (const std::uint32_t sound : world.sounds) append_le(bytes, sound);
        world.sounds.clear();
        if (t % 100 == 99) {
            for (const std::int64_t value : fields_of(world)) append_le(bytes, value);
        }
    }
    return gw2::crc32(bytes.data(), bytes.size());
}

std::string hex8(std::uint32_t value) {
    std::ostringstream text;
    text << std::hex << value;
    return std::string(8 - text.str().size(), '0') + text.str();
}

// "level N CRC" lines, comments skipped.
std::string expected_crc(int number) {
    std::ifstream in(std::filesystem::path(KELD_TEST_DATA_DIR) / "world_run.txt");
    const std::string prefix = "level " + std::to_string(number) + " ";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    }
    return "missing";
}

// The same level, controls and random index give the same run, in every build and on
// every machine: the CRCs are kept in tests/data. A change meant to alter the World's
// behaviour writes the new CRC there.
TEST(WorldDeterminism, ALongScriptedRunMatchesItsStoredCrc) {
    world_test::install_sample_tables();
    const std::vector<gw2::Level> levels = keld::sample::make_levels();
    for (const int number : {1, 8}) {
        const std::string actual = hex8(run_crc(levels[static_cast<std::size_t>(number - 1)], number));
        EXPECT_EQ(actual, expected_crc(number)) << "level " << number << ": tests/data/world_run.txt";
    }
}

} // namespace
