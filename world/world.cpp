/*
 * Turns the codes of a level's info layer into objects, then advances the hero and those objects
 * one tick at a time until an outcome ends the level. Each tick runs fixed passes in order: hero,
 * door or block action, update, contact, react, touch scan, arena check, compaction. The passes
 * share the object list and the outcome, and an object leaves play by having its kind set to gone,
 * which later passes skip until compaction erases it. Shots come in through the hero's shot target
 * and may lead on to a kill, points and debris. The touch record written at the end of one tick
 * feeds the hero and the action of the next.
 */
#include "world/world.h"

#include <array>

#include "formats/load_image_layout.h"
#include "world/object_kinds.h"
#include "world/routine_numbers.h"
#include "world/sounds.h"

namespace keld {

namespace {

constexpr std::int32_t kTile = 256;
constexpr std::uint16_t kStartCode = 255;
// For a block, the excess over this base less one is the prize: 0x8003 holds prize 2. Exactly
// 0x8000 is a door that ends the level, and smaller nonzero values name a door's destination cell.
constexpr std::uint16_t kDoorBase = 0x8000; // info values from here on are doors and blocks
constexpr int kDeadlyTile = 13;
constexpr int kExitTile = 99;
constexpr std::uint32_t kPointsPerLife = 10000;
constexpr std::uint16_t kCrawlerBites = 3656;    // the crawler kills only while it bites
constexpr std::uint16_t kWalkerOnCeiling = 3876; // a code-3 walker with no floor under it
constexpr std::uint16_t kWokenMound = 4156;
constexpr std::uint16_t kCageOpens = 4736;
constexpr int kDoorTileA = 634; // doors and blocks drawn with these tiles keep their own variant
constexpr int kDoorTileB = 740;

// Columns follow SpawnRule: code, kind, direction, y offset, state. Offsets are in 1/256 tile with
// y growing downward, so 128 starts an object half a tile lower. A code without a row, such as 8
// or 10, spawns nothing.
constexpr std::array<SpawnRule, 18> kSpawnRules{{
    {1, kind::kCrawler, -1, -128, 3536},
    {2, kind::kGunner, -1, 128, 3716},
    {3, kind::kFlipper, 1, 128, 3916},
    {4, kind::kMound, 1, 128, 4196},
    {5, kind::kMound, 1, 128, 4076},
    {6, kind::kSpider, 1, 0, 4416},
    {7, kind::kWisp, 1, 0, 4376},
    {9, kind::kHopper, 1, 0, 4256},
    {11, kind::kWarden, -1, 0, 4796},
    {12, kind::kDrake, 1, 0, 4496},
    {13, kind::kCage, 1, 0, 4696},
    {14, kind::kPrize, -1, 0, 3056},
    {15, kind::kPrize, -1, 0, 3096},
    {16, kind::kPrize, -1, 0, 3136},
    {17, kind::kPrize, -1, 0, 3176},
    {18, kind::kPrize, -1, 0, 3216},
    {19, kind::kPrize, -1, 0, 3256},
    {255, kind::kHero, 1, 15, 2236},
}};

constexpr std::array<std::uint16_t, 4> kCrawlerStates{3536, 3556, 3576, 3596};
// Shares its index with kPopupStates: entry i of one is the score, entry i of the other the popup
// that shows it, so the two must change together.
constexpr std::array<std::uint32_t, 6> kPoints{0, 100, 200, 400, 800, 1600};
// Entry 0 is the same state as the extra-life popup, so an award of index 0 adds no points but
// shows an extra life.
constexpr std::array<std::uint16_t, 6> kPopupStates{3396, 3296, 3316, 3336, 3356, 3376};
constexpr std::uint16_t kExtraLifePopup = 3396;

// One piece of a burst: the offsets are added to the dead object's position, and a negative
// speed_y throws the piece upward.
struct Debris {
    std::uint16_t state;
    int dir;
    std::int32_t dx, dy, speed_x, speed_y;
};

constexpr std::uint16_t kDebrisFly = 3416;
constexpr std::uint16_t kDebrisFall = 3456;

// A boss bursts into two waves of pieces over its whole body. The tenth piece is thrown
// up and to the left from the lower left like the pieces beside it.
constexpr std::array<Debris, 14> kBossDebris{{
    {kDebrisFall, -1, 0, 320, -30, 0},
    {kDebrisFall, 1, 256, 256, 30, 0},
    {kDebrisFly, -1, 512, 0, -30, -40},
    {kDebrisFly, 1, 768, 64, 30, -40},
    {kDebrisFall, -1, 512, 320, -30, 0},
    {kDebrisFall, 1, 768, 256, 30, 0},
    {kDebrisFly, -1, 0, 512, -30, -40},
    {kDebrisFly, 1, 256, 576, 30, -40},
    {kDebrisFall, -1, 512, 832, -30, 0},
    {kDebrisFall, 1, 768, 768, 30, 0},
    {kDebrisFly, -1, 0, 512, -30, -40},
    {kDebrisFly, 1, 768, 576, 30, -40},
    {kDebrisFall, -1, 512, 832, -30, 0},
    {kDebrisFall, 1, 768, 768, 30, 0},
}};

// Picks the replacement picture from the tile now shown. With plain 2, tile 634 gives variant 3,
// tile 740 gives 4 and other tiles stay at 2.
int door_variant(int tile, int plain) {
    if (tile == kDoorTileA) return plain + 1;
    if (tile == kDoorTileB) return plain + 2;
    return plain;
}

} // namespace

// The pointer leads into a constant table, so it stays valid; both callers test for null, since
// map data may hold codes with no rule.
const SpawnRule* find_spawn_rule(std::uint16_t code) {
    for (const SpawnRule& rule : kSpawnRules) {
        if (rule.code == code) return &rule;
    }
    return nullptr;
}

// Hooks the hero and the shared context to this World's own members, so the hero's shots arrive at
// shot_at and its sounds land in the same queue that queue_sound fills.
World::World() {
    player.shot_target = this;
    player.sounds = &sounds;
    context.player = &player;
    context.world = this;
    context.random_index = &random_index;
}

World::~World() = default;

// Resets only what carries over between levels; start_level must still follow. The life base goes
// back with the score, or the first extra life would come too late.
void World::new_game() {
    score = 0;
    next_life_base = 0;
    lives = 4;
}

// Score and lives are left alone. The map is copied so that opened blocks don't alter the level
// record, which must outlive its use here because its address is kept. Map, serials and random
// index must be set before the objects are spawned, as spawning uses all three.
void World::start_level(const gw2::Level& new_level, int number) {
    level = &new_level;
    level_number = number;
    next_serial = 1;
    map = new_level;
    touch = {};
    outcome = kPlaying;
    objects.clear();
    if (reset_random_per_level) random_index = 0;
    spawn_level_objects();
}

// Cells are read row by row, which fixes the serials and the list order, and so the order in which
// objects later move and touch the hero. The start code places the hero and adds no object.
void World::spawn_level_objects() {
    for (int cy = 0; cy < map.height; ++cy) {
        for (int cx = 0; cx < map.width; ++cx) {
            const std::uint16_t code = info_at(map, cx, cy);
            if (code == 0) continue;
            const SpawnRule* rule = find_spawn_rule(code);
            if (rule == nullptr) continue;
            if (code == kStartCode) {
                player.place(cx, cy, map);
                continue;
            }
            const std::int32_t x = cx * kTile;
            const std::int32_t y = cy * kTile;
            switch (code) {
            case 1: {
                // The random value 0 … 255 divided by 64 gives an index 0 … 3: 130 gives 2, state
                // 3576.
                const int r = next_random(random_index);
                Enemy& e = spawn(rule->kind, x, y + rule->y_offset, rule->direction,
                                 kCrawlerStates[static_cast<std::size_t>(r / 64)]);
                e.shootable = e.damageable = true;
                e.hit_points = 2;
                e.dir_y = 1;
                break;
            }
            case 2: {
                Enemy& e = spawn(rule->kind, x, y + rule->y_offset, rule->direction, rule->state);
                e.shootable = e.damageable = true;
                e.hit_points = 2;
                break;
            }
            case 3: {
                // On a floor it walks; under a ceiling it walks upside down.
                const bool floor = solid_at(map, cx, cy + 1, gw2::TileSide::top);
                // The floor walker is lowered by the rule's half tile, while the ceiling walker
                // keeps the top of its cell; dir_y then records which surface it uses.
                Enemy& e = floor ? spawn(rule->kind, x, y + rule->y_offset, rule->direction, rule->state)
                                 : spawn(rule->kind, x, y, rule->direction, kWalkerOnCeiling);
                e.dir_y = floor ? 1 : -1;
                e.shootable = e.damageable = true;
                e.hit_points = 1;
                break;
            }
            case 4:
            case 5: {
                // A mound starts without the shootable flag, so shots pass through it and
                // apply_contact doesn't count its touch as deadly until the flag is set.
                Enemy& e = spawn(rule->kind, x, y + rule->y_offset, rule->direction, rule->state);
                e.hit_points = 1;
                if (code == 5) e.dir_y = 1;
                break;
            }
            case 6: {
                Enemy& e = spawn(rule->kind, x, y, rule->direction, rule->state);
                e.shootable = e.damageable = true;
                e.hit_points = 1;
                e.aux = y; // the anchor its thread hangs from
                break;
            }
            // Shootable but not damageable: the wisp stops a shot and loses no hit points.
            case 7: spawn(rule->kind, x, y, rule->direction, rule->state).shootable = true; break;
            case 9:
            case 11:
            case 12: {
                Enemy& e = spawn(rule->kind, x, y, rule->direction, rule->state);
                e.shootable = e.damageable = true;
                e.hit_points = code == 9 ? 3 : 15;
                break;
            }
            case 13: {
                Enemy& e = spawn(rule->kind, x, y, rule->direction, rule->state);
                e.dir_x = -1; // the sprite stays the one chosen for the spawn direction
                e.dir_y = 1;
                break;
            }
            // Only the prize codes 14 … 19 get here, since the start code was handled above; they
            // become bonus 0 … 5.
            default: spawn(rule->kind, x, y, rule->direction, rule->state).bonus = code - 14; break;
            }
        }
    }
}

// The direction is set before the state because set_state picks the sprite for it. The old box is
// saved after the new one is computed, so a fresh object starts with both equal.
Enemy& World::spawn(int kind, std::int32_t x, std::int32_t y, int direction, std::uint16_t state) {
    Enemy& e = objects.emplace_back();
    e.context = &context;
    e.kind = kind;
    e.active = false;
    e.x = x;
    e.y = y;
    e.dir_x = direction;
    e.dir_y = 0;
    e.set_state(state);
    // An id that names no state gives an object that is gone at the end of the tick.
    if (e.remove) e.kind = kind::kGone;
    e.update_box();
    e.save_old_box();
    // Serials start at 1 in each level, which leaves 0 free to mean no object.
    e.serial = next_serial++;
    return e;
}

// Matching the kind as well keeps a caller from getting an object that has already been marked
// gone but not yet erased.
Enemy* World::find_object(int serial, int kind) {
    if (serial == 0) return nullptr;
    for (Enemy& e : objects) {
        if (e.serial == serial && e.kind == kind) return &e;
    }
    return nullptr;
}

void World::tick(const PlayerInput& input) {
    if (outcome != kPlaying && outcome != kBossDead) return;
    // Dropping the low 8 bits leaves whole tiles: 2600 becomes 10. The view is taken before the
    // hero steps, so this tick's activation window follows the camera as it was when the tick
    // began.
    context.view_x = player.camera_x >> 8;
    context.view_y = player.camera_y >> 8;
    // This is the record from the previous tick's scan, or an empty one on the first tick of a
    // level.
    player.touch = touch;
    player.invincible = invincible;
    // Objects spawned from here on wait for the next tick.
    const std::size_t count = objects.size();
    player.take_input(input);
    player.step(map);
    process_action();
    update_pass(count);
    contact_pass(count);
    react_pass(count);
    player.after_react(map);
    // Scanned after the hero's last movement of the tick, so the record describes where the hero
    // ended up.
    scan_touch();
    check_arena();
    // Must stay last: erasing moves objects, which would upset the passes' indices and any
    // reference still held.
    compact();
}

// An object sleeps until it enters the activation window, then takes its first step in the same
// tick. This pass never puts it back to sleep for leaving the window.
void World::update_pass(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        Enemy& e = objects[i];
        if (e.kind == kind::kGone) continue;
        if (!e.active) {
            if (!e.in_activation_window(context.view_x, context.view_y)) continue;
            e.active = true;
        }
        e.step(map);
        if (e.remove) {
            e.kind = kind::kGone;
            e.active = false;
        }
    }
}

