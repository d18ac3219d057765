#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <vector>

#include "formats/level.h"
#include "tools/sample_data/catalogue.h"
#include "tools/sample_data/levels.h"
#include "tools/sample_data/load_image.h"
#include "world/object.h"
#include "world/routine_numbers.h"
#include "world/tables/game_tables.h"

namespace world_test {

// A state row written over the sample table, so that a test does not depend on how the
// sample game's own states are tuned.
struct Row {
    std::uint16_t id = 0;
    int sprite_left = 0;
    int sprite_right = 0;
    int every_tick = 0;
    int duration = 0;
    int step_x = 0;
    int step_y = 0;
    std::uint16_t think = 0;
    std::uint16_t contact = 0;
    std::uint16_t react = 0;
    std::uint16_t next = 0;
};

inline void put_row(gw2::Bytes& image, const Row& row) {
    const int words[10] = {row.sprite_left, row.sprite_right, row.every_tick, row.duration, row.step_x,
                           row.step_y,      row.think,        row.contact,    row.react,    row.next};
    for (int i = 0; i < 10; ++i) {
        const auto at = gw2::kDataSegmentOffset + row.id + 2 * static_cast<std::size_t>(i);
        gw2::put_u16(image, at, static_cast<std::uint16_t>(words[i]));
    }
}

// Sprites with simple boxes: a 16 × 16 prize and the hero standing.
inline constexpr int kBlockSprite = keld::sample::spr::kPrize;
inline constexpr int kHeroSprite = keld::sample::spr::kHeroStand;

// States the tests drive by hand (ids that the World's code never names).
inline constexpr std::uint16_t kInert = 2296;   // lasts 10 ticks, then again
inline constexpr std::uint16_t kZero = 2316;    // duration 0, think 1
inline constexpr std::uint16_t kLong = 2336;    // duration 8, think 2, next kShort
inline constexpr std::uint16_t kShort = 2356;   // duration 3, no think, next 0
inline constexpr std::uint16_t kEvery = 2376;   // every tick, duration 5, think 3, steps 100
inline constexpr std::uint16_t kFast = 2396;    // duration 1, steps 300 × 300
inline constexpr std::uint16_t kBadNext = 2456; // duration 1, next names no state
inline constexpr std::uint16_t kMound = 2476;   // contact routine that wakes a mound

// The sample tables, with the states the World itself names made inert (no routines,
// looping on themselves) and the test states above.
inline gw2::Bytes inert_image() {
    gw2::Bytes image = keld::sample::build_load_image();
    const auto inert = [&](std::uint16_t id, int sprite) {
        put_row(image, {id, sprite, sprite + 1, 0, 10, 0, 0, 0, 0, 0, id});
    };
    inert(2236, kHeroSprite);
    for (std::uint16_t id = 3056; id <= 3416; id = static_cast<std::uint16_t>(id + 20)) inert(id, kBlockSprite);
    for (const int id : {3456, 3536, 3556, 3576, 3596, 3656, 3716, 3876, 3916, 4076, 4156, 4196, 4256, 4376, 4416, 4496,
                         4696, 4736, 4796}) {
        inert(static_cast<std::uint16_t>(id), kBlockSprite);
    }
    inert(kInert, kBlockSprite);
    put_row(image, {kZero, kBlockSprite, kBlockSprite, 0, 0, 0, 0, 1, 0, 0, kZero});
    put_row(image, {kLong, kBlockSprite, kBlockSprite, 0, 8, 16, 0, 2, 0, 0, kShort});
    put_row(image, {kShort, kBlockSprite, kBlockSprite, 0, 3, 0, 0, 0, 0, 0, 0});
    put_row(image, {kEvery, kBlockSprite, kBlockSprite, 1, 5, 100, 100, 3, 0, 0, kEvery});
    put_row(image, {kFast, kBlockSprite, kBlockSprite, 0, 1, 300, 300, 0, 0, 0, kFast});
    put_row(image, {kBadNext, kBlockSprite, kBlockSprite, 0, 1, 0, 0, 0, 0, 0, 2246});
    put_row(image, {kMound, kBlockSprite, kBlockSprite, 0, 10, 0, 0, 0, keld::routines::kWakeOnTouch, 0, kMound});
    return image;
}

inline void install_inert_tables() {
    static const gw2::Bytes image = inert_image();
    gw2::install_game_tables(image);
}

inline void install_sample_tables() {
    static const gw2::Bytes image = keld::sample::build_load_image();
    gw2::install_game_tables(image);
}

// A level drawn as text with the sample levels' legend ('.' open, '#' stone, '-' plank,
// '^' spikes, 'P' the hero's start, 'S' a shrine, 'D' a sealed door, 'O' linked doors).
inline gw2::Level level_of(std::initializer_list<std::string_view> rows) {
    const std::vector<std::string_view> lines(rows);
    return keld::sample::build_level({lines, keld::sample::tile::kBackdrop});
}

// An object with no routines of its own that counts its thinks and can switch state in one.
class Probe : public keld::Object {
public:
    void think(std::uint16_t routine, const keld::TileMap&) override {
        thinks.push_back(routine);
        if (switch_to != 0) set_state(switch_to);
        move_x += think_move;
    }
    void react(std::uint16_t, const keld::TileMap&) override {}

    // Puts the box's top-left corner at (left_edge, top_edge), no motion since.
    void put_box(std::int32_t left_edge, std::int32_t top_edge) {
        const gw2::SpriteInfo& info = gw2::sprite_info(sprite);
        x = left_edge - info.offset_x - info.box_left;
        y = top_edge - info.offset_y - info.box_top;
        update_box();
        save_old_box();
    }
    std::int32_t width() const { return right - left + 1; }
    std::int32_t height() const { return bottom - top + 1; }

    std::vector<std::uint16_t> thinks;
    std::uint16_t switch_to = 0;
    std::int32_t think_move = 0;
};

} // namespace world_test
