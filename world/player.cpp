#include "world/player.h"

#include <algorithm>

namespace keld {

namespace {

constexpr std::int32_t kTile = 256;
constexpr std::int32_t kCameraMin = 512;  // the view never shows the outer two cells on the left and top
constexpr std::int32_t kViewWidth = 5632; // the widest camera position is the map's width less this
constexpr std::int32_t kViewHeight = 3840;
constexpr int kMaxShotSteps = 8192;

} // namespace

Player::Player() {
    fallback_state = kStanding;
    set_state(kStanding);
}

void Player::take_input(const PlayerInput& controls) {
    input = controls;
    if (!controls.fire) fire_ready = true;
}

void Player::after_react(const TileMap& map) {
    react(state.react, map);
    update_trails();
    follow_camera(map);
}

void Player::place(int cell_x, int cell_y, const TileMap& map) {
    x = cell_x * kTile;
    y = cell_y * kTile + 15;
    speed_x = speed_y = 0;
    move_x = move_y = 0;
    dir_x = 1;
    dir_y = 0;
    ticks = 0;
    think_delay = 0;
    hit_floor = hit_ceiling = hit_left = hit_right = false;
    remove = false;
    last_direction = 8;
    jump_latch = false;
    fire_ready = false;
    jump_timer = 0;
    ammo = 8;
    idle_ticks = 0;
    trails.clear();
    // An action asked for in the last tick of the previous level must not open a block here.
    action = 0;
    set_state(kStanding);
    update_box();
    save_old_box();
    reset_camera(map);
}

void Player::move_to(std::int32_t to_x, std::int32_t to_y, const TileMap& map) {
    x = to_x;
    y = to_y;
    update_box();
    save_old_box();
    reset_camera(map);
}

void Player::add_trail(std::uint16_t state_id, int trail_x, int trail_y, int trail_dir_x) {
    const auto trail_state = gw2::find_state(state_id);
    if (!trail_state) return;
    trails.push_back({*trail_state, trail_x, trail_y, trail_dir_x, 0});
}

void Player::update_trails() {
    for (std::size_t i = 0; i < trails.size();) {
        Trail& trail = trails[i];
        trail.ticks += 1;
        if (trail.ticks < trail.state.duration) {
            ++i;
            continue;
        }
        trail.ticks -= trail.state.duration;
        trail.x += trail.state.step_x * trail.dir_x;
        trail.y -= trail.state.step_y; // trails rise by their step, whatever their facing
        const auto next = gw2::find_state(trail.state.next);
        if (!next) {
            trails.erase(trails.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        trail.state = *next;
        ++i;
    }
}

void Player::follow_camera(const TileMap& map) {
    // The hero moves freely between 9 and 11 tiles from the view's left edge and between
    // 4 and 8 tiles from its top.
    if (camera_x + 2304 > x) {
        camera_x = std::max(x - 2304, kCameraMin);
    } else if (camera_x + 2816 < x) {
        camera_x = std::min(x - 2816, map.width * kTile - kViewWidth);
    }
    if (camera_y + 1024 > y) {
        camera_y = std::max(y - 1024, kCameraMin);
    } else if (camera_y + 2048 < y) {
        camera_y = std::min(y - 2048, map.height * kTile - kViewHeight);
    }
}

void Player::reset_camera(const TileMap& map) {
    camera_x = x - 2560;
    camera_y = y - 1792;
    if (camera_x < kCameraMin || x < 2560) camera_x = kCameraMin;
    if (camera_y < kCameraMin || y < 1792) camera_y = kCameraMin;
    // On a small map the far edge wins over the near one.
    camera_x = std::min(camera_x, map.width * kTile - kViewWidth);
    camera_y = std::min(camera_y, map.height * kTile - kViewHeight);
}

ShotResult Player::trace_shot(const TileMap& map, std::int32_t from_x, std::int32_t from_y, std::int32_t dx,
                              std::int32_t dy) const {
    // The ray reaches 25 cells right of and 5 left of the view's left column, 14 cells
    // below and 3 above its top row.
    const int cx0 = camera_x >> 8;
    const int cy0 = camera_y >> 8;
    std::int32_t sx = from_x;
    std::int32_t sy = from_y;
    for (int n = 0; n < kMaxShotSteps; ++n) {
        if (shot_target != nullptr && shot_target->shot_at(sx, sy)) return {1, sx, sy};
        const std::int32_t nx = sx + dx;
        const std::int32_t ny = sy + dy;
        if ((sx >> 8) != (nx >> 8)) {
            const int t = tile_at(map, nx >> 8, ny >> 8);
            if (dx > 0) {
                if ((nx >> 8) - cx0 > 25) return {0, sx, sy};
                if (gw2::tile_solid(t, gw2::TileSide::left)) return {-1, sx | 15, sy};
            } else {
                if (cx0 - (nx >> 8) > 5) return {0, sx, sy};
                if (gw2::tile_solid(t, gw2::TileSide::right)) return {-1, sx & ~std::int32_t{15}, sy};
            }
        }
        sx = nx;
        if ((sy >> 8) != (ny >> 8)) {
            const int t = tile_at(map, nx >> 8, ny >> 8);
            if (dy > 0) {
                if ((ny >> 8) - cy0 > 14) return {0, sx, sy};
                if (gw2::tile_solid(t, gw2::TileSide::top)) return {-1, nx, sy | 15};
            } else {
                if (cy0 - (ny >> 8) > 3) return {0, sx, sy};
                if (gw2::tile_solid(t, gw2::TileSide::bottom)) return {-1, nx, sy & ~std::int32_t{15}};
            }
        }
        sy = ny;
    }
    return {0, sx, sy};
}

void Player::queue_sound(std::uint32_t number) {
    if (sounds != nullptr) sounds->push_back(number);
}

} // namespace keld