// Objects are tested in list order and each deadly touch overwrites the outcome, so with several
// at once the last one names the cause of death.
void World::contact_pass(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        Enemy& e = objects[i];
        if (e.kind == kind::kGone || !e.active || !overlaps(player, e)) continue;
        const int before = outcome;
        apply_contact(e);
        // Invincibility undoes the death, not what the tick had already decided: a boss's
        // arena being cleared must go on to end the level.
        if (invincible && outcome < 0) outcome = before;
        if (e.kind == kind::kMound && e.state.contact == routines::kWakeOnTouch) {
            // The mound always rises facing right, and keeps its tick count.
            if (const auto woken = gw2::find_state(kWokenMound)) {
                e.state = *woken;
                e.sprite = woken->sprite_right;
            } else {
                e.kind = kind::kGone;
                e.active = false;
            }
        }
    }
}

// Deadly kinds set the outcome, prizes are collected, and kinds without a case, such as debris and
// popups, do nothing to the hero.
void World::apply_contact(Enemy& e) {
    switch (e.kind) {
    case kind::kCrawler: {
        // Facing away means the hero is behind it: a crawler at x 600 facing right can't bite a
        // hero at 500. With equal x neither test holds, so the bite counts.
        const bool facing_away = (e.dir_x == 1 && e.x > player.x) || (e.dir_x == -1 && e.x < player.x);
        if (e.state.id == kCrawlerBites && !facing_away) outcome = death::kCrawler;
        break;
    }
    case kind::kFlipper: outcome = death::kFlipper; break;
    case kind::kSpider: outcome = death::kSpider; break;
    case kind::kMound:
        if (e.shootable) outcome = death::kMound;
        break;
    case kind::kHopper: outcome = death::kHopper; break;
    case kind::kWisp:
    case kind::kWarden:
    case kind::kBossMinion:
    case kind::kVolleyShot:
    case kind::kWardenOrb: outcome = death::kBossAndBrood; break;
    case kind::kEnemyBolt: outcome = death::kEnemyBolt; break;
    case kind::kPrize: {
        int index = 0;
        // Bonus 2 plays sound 18 and awards index 3, which is 400 points. Bonus 5 adds a life and
        // leaves the index at 0.
        if (e.bonus >= 0 && e.bonus <= 4) {
            queue_sound(sound::kFirstPickup + static_cast<std::uint32_t>(e.bonus));
            index = e.bonus + 1;
        } else if (e.bonus == 5) {
            lives += 1;
            queue_sound(sound::kExtraLife);
        }
        // This appends a popup to the list; the reference to the prize survives because a deque
        // doesn't move its elements when it grows at the end.
        award_points(e.x, e.y, index);
        e.kind = kind::kGone;
        e.active = false;
        break;
    }
    default: break;
    }
}

