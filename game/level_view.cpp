#include "game/game.h"

#include <algorithm>

#include "formats/load_image_layout.h"
#include "game/texts.h"

namespace keld {

namespace {

// The introduction screen.
constexpr std::size_t kLifeIcon = 1;
constexpr std::size_t kMarkerSprite = 67;
constexpr int kIntroUnitTicks = 20; // sound ticks in a unit of the timer
constexpr int kIntroUnits = 20;     // 400 sound ticks: 200 game ticks

// The level view: 22 × 14 tiles of 16 pixels cover the 320 × 200 window at any pan.
constexpr int kViewColumns = 22;
constexpr int kViewRows = 14;
constexpr int kShellIndicator = 19; // sprites 19 … 27 show 0 … 8 shells
constexpr int kMaxShells = 8;

} // namespace

void Game::level_intro() {
    machine.clear_screen(0);
    machine.origin_y = machine.origin_x = machine.pan_y = machine.pan_x = 0;
    machine.draw_picture(data.progpic, 0, 0);

    machine.draw_box(0, 0, 10, 3);
    machine.cursor_y += 3;
    if (level >= 1 && level <= gw2::kLevelCount) {
        machine.print_centred(text(texts::level_title(level)));
    }

    const std::int32_t lives = std::min(world.lives, 8);
    if (data.sprites.size() > kLifeIcon) {
        for (std::int32_t i = 1; i < lives; ++i) {
            machine.draw_sprite(data.sprites[kLifeIcon], 44 + 16 * (i - 1), 165, false);
        }
    }
    machine.cursor_x = 244;
    machine.cursor_y = 166;
    machine.print(number_text(world.score));
    machine.cursor_x = 244;
    machine.cursor_y = 185;
    machine.print(number_text(control_panel.high_score));

    fade_in();
    machine.clear_keyboard();

    // The marker and the footer are drawn after the fade: the next hand-over shows them.
    const int n = std::clamp(level, 1, 8);
    const std::int32_t x = gw2::ds_word(data.image, static_cast<std::uint16_t>(gw2::kLevelMarkerX + 2 * n));
    const std::int32_t y = gw2::ds_word(data.image, static_cast<std::uint16_t>(gw2::kLevelMarkerY + 2 * n));
    if (data.sprites.size() > kMarkerSprite) machine.draw_sprite(data.sprites[kMarkerSprite], x, y, false);

    intro_ticks = 0;
    intro_units = 0;
    // Runs on the main thread on every sound tick, while the game thread is blocked.
    machine.tick_callback = [this] {
        if (++intro_ticks == kIntroUnitTicks) {
            intro_ticks = 0;
            ++intro_units;
        }
    };

    machine.draw_box(0, 5, 10, 8);
    machine.cursor_y += 3;
    machine.print_centred(text(texts::kIntroFooter));
}

void Game::wait_intro() {
    while (intro_units < kIntroUnits) {
        if (machine.last_scan & 0x80) { // a key press not yet taken
            machine.clear_keyboard();
            break;
        }
        if (machine.pad_present && (machine.pad_button1 || machine.pad_button2)) break;
        machine.hand_over_frame();
    }
    machine.tick_callback = nullptr;
}

namespace {

// The drawing offset of sprite s in world units; sprites past the table have none.
std::pair<std::int32_t, std::int32_t> sprite_offset(int s) {
    if (s < 0 || s >= gw2::kSpriteCount) return {0, 0};
    const gw2::SpriteInfo& info = gw2::sprite_info(s);
    return {info.offset_x, info.offset_y};
}

} // namespace

void Game::draw_view() {
    const Player& player = world.player;
    const std::int32_t cx = player.camera_x;
    const std::int32_t cy = player.camera_y;
    const std::int32_t tx = cx >> 8; // the view's top-left tile
    const std::int32_t ty = cy >> 8;

    // Tiles on a 16-pixel grid; the visible window moves by the remaining pixels.
    machine.origin_y = 0;
    machine.origin_x = 0;
    machine.pan_x = (cx >> 4) & 15;
    machine.pan_y = (cy >> 4) & 15;
    for (int i = 0; i < kViewRows; ++i) {
        for (int j = 0; j < kViewColumns; ++j) {
            machine.draw_tile16(data.tiles, tile_at(world.map, tx + j, ty + i), 16 * j, 16 * i);
        }
    }

    const std::int32_t vx = tx * 16; // the view's top-left in pixels
    const std::int32_t vy = ty * 16;
    const auto sprite_count = static_cast<int>(data.sprites.size());
    const auto drawable = [&](int s) { return s > 0 && s < sprite_count; };
    // A sprite at a position in world units, moved by its own drawing offset.
    const auto draw_at = [&](int s, std::int32_t x, std::int32_t y) {
        const auto [ox, oy] = sprite_offset(s);
        machine.draw_sprite(data.sprites[static_cast<std::size_t>(s)], ((x + ox) >> 4) - vx, ((y + oy) >> 4) - vy,
                            false);
    };

    // From the last object to the first: of two overlapping objects the earlier is on top.
    for (auto it = world.objects.rbegin(); it != world.objects.rend(); ++it) {
        const Enemy& object = *it;
        if (object.kind == 0 || !object.active) continue;
        if (drawable(object.sprite)) {
            machine.draw_sprite(data.sprites[static_cast<std::size_t>(object.sprite)], object.draw_x() - vx,
                                object.draw_y() - vy, object.flash > 0);
        }
        for (const ExtraSprite& extra : object.thread_sprites()) {
            if (drawable(extra.sprite)) draw_at(extra.sprite, extra.x, extra.y);
        }
    }

    for (const Trail& trail : player.trails) {
        const int s = trail.dir_x > 0 ? trail.state.sprite_right : trail.state.sprite_left;
        if (drawable(s)) draw_at(s, trail.x, trail.y);
    }

    if (drawable(player.sprite)) {
        machine.draw_sprite(data.sprites[static_cast<std::size_t>(player.sprite)], player.draw_x() - vx,
                            player.draw_y() - vy, false);
    }

    // Lands at (8, 8) of the visible screen whatever the pan.
    const int shells = std::clamp(player.ammo, 0, kMaxShells);
    if (kShellIndicator + shells < sprite_count) {
        machine.draw_sprite(data.sprites[static_cast<std::size_t>(kShellIndicator + shells)], machine.pan_x + 8,
                            machine.pan_y + 8, false);
    }
}

} // namespace keld
