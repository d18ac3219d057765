#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "formats/level.h"
#include "world/enemy.h"
#include "world/object.h"
#include "world/player.h"

// The level being played: the working map, the hero, every other object, score, lives and
// the outcome. Plain data and integer logic: no drawing, no Machine, no clock.
namespace keld {

// How an object code of the info layer becomes an object.
struct SpawnRule {
    std::uint16_t code = 0;
    std::uint8_t kind = 0;
    std::int8_t direction = 0;
    std::int16_t y_offset = 0; // world units
    std::uint16_t state = 0;
};

// The rule whose code equals `code`, or null.
const SpawnRule* find_spawn_rule(std::uint16_t code);

// Level outcomes besides the death causes −1 … −8.
inline constexpr int kPlaying = 0;
inline constexpr int kLevelDone = 1;
inline constexpr int kBossDead = 100; // the level ends once the arena is clear

class World : public ShotTarget {
public:
    World();
    // The context points into the World itself.
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World() override;

    bool shot_at(std::int32_t x, std::int32_t y) override;

    // Starts level `number` (1 … 8) on a copy of `level`'s map; keeps a reference to it.
    void start_level(const gw2::Level& level, int number);
    void new_game();
    // One game tick; does nothing once the outcome is neither playing nor a dead boss.
    void tick(const PlayerInput& input);

    // Appends an inactive object; the caller sets any further fields. The reference
    // stays valid until the compaction at the end of the tick.
    Enemy& spawn(int kind, std::int32_t x, std::int32_t y, int direction, std::uint16_t state);
    // The first object with that serial and kind; serial 0 finds nothing.
    Enemy* find_object(int serial, int kind);
    void award_points(std::int32_t x, std::int32_t y, int index);
    // Rewrites the 2 × 3 door or block whose right column is cx and middle row is cy.
    void replace_block(int cx, int cy, int variant);
    // A shot took the object's last hit point.
    void kill(Enemy& object);
    // Carries out the action that the hero's state asked for on the previous tick.
    void process_action();
    void queue_sound(std::uint32_t number) { sounds.push_back(number); }

    bool invincible = false; // no deaths by contact, no ammunition used
    bool reset_random_per_level = true;
    TileMap map;
    const gw2::Level* level = nullptr; // the record given to start_level
    TouchRecord touch;
    Player player;
    // A deque: objects appended during a tick leave the others in place, so routines that
    // spawn keep their own references. Across ticks an object is found by its serial.
    std::deque<Enemy> objects;
    WorldContext context;
    int random_index = 0; // 0 … 255, into the random table
    std::uint32_t score = 0;
    std::uint32_t next_life_base = 0;
    std::int32_t lives = 4;
    int outcome = kPlaying;
    int level_number = 0; // 1 … 8
    int next_serial = 1;
    std::vector<std::uint32_t> sounds; // queued during the tick, taken by the Game

private:
    void spawn_level_objects();
    void update_pass(std::size_t count);
    void contact_pass(std::size_t count);
    void react_pass(std::size_t count);
    void scan_touch();
    void check_arena();
    void compact();
    void apply_contact(Enemy& object);
};

} // namespace keld