void World::react_pass(std::size_t count) {
    // Runs from the newest object to the oldest, the reverse of the update pass. Testing before
    // decrementing lets the unsigned index stop at 0 and copes with an empty list.
    for (std::size_t i = count; i-- > 0;) {
        Enemy& e = objects[i];
        if (e.kind == kind::kGone || !e.active || e.state.react == 0) continue;
        e.react(e.state.react, map);
        if (e.remove) {
            e.kind = kind::kGone;
            e.active = false;
        }
    }
}

// The record is rebuilt from nothing each tick. Columns go left to right and rows top to bottom,
// so of several doors or blocks under the hero the last one scanned is kept; one with info 0 is
// ignored.
void World::scan_touch() {
    touch = {};
    for (int cx = player.tile_left; cx <= player.tile_right; ++cx) {
        for (int cy = player.tile_top; cy <= player.tile_bottom; ++cy) {
            const int t = tile_at(map, cx, cy);
            const int special = gw2::tile_special(t);
            if (special == kDeadlyTile) {
                outcome = death::kDeadlyTile; // even for an invincible hero
            } else if (special == kExitTile) {
                outcome = kLevelDone;
            } else if (special == 1 || special == 2) {
                const std::uint16_t info = info_at(map, cx, cy);
                if (info != 0) touch = {true, cx, cy, info, t, special};
            }
        }
    }
}

