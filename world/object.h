#pragma once

#include <cstdint>

#include "formats/level.h"
#include "world/tables/game_tables.h"

// The machinery every moving thing of the World shares: the table-driven state machine,
// the hit box, clipping against solid tiles, the windows around the view and the random
// numbers. Positions, boxes and speeds are world units: 16 a pixel, 256 a tile; a cell
// coordinate is a world coordinate shifted right by 8 (arithmetic, so negative positions
// give negative cells).
namespace keld {

// The working copy of a level's map: the level record itself, whose tile layer the World
// rewrites when doors and blocks open.
using TileMap = gw2::Level;

// The controls of one tick.
struct PlayerInput {
    int direction = 8; // 0 up, clockwise to 7 up-left; 8 none
    bool jump = false;
    bool fire = false;
};

// The door or block cell that the hero's box touched during the last tick.
struct TouchRecord {
    bool touched = false;
    int tile_x = 0; // cell
    int tile_y = 0;
    std::uint16_t info = 0; // info-layer value
    int tile = 0;
    int special = 0; // the tile's special byte: 1 or 2
};

// What a shot asks the World: is there something at this point that stops it?
class ShotTarget {
public:
    virtual ~ShotTarget() = default;
    virtual bool shot_at(std::int32_t x, std::int32_t y) = 0;
};

// The tile number at a cell; 0 outside the map.
int tile_at(const TileMap& map, int cx, int cy);
// The info value at a cell; 0 outside the map.
std::uint16_t info_at(const TileMap& map, int cx, int cy);
bool solid_at(const TileMap& map, int cx, int cy, gw2::TileSide side);

// Steps the shared index to the next byte of the game's random table: 0 … 255.
int next_random(int& index);

// The per-object state id that takes the place of an id that names no state: 0 means the
// object is removed instead.
inline constexpr std::uint16_t kNoFallbackState = 0;

class Object {
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    Object(Object&&) = default;
    Object& operator=(Object&&) = default;
    virtual ~Object() = default;

    // Run the think or react routine that a state names. A number the class does not
    // know does nothing.
    virtual void think(std::uint16_t routine, const TileMap& map) = 0;
    virtual void react(std::uint16_t routine, const TileMap& map) = 0;

    // One tick of the state machine: count the tick, and at the end of the state (or on
    // every tick for every-tick states) think, follow `next` and move.
    void step(const TileMap& map);
    void set_state(std::uint16_t id);
    void update_box();
    void save_old_box(); // old box and old tile box = box and tile box

    // Push the box out of the solid cells it entered during this tick's motion.
    void clip_x(const TileMap& map);
    void clip_y(const TileMap& map);
    // Keeps `hit_floor` set for an object standing still on a floor.
    void probe_floor(const TileMap& map);

    // The top-left pixel of the sprite, for drawing.
    int draw_x() const;
    int draw_y() const;

    // An inactive object wakes when its tile box reaches this window around the view's
    // top-left cell (vx, vy).
    bool in_activation_window(int vx, int vy) const;
    // An active object stays active while its tile box is inside this wider window.
    bool in_leave_window(int vx, int vy) const;

    std::int32_t x = 0, y = 0;           // reference point
    std::int32_t move_x = 0, move_y = 0; // motion to apply this tick
    std::int32_t speed_x = 0, speed_y = 0;
    int dir_x = 1;           // −1 or 1 (0 for score pop-ups)
    int dir_y = 0;           // −1, 0 or 1
    gw2::ActorState state{}; // the current state; id 0 before the first one
    int ticks = 0;           // ticks spent in the current state
    int think_delay = 0;     // state ends whose think routine is skipped
    int sprite = 0;          // index into the sprite table

    // Box, inclusive, and tile box (each box value >> 8).
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::int32_t tile_left = 0, tile_top = 0, tile_right = 0, tile_bottom = 0;
    bool has_box = true; // false for a sprite outside the table: its box is empty
    // The same before this tick's motion.
    std::int32_t old_left = 0, old_top = 0, old_right = 0, old_bottom = 0;
    std::int32_t old_tile_left = 0, old_tile_top = 0, old_tile_right = 0, old_tile_bottom = 0;

    // Cleared at the start of every step.
    bool hit_floor = false;   // stopped moving down
    bool hit_ceiling = false; // stopped moving up
    bool hit_left = false;    // stopped moving left
    bool hit_right = false;   // stopped moving right

    bool remove = false; // a state without successor has ended (the World ignores it for the hero)

protected:
    // The hero is never removed: an id that names no state puts him in his standing state.
    std::uint16_t fallback_state = kNoFallbackState;

private:
    // Enters the state `id`, or falls back or is removed when `id` names no state.
    // Returns false when the state did not change.
    bool enter_state(std::uint16_t id);
    void apply_motion();
};

// True when the boxes overlap; touching edges count. The empty box of a sprite outside
// the table overlaps nothing.
bool overlaps(const Object& a, const Object& b);

} // namespace keld
