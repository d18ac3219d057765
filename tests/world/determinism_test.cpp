#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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

// Every field of the World that a tick can change.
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

std::vector<std::vector<std::int64_t>> play(const gw2::Level& level, int number) {
    World world;
    world.reset_random_per_level = false;
    world.random_index = 77;
    world.start_level(level, number);
    std::uint32_t seed = 2024;
    keld::PlayerInput input;
    std::vector<std::vector<std::int64_t>> snapshots;
    for (int t = 0; t < 10000; ++t) {
        if (t % 12 == 0) input = scripted_input(seed);
        if (world.outcome != keld::kPlaying && world.outcome != keld::kBossDead) world.start_level(level, number);
        world.tick(input);
        world.sounds.clear();
        if (t % 1000 == 999) snapshots.push_back(fields_of(world));
    }
    return snapshots;
}

TEST(WorldDeterminism, SameLevelControlsAndRandomIndexGiveTheSameFields) {
    world_test::install_sample_tables();
    const std::vector<gw2::Level> levels = keld::sample::make_levels();
    for (const int number : {1, 8}) {
        SCOPED_TRACE("level " + std::to_string(number));
        const gw2::Level& level = levels[static_cast<std::size_t>(number - 1)];
        const auto first = play(level, number);
        const auto second = play(level, number);
        ASSERT_EQ(first.size(), 10u);
        for (std::size_t i = 0; i < first.size(); ++i)
            EXPECT_EQ(first[i], second[i]) << "after " << (i + 1) * 1000 << " ticks";
    }
}

} // namespace