void World::check_arena() {
    if (outcome != kBossDead) return;
    // Assumes the arena is clear and takes it back on finding an active object other than the
    // cage. Debris and popups count too, so the level waits for them; objects still asleep don't
    // hold it up.
    outcome = kLevelDone;
    for (const Enemy& e : objects) {
        if (e.kind != kind::kGone && e.active && e.kind != kind::kCage) {
            outcome = kBossDead;
            return;
        }
    }
    if (level_number != gw2::kLevelCount) return;
    // On the last level the prisoner's cage opens and the level ends when it has.
    outcome = kPlaying;
    for (Enemy& e : objects) {
        if (e.kind == kind::kCage) {
            e.set_state(kCageOpens);
            break;
        }
    }
}

void World::compact() {
    // Goes by kind alone: an inactive object stays in the list, since it may only be waiting to
    // come into view.
    std::erase_if(objects, [](const Enemy& e) { return e.kind == kind::kGone; });
}

void World::process_action() {
    const int action = player.action;
    // Cleared before the touch test, so a request made with nothing to act on is dropped rather
    // than kept for a later tick.
    player.action = 0;
    // Without a door or block under the hero there is nothing to act on: the empty
    // record's cell (0, 0) is no destination and no block.
    if (!touch.touched) return;
    if (action == 1) {
        queue_sound(sound::kBlockOpens);
        const std::uint16_t info = touch.info;
        const int variant = door_variant(touch.tile, info > kDoorBase ? 0 : 2);
        if (info > kDoorBase) {
            // Info 0x8003 gives prize 2, whose rule is code 16 with state 3136. The prize appears
            // one tile above the touched cell.
            const auto prize = static_cast<std::uint16_t>(info - (kDoorBase + 1));
            if (const SpawnRule* rule = find_spawn_rule(static_cast<std::uint16_t>(prize + 14))) {
                spawn(9, touch.tile_x * kTile, touch.tile_y * kTile - kTile, -1, rule->state).bonus = prize;
            }
        }
        replace_block(touch.tile_x, touch.tile_y, variant);
    } else if (action == 2) {
        const std::uint16_t info = touch.info;
        if (info == kDoorBase) {
            outcome = kLevelDone;
            return;
        }
        // The high byte is the column and the low byte the row, 7 bits each: 0x0C05 sends the hero
        // to column 12, row 5, or world position (3072, 1280).
        const int cx = (info >> 8) & 0x7F;
        const int cy = info & 0x7F;
        player.move_to(cx * kTile, cy * kTile, map);
        const int t = tile_at(map, cx, cy);
        // A destination tile whose special is already 2 keeps its picture. The touch record still
        // describes the door just left until scan_touch runs.
        if (gw2::tile_special(t) != 2) replace_block(cx, cy, door_variant(t, 2));
    }
}

