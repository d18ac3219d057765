/*
 * Gives the World's objects other than the hero their behaviour, one numbered routine at a time as
 * their states name them. Think routines choose a direction, a step in move_x and move_y, or
 * another state; react routines clip the object against the map and answer to floors, walls,
 * ledges and the view. Both reach the hero, the World and the shared random index through context,
 * which has to be set before either runs. Counters such as aux and timer_b mean different things
 * to different routines, so check each user before reusing one.
 */
#include "world/enemy.h"

#include <algorithm>
#include <cstdlib>

#include "world/object_kinds.h"
#include "world/player.h"
#include "world/routine_numbers.h"
#include "world/sounds.h"
#include "world/world.h"

namespace keld {

namespace {

using gw2::TileSide;

using namespace routines;

// States the routines name.
enum State : std::uint16_t {
    // These are ids of rows in the state table, so they have to change together with the rows:
    // 3456 is the third debris row, for example.
    kDebrisFalling = 3456,
    kDebrisResting = 3496,
    kCrawlerWalk = 3536,
    kCrawlerBite = 3616,
    kCrawlerDrop = 3676,
    kGunnerCharge = 3796,
    kBolt = 3856,
    kFlipperLeapDown = 3956,
    kFlipperLeapUp = 3996,
    kFlipperOnCeiling = 4036,
    kFlipperOnFloor = 4056,
    kGhoulRise = 4096,
    kHopperSit = 4256,
    kHopperLeap = 4336,
    kSpiderWait = 4416,
    kSpiderDescend = 4456,
    kSpiderClimb = 4476,
    kDrakeRoar = 4536,
    kDrakeAttack = 4556,
    kDrakeFly = 4496,
    kBat = 4596,
    kEmber = 4656,
    kCageLanded = 4756,
    kWardenCast = 4876,
    kOrb = 4916,
    kOrbFades = 4956,
};

// World units added to speed_y on each run of gravity(). From rest the speed goes 3, 6, 9 … 78 and
// is then held at 80 from the 27th run on.
constexpr int kGravity = 3;
constexpr int kFallSpeed = 80;
// Negative is up. Gravity acts before each step, so the steps run −62, −59 … −2 over 21 runs, a
// rise of 672 units (42 pixels) if no ceiling is in the way.
constexpr int kHopperLeapSpeed = -65; // a hopper's take-off speed

// Boss timing, in runs of the boss routine.
constexpr int kMinionRespawn = 300;
// The counters are raised first and then compared with >, so an attack comes on the 331st run and
// a new minion on the 301st.
constexpr int kBossAttackEvery = 330;
constexpr int kVolleyAfter = 60;
constexpr int kBossLeftEdge = 512; // world units: the arena it patrols
constexpr int kBossRightEdge = 3840;
constexpr int kBossSpeed = 12;

// Where a shot starts relative to the drake's x and y, and the speed it keeps, in world units.
struct VolleyRow {
    std::int32_t dx, dy, speed_x, speed_y;
};
// The rows mirror each other about dx 512: two shots go left and two right, the outer pair flatter
// than the inner.
constexpr VolleyRow kVolleyRows[] = {{0, 768, -30, 30}, {256, 1024, -16, 40}, {768, 1024, 16, 40}, {1024, 768, 30, 30}};

Player& hero(const Enemy& e) { return *e.context->player; }
World& world(const Enemy& e) { return *e.context->world; }

void reenter_state(Enemy& e) { e.set_state(e.state.id); }

// Counts only a hit on the side the object faces, so a walker that has just turned away from a
// wall is not turned back by it. The hit flags must be fresh, so callers run clip_x first.
bool wall_ahead(const Enemy& e) { return (e.hit_left && e.dir_x == -1) || (e.hit_right && e.dir_x == 1); }

// Chooses between a bite at a hero close by and a drop onto one below. A hero one tile lower can
// pass both tests; the drop is decided last and then replaces the bite.
void drop_on_player(Enemy& e, const TileMap& map) {
    const Player& p = hero(e);
    const Bearing b = e.bearing();
    if (b.dy < 512) {
        e.dir_x = b.toward;
        if (b.gap <= 128) e.set_state(kCrawlerBite);
    }
    // In tiles: the hero must be one to nine rows lower and fewer than six columns away.
    const int below = p.tile_bottom - e.tile_bottom;
    if (below < 1 || below > 9 || std::abs(e.tile_left - p.tile_left) >= 6) return;
    // Only through a platform with a floor right under it.
    for (int c = e.tile_left; c <= e.tile_right; ++c) {
        // Every column under the body has to pass: the tile underfoot must not be solid from its
        // bottom side, and the one below it must have a solid top. A single failing column calls
        // the drop off.
        if (solid_at(map, c, e.tile_bottom + 1, TileSide::bottom) ||
            !solid_at(map, c, e.tile_bottom + 2, TileSide::top)) {
            return;
        }
    }
    e.move_y = 128;
    e.set_state(kCrawlerDrop);
}

// Acts only when the two stand within a tile (256 units) of each other in height. Beyond seven
// tiles it closes in and may charge, under three it backs off, and between them it keeps its
// direction: a gap of 1000 changes nothing.
void keep_distance(Enemy& e) {
    const Bearing b = e.bearing();
    if (b.dy > 256) {
        if (e.random() < 2) e.dir_x = -e.dir_x;
        return;
    }
    if (b.gap > 1792) {
        e.dir_x = b.toward;
        // The draw runs from 0 to 255, so this is about one chance in five on each run.
        if (e.random() < 50) {
            e.set_state(kGunnerCharge);
            world(e).queue_sound(sound::kGunnerCharges);
        }
    } else if (b.gap < 768) {
        e.dir_x = b.away;
    }
}

void flip_about(Enemy& e) {
    if (e.random() < 32) e.dir_x = -e.dir_x;
    // A second, separate draw, so one run can both turn and leap. A positive dir_y means it is on
    // the floor and leaps up; otherwise it leaps down from the ceiling.
    if (e.random() < 16) {
        if (e.dir_y > 0) {
            e.dir_y = -1;
            e.set_state(kFlipperLeapUp);
        } else {
            e.dir_y = 1;
            e.set_state(kFlipperLeapDown);
        }
    }
}

void ambush(Enemy& e) {
    const Player& p = hero(e);
    // Measured in the direction the hero faces: it rises behind him.
    const std::int32_t d = p.dir_x > 0 ? p.x - e.x : e.x - p.x;
    // The distance is positive once the hero has his back to the mound. Facing right at x 2000
    // with the mound at 1200 gives 800, which lies within the two to five tiles allowed.
    if (std::abs(p.y - e.y) < 512 && d >= 512 && d <= 1280) {
        e.ticks = 0;
        e.set_state(kGhoulRise);
        world(e).queue_sound(sound::kAmbush);
    }
}

void hang_and_watch(Enemy& e) {
    const Player& p = hero(e);
    const std::int32_t below = p.y - e.y;
    // The hero must be less than six tiles below the spider and within 160 units to either side.
    if (below >= 0 && below < 1536 && std::abs(p.x - e.x) < 160) {
        e.dir_y = 1;
        e.set_state(kSpiderDescend);
    } else if (p.x > e.x && e.dir_x == -1) {
        // Turns only when facing the wrong way, so the state is not entered afresh on every run.
        e.dir_x = 1;
        reenter_state(e);
    } else if (p.x < e.x && e.dir_x == 1) {
        e.dir_x = -1;
        reenter_state(e);
    }
}

void fire_orb(Enemy& e) {
    const bool right = e.dir_x > 0;
    // The orb starts at the warden's edge on the side it faces, shifted a further tile left when
    // facing left. Its dir_x and dir_y steer it from then on, and ricochet() changes them.
    Enemy& orb = world(e).spawn(kind::kWardenOrb, right ? e.right : e.left - 256, e.y + 256, right ? 1 : -1, kOrb);
    orb.dir_y = 1;
    orb.hit_points = 1;
    orb.active = true;
    orb.shootable = true;
    orb.damageable = true;
}

// The speed limit travels in aux, which the kMinionChase routine hands to chase(), so aux cannot
// also serve as a counter for a bat. The boss keeps the returned object's serial to look it up
// later.
Enemy& spawn_minion(Enemy& boss, std::int32_t dx, int speed_limit) {
    Enemy& bat = world(boss).spawn(kind::kBossMinion, boss.x + dx, boss.y + 768, -1, kBat);
    bat.shootable = true;
    bat.damageable = true;
    bat.hit_points = 2;
    bat.aux = speed_limit; // the first minion flies faster than the second
    return bat;
}

void boss(Enemy& e) {
    // The edges are tested before the step, so the drake can pass them slightly: at 3840 it still
    // moves on to 3852, and the next run turns it and brings it back to 3840.
    if (e.dir_x > 0 && e.x > kBossRightEdge) e.dir_x = -1;
    if (e.dir_x <= 0 && e.x < kBossLeftEdge) e.dir_x = 1;
    e.x += e.dir_x * kBossSpeed;

    World& w = world(e);
    // The wait counts only while the bat cannot be found, because && skips the increment
    // otherwise. Serial 0 stands for no minion, so the count also runs before the first bat
    // exists.
    if (w.find_object(e.minion_a, kind::kBossMinion) == nullptr && ++e.timer_a > kMinionRespawn) {
        e.timer_a = 0;
        e.minion_a = spawn_minion(e, 0, 8).serial;
        e.set_state(kDrakeRoar);
    }
    if (w.find_object(e.minion_b, kind::kBossMinion) == nullptr && ++e.timer_b > kMinionRespawn) {
        e.timer_a = 0; // the first minion's wait starts over too
        e.minion_b = spawn_minion(e, 1024, 6).serial;
        e.set_state(kDrakeRoar);
    }
    if (++e.attack_timer > kBossAttackEvery) {
        e.attack_timer = 0;
        // timer_b serves both as the second bat's wait and as the volley's counter. Clearing it
        // gives the volley its full delay, and restarts the bat's wait, which later goes on from
        // where the volley left the counter.
        e.timer_b = 0;
        // Comes after the minion checks, so an attack due on the same run replaces the roar they
        // chose.
        e.set_state(kDrakeAttack);
        w.queue_sound(sound::kBossAttacks);
    }
}

void volley(Enemy& e) {
    // The counter is cleared only by the next attack, so a volley that does not leave
    // this state fires again on every run.
    if (++e.timer_b <= kVolleyAfter) return;
    for (const VolleyRow& row : kVolleyRows) {
        // All four shots face left; their path comes from speed_x and speed_y, which the
        // kMoveBySpeed routine copies into the step.
        Enemy& shot = world(e).spawn(kind::kVolleyShot, e.x + row.dx, e.y + row.dy, -1, kEmber);
        shot.active = true;
        shot.speed_x = row.speed_x;
        shot.speed_y = row.speed_y;
    }
    e.set_state(kDrakeFly);
}

void walk_to_ledge(Enemy& e, const TileMap& map) {
    e.clip_x(map);
    // Looks at the row under the feet in the leading column only, so the walker turns while the
    // rest of its body still has floor below it.
    if (!solid_at(map, e.leading_column(), e.tile_bottom + 1, TileSide::top) || wall_ahead(e)) {
        // A pause of 0 … 7 state ends after a turn; a second turn during it cancels it.
        e.think_delay = e.think_delay == 0 ? e.random() >> 5 : 0;
        e.turn_around(map);
    }
}

void walk_under_ceiling(Enemy& e, const TileMap& map) {
    e.clip_x(map);
    e.clip_y(map);
    // The same test upside down. The row above tile_bottom is the ceiling only for a body one tile
    // high.
    if (!solid_at(map, e.leading_column(), e.tile_bottom - 1, TileSide::bottom) || wall_ahead(e)) e.turn_around(map);
}

void debris_bounce(Enemy& e, const TileMap& map) {
    e.clip_x(map);
    e.clip_y(map);
    if (e.hit_floor) {
        e.y += 128; // sinks half a tile into the floor it lands on
        e.set_state(kDebrisResting);
    } else if (e.hit_left || e.hit_right) {
        // A wall throws debris back at half speed: 25 becomes −12, and a speed of 1 becomes 0.
        // Landing is tested first, so debris that touches floor and wall together comes to rest.
        e.dir_x = -e.dir_x;
        e.speed_x = -(e.speed_x / 2);
        reenter_state(e);
    }
    // Stops the rise at once, so the next run of gravity() already pulls it down.
    if (e.hit_ceiling) e.speed_y = 0;
}

void projectile(Enemy& e, const TileMap& map) {
    e.clip_x(map);
    e.clip_y(map);
    // Any surface ends the shot. This routine makes no view-leave check, so a shot that touches
    // nothing flies on.
    if (e.hit_floor || e.hit_ceiling || e.hit_left || e.hit_right) {
        e.kind = kind::kGone;
        e.active = false;
    }
}

void land_from_drop(Enemy& e, const TileMap& map) {
    // The fall is not clipped until it ends, which lets the crawler through the platform it stood
    // on. It ends at a tile that is solid from below, or once the crawler is lower than the hero.
    if (solid_at(map, e.tile_left, e.tile_bottom, TileSide::bottom) || e.tile_bottom > hero(e).tile_bottom) {
        e.clip_y(map);
        e.set_state(kCrawlerWalk);
    }
}

void flip_landing(Enemy& e, const TileMap& map) {
    e.clip_x(map);
    e.clip_y(map);
    // A surface counts only in the direction of the leap, so touching the one it pushed off from
    // does not end the leap.
    if (e.dir_y == -1 && e.hit_ceiling) {
        e.set_state(kFlipperOnCeiling);
    } else if (e.dir_y == 1 && e.hit_floor) {
        e.set_state(kFlipperOnFloor);
        world(e).queue_sound(sound::kFlipperLands);
    }
}

void walk_and_leap(Enemy& e, const TileMap& map) {
    e.clip_x(map);
    // The wall is tested before the ledge, so a hopper facing a wall turns even without floor
    // ahead. A ledge alone makes it leap where walk_to_ledge would turn.
    if (wall_ahead(e)) {
        e.turn_around(map);
        e.think_delay = 0;
    } else if (!solid_at(map, e.leading_column(), e.tile_bottom + 1, TileSide::top)) {
        e.set_state(kHopperLeap);
        e.speed_y = kHopperLeapSpeed;
        e.think_delay = 0;
    }
}

void hop(Enemy& e, const TileMap& map) {
    e.clip_x(map);
    e.clip_y(map);
    if (e.hit_left || e.hit_right) {
        e.think_delay = 0;
        // The bump usually happens in the air, while the turn waits for the landing, so it has to
        // be remembered between runs.
        e.bumped = true;
    }
    if (!e.hit_floor) return;
    // Landed: wait a while, or hop straight back after bumping into a wall.
    e.think_delay = 7;
    if (e.bumped) {
        e.dir_x = -e.dir_x;
        e.think_delay = 0;
        e.bumped = false;
    }
    e.set_state(kHopperSit);
    // The leaping and sitting sprites can differ in size, so the box is rebuilt for the new state
    // before clipping; otherwise the clip would test the box of the leap.
    e.save_old_box();
    e.set_state(kHopperSit);
    e.update_box();
    e.clip_x(map);
    e.clip_y(map);
}

void spider_down(Enemy& e, const TileMap& map) {
    e.clip_x(map);
    for (int c = e.tile_left; c <= e.tile_right; ++c) {
        if (solid_at(map, c, e.tile_bottom, TileSide::bottom)) {
            e.dir_y = -1;
            e.set_state(kSpiderClimb);
            break;
        }
    }
    // The thread's length is measured in 16 bits: above the anchor reads as very long.
    if (static_cast<std::uint16_t>(e.y - e.aux) > 1536) {
        // Six tiles of thread is the limit. With the anchor at 1000, a y of 984 gives −16, which
        // reads as 65520 and also sends the spider back up.
        e.dir_y = -1;
        e.set_state(kSpiderClimb);
    }
}

void spider_up(Enemy& e, const TileMap& map) {
    e.clip_x(map);
    if (e.y <= e.aux) {
        // A climbing step can overshoot the anchor, so y is set back to it exactly and repeated
        // drops do not shift the spider's resting place.
        e.y = e.aux;
        e.set_state(kSpiderWait);
    }
}

void ricochet(Enemy& e, const TileMap& map) {
    e.clip_x(map);
    e.clip_y(map);
    // The new direction is set from the surface touched, not by negating the old one, so contact
    // on two runs in a row cannot send the orb back into the wall. A corner counts as two bounces.
    if (e.hit_ceiling) {
        e.dir_y = 1;
        ++e.aux;
    } else if (e.hit_floor) {
        e.dir_y = -1;
        ++e.aux;
    }
    if (e.hit_left) {
        e.dir_x = 1;
        ++e.aux;
    } else if (e.hit_right) {
        e.dir_x = -1;
        ++e.aux;
    }
    // The thirteenth bounce removes the orb.
    if (e.aux > 12) {
        e.kind = kind::kGone;
        e.active = false;
    }
}

} // namespace

// Runs the think routine that a state names by number. A number without a case, such as the 0 many
// states carry, does nothing.
void Enemy::think(std::uint16_t routine, const TileMap& map) {
    switch (routine) {
    case kFacePlayer: dir_x = left > hero(*this).left ? -1 : 1; break;
    case kPopupTimer:
    case kRestTimer:
        if (++aux > (routine == kPopupTimer ? 60 : 180)) {
            kind = kind::kGone;
            active = false;
        }
        break;
    case kDebrisFly:
        move_x = speed_x;
        gravity();
        // The top of the arc: speed_y has turned positive while dir_y still says rising. Setting
        // dir_y to 1 makes the change to the falling sprites happen once.
        if (speed_y > 0 && dir_y <= 0) {
            set_state(kDebrisFalling);
            dir_y = 1;
        }
        break;
    case kFlyBySpeed:
        move_x = speed_x;
        gravity();
        break;
    case kDropOnPlayer: drop_on_player(*this, map); break;
    case kKeepDistance: keep_distance(*this); break;
    case kFireBolt: {
        Enemy& bolt = world(*this).spawn(kind::kEnemyBolt, dir_x <= 0 ? x : x + 512, y, dir_x, kBolt);
        bolt.active = true;
        think_delay = 4;
        break;
    }
    case kFlipAbout: flip_about(*this); break;
    case kAmbush: ambush(*this); break;
    case kWake:
        shootable = true;
        damageable = true;
        world(*this).queue_sound(sound::kMoundWakes);
        break;
    case kChasePlayer: chase(20, 0); break;
    case kHopAtPlayer: {
        const Bearing b = bearing();
        // Within three tiles of height it turns to the hero, and it leaps only if he is also less
        // than six tiles away.
        if (b.dy < 768) {
            dir_x = b.toward;
            if (b.gap < 1536) {
                set_state(kHopperLeap);
                speed_y = kHopperLeapSpeed;
            }
        }
        break;
    }
    case kFall: gravity(); break;
    case kDrift: chase(4, -192); break;
    case kHangAndWatch: hang_and_watch(*this); break;
    case kCountToCast:
        if (++aux > 10) {
            // Leaves 1 in the counter, not 0: the first cast from 0 takes eleven runs, later ones
            // ten.
            aux -= 10;
            set_state(kWardenCast);
        }
        break;
    case kFireOrb: fire_orb(*this); break;
    case kMoveDiagonal:
        move_x = dir_x * 24;
        move_y = dir_y * 24;
        break;
    case kAgeOrb:
        // Age is counted in aux2 because ricochet() keeps its bounces in aux.
        if (++aux2 >= 24) set_state(kOrbFades);
        break;
    case kBoss: boss(*this); break;
    case kVolley: volley(*this); break;
    case kMinionChase: chase(aux, 0); break;
    case kMoveBySpeed:
        move_x = speed_x;
        move_y = speed_y;
        break;
    case kEndLevel: world(*this).outcome = kLevelDone; break;
    default: break;
    }
}

// Runs the react routine that a state names. Where a case calls leave_check() it does so last, so
// that the check sees the position after clipping.
void Enemy::react(std::uint16_t routine, const TileMap& map) {
    switch (routine) {
    case kLeaveCheck: leave_check(); break;
    case kFlashAndLeave:
        flash_tick_down();
        leave_check();
        break;
    case kClipAndLeave:
    case kClipAndLeave2:
        clip_x(map);
        clip_y(map);
        leave_check();
        break;
    case kClipFlashLeave:
        clip_x(map);
        clip_y(map);
        flash_tick_down();
        leave_check();
        break;
    case kWalkToLedge:
        walk_to_ledge(*this, map);
        flash_tick_down();
        leave_check();
        break;
    case kWalkUnderCeiling:
        walk_under_ceiling(*this, map);
        flash_tick_down();
        leave_check();
        break;
    case kDebrisBounce: debris_bounce(*this, map); break;
    case kProjectile: projectile(*this, map); break;
    // Has no view-leave check, so a crawler goes on falling until it lands and its walking state
    // takes up the check again.
    case kLandFromDrop:
        land_from_drop(*this, map);
        flash_tick_down();
        break;
    case kBoltHitsWall:
        clip_x(map);
        if (hit_left || hit_right) set_state(Player::kImpact); // a bolt that hits a wall ends in the impact puff
        leave_check();
        break;
    case kFlipLanding:
        flip_landing(*this, map);
        leave_check();
        break;
    case kWalkAndLeap:
        walk_and_leap(*this, map);
        flash_tick_down();
        leave_check();
        break;
    case kHop:
        hop(*this, map);
        flash_tick_down();
        leave_check();
        break;
    case kSpiderDown: spider_down(*this, map); break;
    case kSpiderUp: spider_up(*this, map); break;
    case kRicochet: ricochet(*this, map); break;
    case kCageFalls:
        clip_y(map);
        if (hit_floor) set_state(kCageLanded);
        break;
    default: break;
    }
}

void Enemy::gravity() {
    // Only the fall is capped; an upward speed of any size passes through.
    speed_y = std::min(speed_y + kGravity, kFallSpeed);
    move_y += speed_y;
}

void Enemy::flash_tick_down() {
    if (flash != 0) flash = std::max(flash - 1, 0);
}

// The sprite for the other facing can have a different box, so the box is rebuilt and clipped
// again after the turn. Clipping before update_box() would test the old facing.
void Enemy::turn_around(const TileMap& map) {
    save_old_box();
    dir_x = -dir_x;
    reenter_state(*this); // picks the sprite for the new facing
    update_box();
    clip_x(map);
}

int Enemy::leading_column() const { return dir_x <= 0 ? tile_left : tile_right; }

// Gives the gap between the facing edges of the two boxes: with its left at 2000 and the hero's
// right at 1700 it is 300, toward −1. The gap is negative when the boxes overlap. An equal x
// counts as the hero being to the right.
Bearing Enemy::bearing() const {
    const Player& p = hero(*this);
    Bearing b;
    if (x > p.x) {
        b.gap = left - p.right;
        b.toward = -1;
        b.away = 1;
    } else {
        b.gap = p.left - right;
        b.toward = 1;
        b.away = -1;
    }
    b.dy = std::abs(bottom - p.bottom);
    return b;
}

// Changes the speed by one a run toward the hero, so the object overshoots and swings back: with a
// limit of 20, a full reversal takes 40 runs.
void Enemy::chase(int limit, int bias) {
    const Player& p = hero(*this);
    const int sx = p.x > x ? 1 : -1;
    int sy = 0;
    if (bias == 0) {
        sy = p.y > y ? 1 : -1;
    } else {
        // The bias shifts the height aimed for. With −192 and the hero at y 1000, the object rises
        // from 1192 down the screen and sinks above that, so it hovers about 192 units lower than
        // his y.
        sy = y + bias >= p.y ? -1 : 1;
    }
    // A minion's limit is its counter, which another state could have left negative, so
    // no std::clamp, whose bounds must be ordered.
    speed_x = std::max(std::min(speed_x + sx, limit), -limit);
    move_x += speed_x;
    speed_y = std::max(std::min(speed_y + sy, limit), -limit);
    move_y += speed_y;
    // Facing follows the speed, not the hero's side, so it lags behind a change of direction; a
    // speed of 0 faces left.
    dir_x = speed_x > 0 ? 1 : -1;
}

std::vector<ExtraSprite> Enemy::thread_sprites() const {
    std::vector<ExtraSprite> sprites;
    if (kind != kind::kSpider || (state.id != kSpiderDescend && state.id != kSpiderClimb)) return sprites;
    constexpr int kThread = 154;
    constexpr int kKnot = 153;
    // One piece every half tile from the anchor to just past the spider: anchor 1000 and y 1300
    // give pieces at 1000, 1128, 1256 and 1384.
    for (std::int32_t a = aux; a < y + 128; a += 128) sprites.push_back({kThread, x + 64, a});
    sprites.push_back({kKnot, x, y});
    return sprites;
}

} // namespace keld
