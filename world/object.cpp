/*
 * Runs an object's timed states and keeps its box in step with its position. When a state ends,
 * and on each tick of an every-tick state, step() refreshes the box, saves it as the old box, runs
 * think() and then applies the motion. Clipping is not part of step(): callers such as the hero's
 * react routines run it afterwards. It finds newly entered cells by comparing the old tile box
 * with the current one, so the save has to come before the motion.
 */
#include "world/object.h"

#include <algorithm>

#include "formats/load_image_layout.h"

namespace keld {

namespace {

constexpr std::int32_t kMaxMotion = 256; // one tile a tick: clipping only looks at the cells newly entered
constexpr std::int32_t kTile = 256;

const gw2::SpriteInfo* sprite_record(int sprite) {
    if (sprite < 0 || sprite >= gw2::kSpriteCount) return nullptr;
    return &gw2::sprite_info(sprite);
}

} // namespace

int tile_at(const TileMap& map, int cx, int cy) {
    if (cx < 0 || cy < 0 || cx >= map.width || cy >= map.height) return 0;
    const auto at = static_cast<std::size_t>(cy) * static_cast<std::size_t>(map.width) + static_cast<std::size_t>(cx);
    // The layer's real size is checked as well, since it need not match width times height.
    return at < map.layer0.size() ? map.layer0[at] : 0;
}

std::uint16_t info_at(const TileMap& map, int cx, int cy) {
    if (cx < 0 || cy < 0 || cx >= map.width || cy >= map.height) return 0;
    const auto at = static_cast<std::size_t>(cy) * static_cast<std::size_t>(map.width) + static_cast<std::size_t>(cx);
    return at < map.layer1.size() ? map.layer1[at] : 0;
}

bool solid_at(const TileMap& map, int cx, int cy, gw2::TileSide side) {
    return gw2::tile_solid(tile_at(map, cx, cy), side);
}

int next_random(int& index) {
    // Advances before reading, so index 0 yields byte 1 next, and 255 wraps to byte 0.
    index = (index + 1) & 0xFF;
    return gw2::table_byte(static_cast<std::uint16_t>(gw2::kRandomTable + index));
}

bool overlaps(const Object& a, const Object& b) {
    // Only the missing box is left out: a table sprite's box, even an inverted one, is
    // compared as it is.
    if (!a.has_box || !b.has_box) return false;
    return a.right >= b.left && a.bottom >= b.top && a.left <= b.right && a.top <= b.bottom;
}

bool Object::enter_state(std::uint16_t id) {
    auto next = gw2::find_state(id);
    if (!next && fallback_state != kNoFallbackState) next = gw2::find_state(fallback_state);
    if (!next) {
        remove = true;
        return false;
    }
    state = *next;
    // A dir_x of 0 takes the left sprite.
    sprite = dir_x <= 0 ? state.sprite_left : state.sprite_right;
    // ticks is not reset, so a state entered at tick 5 with duration 20 has 15 ticks left. A count
    // past the new duration is cut back: 15 becomes 9 for duration 10, and the next step ends that
    // state.
    if (state.duration < ticks) ticks = state.duration - 1;
    return true;
}

void Object::set_state(std::uint16_t id) { enter_state(id); }

void Object::step(const TileMap& map) {
    ticks += 1;
    hit_floor = hit_ceiling = hit_left = hit_right = false;
    const gw2::ActorState s = state; // a routine may replace the state
    if (ticks >= s.duration) {
        ticks -= s.duration;
        // Picks up position or sprite changes made since the last step, such as a clip or a react
        // routine's new state.
        update_box();
        save_old_box();
        move_x = s.step_x * dir_x;
        move_y = s.step_y * dir_y;
        // Subtracting a zero duration would let the count grow; such a state ends on every step.
        if (s.duration == 0) ticks = 0;
        bool changed = false;
        if (s.think != 0) {
            if (think_delay > 0) {
                --think_delay;
            } else {
                think(s.think, map);
                // Compared by id, so a think routine that re-enters the same state still moves on
                // to `next`.
                changed = state.id != s.id;
            }
        }
        // A think routine that picked another state overrides the state's own successor.
        // A state without successor stays and marks the object for removal; only an id
        // that names no state falls back (the hero's standing state).
        if (!changed) {
            if (s.next == 0) {
                remove = true;
            } else {
                enter_state(s.next);
            }
        }
        apply_motion();
        return;
    }
    if (s.every_tick == 0) return;
    update_box();
    save_old_box();
    // Between state ends the table's step is not applied; all motion comes from the think routine.
    move_x = 0;
    move_y = 0;
    if (s.think != 0) think(s.think, map);
    apply_motion();
}

void Object::apply_motion() {
    // Motion beyond the limit is dropped, not carried over: 300 moves the object 256.
    move_x = std::clamp(move_x, -kMaxMotion, kMaxMotion);
    move_y = std::clamp(move_y, -kMaxMotion, kMaxMotion);
    x += move_x;
    y += move_y;
    // The new state's sprite can have a larger box, so cells may be entered even without motion.
    update_box();
}

void Object::update_box() {
    const gw2::SpriteInfo* info = sprite_record(sprite);
    has_box = info != nullptr;
    if (info != nullptr) {
        left = x + info->offset_x + info->box_left;
        right = x + info->offset_x + info->box_right;
        top = y + info->offset_y + info->box_top;
        bottom = y + info->offset_y + info->box_bottom;
    } else {
        // A sprite outside the table has no box: nothing touches or shoots it.
        left = x;
        // With x = 300 both edges still fall in cell 1, so the tile box is not empty; overlaps()
        // relies on has_box instead.
        right = x - 1;
        top = y;
        bottom = y - 1;
    }
    tile_left = left >> 8;
    tile_top = top >> 8;
    tile_right = right >> 8;
    tile_bottom = bottom >> 8;
}

void Object::save_old_box() {
    old_left = left;
    old_top = top;
    old_right = right;
    old_bottom = bottom;
    old_tile_left = tile_left;
    old_tile_top = tile_top;
    old_tile_right = tile_right;
    old_tile_bottom = tile_bottom;
}

void Object::clip_x(const TileMap& map) {
    // Only the columns entered during this tick count: a box that started inside a wall
    // stays there.
    for (int c = old_tile_right + 1; c <= tile_right; ++c) {
        const auto blocked = [&] {
            for (int r = tile_top; r <= tile_bottom; ++r) {
                // The side facing the mover is tested, so a tile can block from one direction
                // only.
                if (solid_at(map, c, r, gw2::TileSide::left)) return true;
            }
            return false;
        };
        if (blocked()) {
            hit_right = true;
            // Example: right = 780 entering column 3 gives d = 781 - 768 = 13, leaving right at
            // 767, the last unit of column 2.
            const std::int32_t d = right + 1 - c * kTile;
            x -= d;
            left -= d;
            right = c * kTile - 1;
            tile_right = c - 1;
            break;
        }
    }
    for (int c = old_tile_left - 1; c >= tile_left; --c) {
        for (int r = tile_top; r <= tile_bottom; ++r) {
            if (!solid_at(map, c, r, gw2::TileSide::right)) continue;
            hit_left = true;
            // Example: left = 750 entering column 2 gives d = 768 - 750 = 18, leaving left at 768.
            const std::int32_t d = c * kTile + kTile - left;
            x += d;
            left = c * kTile + kTile;
            right += d;
            tile_left = c + 1;
            return;
        }
    }
}

// Call after clip_x: the rows are scanned over its corrected columns, so a wall just backed out of
// is not taken for a floor.
void Object::clip_y(const TileMap& map) {
    for (int r = old_tile_bottom + 1; r <= tile_bottom; ++r) {
        const auto blocked = [&] {
            for (int c = tile_left; c <= tile_right; ++c) {
                if (solid_at(map, c, r, gw2::TileSide::top)) return true;
            }
            return false;
        };
        if (blocked()) {
            hit_floor = true;
            const std::int32_t d = bottom + 1 - r * kTile;
            y -= d;
            top -= d;
            bottom = r * kTile - 1; // a landed object's bottom is odd
            tile_bottom = r - 1;
            break;
        }
    }
    for (int r = old_tile_top - 1; r >= tile_top; --r) {
        for (int c = tile_left; c <= tile_right; ++c) {
            if (!solid_at(map, c, r, gw2::TileSide::bottom)) continue;
            hit_ceiling = true;
            const std::int32_t d = r * kTile + kTile - top;
            y += d;
            top = r * kTile + kTile;
            bottom += d;
            tile_top = r + 1;
            return;
        }
    }
}

void Object::probe_floor(const TileMap& map) {
    // Only a box that landed (bottom one unit above a cell edge) can be standing.
    if ((bottom & 1) == 0) return;
    for (int c = tile_left; c <= tile_right; ++c) {
        // After landing on row 5, bottom is 1279 and tile_bottom 4, so row 5 is tested again
        // without moving the object.
        if (solid_at(map, c, tile_bottom + 1, gw2::TileSide::top)) {
            hit_floor = true;
            return;
        }
    }
}

int Object::draw_x() const {
    const gw2::SpriteInfo* info = sprite_record(sprite);
    // The shift rounds down for negative positions too: -1 gives pixel -1, not 0.
    return (x + (info ? info->offset_x : 0)) >> 4;
}

int Object::draw_y() const {
    const gw2::SpriteInfo* info = sprite_record(sprite);
    return (y + (info ? info->offset_y : 0)) >> 4;
}

bool Object::in_activation_window(int vx, int vy) const {
    return tile_right > vx - 2 && tile_bottom > vy - 2 && tile_left < vx + 23 && tile_top < vy + 12;
}

bool Object::in_leave_window(int vx, int vy) const {
    // Being wider than the activation window keeps an object at its edge from switching on and
    // off. With vx = 10, one whose left column is 35 stays active but would not wake, as waking
    // needs 32 or less.
    return tile_right >= vx - 8 && tile_bottom >= vy - 8 && tile_left <= vx + 28 && tile_top <= vy + 18;
}

} // namespace keld