// Only the tile layer changes; the info value of the cell stays as it was.
void World::replace_block(int cx, int cy, int variant) {
    for (int r = 0; r < 3; ++r) {
        const int row = cy - 1 + r;
        // Each row of a variant takes 4 bytes, a left and a right 16-bit tile. Variant 4, row 1 is
        // at (4 * 3 + 1) * 4 = 52, with its right tile at 54.
        const auto entry = static_cast<std::uint16_t>((variant * 3 + r) * 4);
        const std::uint16_t left_tile = gw2::table_word(static_cast<std::uint16_t>(gw2::kDoorTiles + entry));
        const std::uint16_t right_tile = gw2::table_word(static_cast<std::uint16_t>(gw2::kDoorTiles + 2 + entry));
        for (const auto& [column, tile] : {std::pair{cx - 1, left_tile}, std::pair{cx, right_tile}}) {
            // Cells off the map are skipped one by one, so a door at the edge is drawn in part.
            // Without the column test, column -1 would land at the end of the row above.
            if (column < 0 || row < 0 || column >= map.width || row >= map.height) continue;
            const auto at =
                static_cast<std::size_t>(row) * static_cast<std::size_t>(map.width) + static_cast<std::size_t>(column);
            if (at < map.layer0.size()) map.layer0[at] = tile;
        }
    }
}

