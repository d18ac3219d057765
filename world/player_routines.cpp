#include "world/player.h"

#include <algorithm>

#include "formats/load_image_layout.h"
#include "world/routine_numbers.h"
#include "world/sounds.h"

namespace keld {

namespace {

using namespace routines;

constexpr int kFullAmmo = 8;
constexpr int kJumpTicks = 14;        // ticks of rising while the button is held
constexpr int kJumpSpeed = -40;       // world units a tick while rising
constexpr int kWalkingJumpSpeed = 24; // horizontal speed of a jump started walking
constexpr int kAirSpeed = 24;         // top horizontal speed in the air
constexpr int kFallSpeed = 80;        // top falling speed
constexpr int kGravity = 3;
constexpr int kReloadWait = 30; // ticks standing before reloading starts
constexpr int kDropStep = 64;   // how far a drop-through pushes the feet below the floor
constexpr int kNudge = 64;      // step forward on landing and on an empty trigger

constexpr std::uint16_t kStanding = Player::kStanding;
constexpr std::uint16_t kFalling = Player::kFalling;

struct Aim {
    std::uint16_t muzzle_trail;
    std::int32_t offset_right; // muzzle x offset facing right
    std::int32_t offset_left;
    std::int32_t offset_y;
};

constexpr Aim kUpShot{Player::kMuzzleUp, 288, 48, 16};
constexpr Aim kLevelShot{Player::kMuzzleLevel, 320, 160, 160};
constexpr Aim kDownShot{Player::kMuzzleDown, 288, 48, 336};

// Heights of the three parallel rays of a level shot, from the hero's position.
constexpr std::int32_t kLevelRayLow = 224;
constexpr std::int32_t kLevelRayHigh = 32;

void start_jump(Player& p) {
    p.speed_y = kJumpSpeed;
    p.set_state(Player::kRising);
    p.queue_sound(sound::kHeroJumps);
}

void ground_control(Player& p) {
    if (p.input.jump) {
        if (!p.jump_latch) {
            // The latch makes a held button jump once: it has to be released first.
            p.jump_latch = true;
            p.jump_timer = kJumpTicks;
            p.speed_x = p.input.direction == 2 || p.input.direction == 6 ? p.dir_x * kWalkingJumpSpeed : 0;
            start_jump(p);
            return;
        }
    } else {
        p.jump_latch = false;
    }
    if (p.input.fire && p.fire_ready) {
        p.fire_ready = false;
        p.dir_y = 0;
        p.set_state(Player::kShootLevel);
        return;
    }
    if (p.input.direction != p.last_direction) p.choose_posture();
    if (p.state.id == kStanding && p.ammo < kFullAmmo) {
        if (++p.idle_ticks > kReloadWait) p.set_state(Player::kReloading);
    } else {
        p.idle_ticks = 0;
    }
}

void aim_control(Player& p, const TileMap& map) {
    if (p.input.jump) {
        if (p.dir_y < 0) {
            p.jump_timer = kJumpTicks;
            p.speed_x = 0;
            start_jump(p);
            return;
        }
        for (int c = p.tile_left; c <= p.tile_right; ++c) {
            if (solid_at(map, c, p.tile_bottom + 1, gw2::TileSide::bottom)) return; // a floor, not a platform
        }
        p.y += kDropStep;
        p.old_tile_bottom += 1; // so the platform just crossed does not catch the feet
        p.set_state(kFalling);
        p.queue_sound(sound::kHeroJumps);
    } else if (p.input.fire && p.fire_ready) {
        p.fire_ready = false;
        p.set_state(p.dir_y < 0 ? Player::kShootUp : Player::kShootDown);
    } else if (p.input.direction != p.last_direction) {
        p.choose_posture();
    }
}

void reload_one(Player& p) {
    p.queue_sound(sound::kReload);
    if (p.ammo++ == kFullAmmo - 1) p.set_state(kStanding);
}

void air_control(Player& p) {
    const int d = p.input.direction;
    if (d == 1 || d == 2 || d == 3) {
        p.speed_x = std::min(p.speed_x + 2, kAirSpeed);
        p.move_x += p.speed_x;
        if (p.move_x > 0) {
            p.dir_x = 1;
            p.sprite = p.state.sprite_right;
        }
    } else if (d == 5 || d == 6 || d == 7) {
        p.speed_x = std::max(p.speed_x - 2, -kAirSpeed);
        p.move_x += p.speed_x;
        if (p.move_x < 0) {
            p.dir_x = -1;
            p.sprite = p.state.sprite_left;
        }
    } else if (p.move_x != 0) {
        // Drift to a stop; a leftward drift stops at once.
        p.speed_x += p.move_x > 0 ? -1 : 1;
        p.move_x += p.speed_x;
        if (p.speed_x < 0) p.speed_x = 0;
    }

    if (p.jump_timer != 0) {
        // A steady rise while the button is held, for at most the jump's ticks.
        --p.jump_timer;
        p.move_y = p.speed_y;
        if (!p.input.jump) {
            p.jump_timer = 0;
            p.set_state(Player::kRiseEnd);
        } else if (p.jump_timer == 0) {
            p.set_state(Player::kRiseEnd);
        }
        return;
    }
    p.speed_y = std::min(p.speed_y + kGravity, kFallSpeed);
    p.move_y += p.speed_y;
    if (p.state.id != kFalling && p.state.id != Player::kFalling2 && p.speed_y > 0) p.set_state(kFalling);
}

void land_or_bump(Player& p, const TileMap& map) {
    p.clip_x(map);
    p.clip_y(map);
    if (p.hit_left || p.hit_right) p.speed_x = 0;
    if (p.hit_floor) {
        p.queue_sound(sound::kHeroLands);
        p.choose_posture();
        p.x += p.dir_x * kNudge;
        p.update_box();
        p.clip_x(map);
        p.clip_y(map);
    } else if (p.hit_ceiling) {
        p.queue_sound(sound::kHeadBump);
        p.speed_y = 0;
        p.set_state(kFalling);
    }
}

void shoot(Player& p, const TileMap& map) {
    if (p.ammo == 0) {
        p.x += p.dir_x * kNudge;
        p.set_state(kStanding);
        p.queue_sound(sound::kEmptyGun);
        return;
    }
    switch (p.input.direction) {
    case 0: p.dir_y = -1; break;
    case 1:
        p.dir_x = 1;
        p.dir_y = -1;
        break;
    case 2:
        p.dir_x = 1;
        p.dir_y = 0;
        break;
    case 3:
        p.dir_x = 1;
        p.dir_y = 1;
        break;
    case 4: p.dir_y = 1; break;
    case 5:
        p.dir_x = -1;
        p.dir_y = 1;
        break;
    case 6:
        p.dir_x = -1;
        p.dir_y = 0;
        break;
    case 7:
        p.dir_x = -1;
        p.dir_y = -1;
        break;
    default: break; // no direction keeps the aim
    }
    // A shot re-aimed away from the posture it started in shows the new aim.
    if (p.dir_y < 0 && p.state.id != Player::kShootUp) p.set_state(Player::kReaimUp);
    if (p.dir_y == 0 && p.state.id != Player::kShootLevel) p.set_state(Player::kReaimLevel);
    if (p.dir_y > 0 && p.state.id != Player::kShootDown) p.set_state(Player::kReaimDown);
    if (!p.invincible) --p.ammo;

    const Aim& aim = p.dir_y < 0 ? kUpShot : p.dir_y == 0 ? kLevelShot : kDownShot;
    p.add_trail(aim.muzzle_trail, p.x, p.y, p.dir_x);
    const std::int32_t mx = p.x + (p.dir_x > 0 ? aim.offset_right : aim.offset_left);
    const std::int32_t my = p.y + aim.offset_y;
    const std::int32_t dx = p.dir_x * 128;

    ShotResult hit;
    if (p.dir_y == 0) {
        // Three parallel rays; the first that meets anything ends the shot.
        for (const std::int32_t from_y : {my, p.y + kLevelRayLow, p.y + kLevelRayHigh}) {
            const ShotResult ray = p.trace_shot(map, mx, from_y, dx, 0);
            if (ray.result != 0) {
                hit = ray;
                break;
            }
        }
    } else {
        // A spread of rays: walls do not stop the spread, the first object does.
        const int first = p.dir_y < 0 ? 0 : 3;
        const int last = p.dir_y < 0 ? 2 : 7;
        for (int row = first; row <= last; ++row) {
            const auto offset = static_cast<std::uint16_t>(gw2::kGunSpread + 2 * row);
            const auto dy = static_cast<std::int16_t>(gw2::table_word(offset));
            const ShotResult ray = p.trace_shot(map, mx, my, dx, dy);
            if (ray.result != 0) hit = ray;
            if (ray.result == 1) break;
        }
    }
    if (hit.result != 0) p.add_trail(Player::kImpact, hit.hit_x - 64, hit.hit_y - 64, 0);
    p.queue_sound(hit.result != 0 ? sound::kShotHits : sound::kShotMisses);
}

} // namespace

void Player::think(std::uint16_t routine, const TileMap& map) {
    switch (routine) {
    case kGroundControl: ground_control(*this); break;
    case kGoThroughDoor: action = 2; break;
    case kOpenBlock: action = 1; break;
    case kAimControl: aim_control(*this, map); break;
    case kReloadOne: reload_one(*this); break;
    case kShoot: shoot(*this, map); break;
    case kChoosePosture: choose_posture(); break;
    case kAirControl: air_control(*this); break;
    default: break;
    }
}

void Player::react(std::uint16_t routine, const TileMap& map) {
    switch (routine) {
    case kClipBoth:
        clip_x(map);
        clip_y(map);
        break;
    case kOnGround:
        clip_x(map);
        probe_floor(map);
        if ((hit_left || hit_right) && state.id != kWalking) set_state(kStanding);
        if (!hit_floor) set_state(kFalling);
        break;
    case kStandingOnGround:
        clip_x(map);
        probe_floor(map);
        if (!hit_floor) set_state(kFalling);
        break;
    case kInAir: land_or_bump(*this, map); break;
    default: break;
    }
}

void Player::choose_posture() {
    switch (input.direction) {
    case 0:
        if (touch.touched) {
            // Step in front of the door or block before turning to it.
            const bool block = touch.special == 1;
            x = touch.tile_x * 256 - (block ? 0 : 192);
            set_state(block ? kEnterDoor1 : kEnterDoor2);
        } else {
            dir_y = -1;
            set_state(kAimUp);
        }
        break;
    case 1:
        dir_x = 1;
        dir_y = -1;
        set_state(kAimUp);
        break;
    case 2:
        dir_x = 1;
        set_state(kWalking);
        break;
    case 3:
        dir_x = 1;
        dir_y = 1;
        set_state(kCrouch);
        break;
    case 4:
        dir_y = 1;
        set_state(kCrouch);
        break;
    case 5:
        dir_x = -1;
        dir_y = 1;
        set_state(kCrouch);
        break;
    case 6:
        dir_x = -1;
        set_state(kWalking);
        break;
    case 7:
        dir_x = -1;
        dir_y = -1;
        set_state(kAimUp);
        break;
    case 8: set_state(kStanding); break;
    default: break;
    }
    last_direction = input.direction;
}

} // namespace keld