void World::award_points(std::int32_t x, std::int32_t y, int index) {
    // An index out of range awards nothing and shows no popup; kill relies on this for table
    // entries that are negative.
    if (index < 0 || index > 5) return;
    const auto at = static_cast<std::size_t>(index);
    score += kPoints[at];
    Enemy& popup = spawn(kind::kEffect, x, y, 0, kPopupStates[at]);
    // Made active at once, so check_arena counts the popup from this tick on, whereas thrown
    // debris waits for an update pass to wake it.
    popup.active = true;
    popup.dir_y = -1;
    // One extra life per award at most: a jump past two multiples gives the second later.
    if (score >= next_life_base + kPointsPerLife) {
        lives += 1;
        // Advances by a full step and not to the score: a life earned at 10100 points leaves the
        // next one due at 20000.
        next_life_base += kPointsPerLife;
        queue_sound(sound::kExtraLife);
        Enemy& life = spawn(kind::kEffect, x, y - kTile, 0, kExtraLifePopup);
        life.active = true;
        life.dir_y = -1;
    }
}

// Position and kind are copied first and the object is marked gone only at the end. The debris is
// spawned inactive, so pieces outside the activation window don't fly.
void World::kill(Enemy& object) {
    const std::int32_t x = object.x;
    const std::int32_t y = object.y;
    const int killed = object.kind;
    const auto throw_piece = [this](std::int32_t px, std::int32_t py, int dir, std::uint16_t state, std::int32_t sx,
                                    std::int32_t sy) {
        Enemy& piece = spawn(kind::kEffect, px, py, dir, state);
        piece.speed_x = sx;
        piece.speed_y = sy;
    };
    throw_piece(x, y, -1, kDebrisFly, -30, -40);
    throw_piece(x + kTile, y + 64, 1, kDebrisFly, 30, -40);
    if (killed == kind::kWarden || killed == kind::kDrake) {
        // The boss's brood goes with it, so it can neither hurt the hero nor keep the arena from
        // clearing. The pieces are thrown only after this loop, because appending would invalidate
        // its iterators.
        for (Enemy& e : objects) {
            if (e.kind == kind::kBossMinion || e.kind == kind::kVolleyShot || e.kind == kind::kWardenOrb) {
                e.kind = kind::kGone;
                e.active = false;
            }
        }
        outcome = kBossDead;
        for (const Debris& d : kBossDebris) throw_piece(x + d.dx, y + d.dy, d.dir, d.state, d.speed_x, d.speed_y);
    } else if (killed == kind::kCrawler || killed == kind::kHopper || killed == kind::kEffect) {
        throw_piece(x, y + 320, -1, kDebrisFall, -30, 0);
        throw_piece(x + kTile, y + kTile, 1, kDebrisFall, 30, 0);
    }
    // The points table is read with one 16-bit entry per kind up to the cage; higher kinds must
    // not index it. The entry is taken as signed so that a negative one can mean no award.
    if (killed <= kind::kCage) {
        const auto index =
            static_cast<std::int16_t>(gw2::table_word(static_cast<std::uint16_t>(gw2::kKillPoints + 2 * killed)));
        award_points(x + 64, y + 64, index);
    }
    object.active = false;
    object.kind = kind::kGone;
}

// Tests a single point against the boxes, edges included. The first match in list order takes the
// shot, even if others overlap there; sleeping objects are passed over.
bool World::shot_at(std::int32_t x, std::int32_t y) {
    for (Enemy& e : objects) {
        if (e.kind == kind::kGone || !e.active || !e.shootable) continue;
        if (x < e.left || x > e.right || y < e.top || y > e.bottom) continue;
        if (e.damageable) {
            e.hit_points -= 1;
            e.flash = 20;
            // A kill appends to the list being walked, which invalidates the loop's iterators, so
            // the function must return without going on to the next object.
            if (e.hit_points == 0) kill(e);
        }
        // The shot stops here, harm or not.
        return true;
    }
    return false;
}

} // namespace keld
