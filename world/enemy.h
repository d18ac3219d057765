#pragma once

#include <cstdint>
#include <vector>

#include "world/object.h"

// Every object of the World other than the hero; the World constructs them (spawn).
// enemy.cpp holds the view-leave check and the random draw; enemy_routines.cpp holds the
// think and react routines that the states name, the steps they share and the thread
// sprites.
namespace keld {

class Player;
class World;

// What every object shares: the hero, the World, the random index and the view's top-left
// cell, recomputed at the start of each tick from the hero's camera.
struct WorldContext {
    Player* player = nullptr;
    World* world = nullptr;
    int* random_index = nullptr;
    int view_x = 0;
    int view_y = 0;
};

// An extra sprite drawn for an object, at a position in world units.
struct ExtraSprite {
    int sprite = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Where an object stands relative to the hero.
struct Bearing {
    std::int32_t gap = 0; // boxes apart horizontally, world units
    int toward = 0;       // −1 or 1
    int away = 0;
    std::int32_t dy = 0; // |bottom − hero's bottom|
};

class Enemy : public Object {
public:
    void think(std::uint16_t routine, const TileMap& map) override;
    void react(std::uint16_t routine, const TileMap& map) override;

    // The view-leave check: an object outside the wide window around the view becomes
    // inactive, and from kind 13 on it is also removed.
    void leave_check();

    // Steps the routines share.
    void gravity();
    void flash_tick_down();
    void turn_around(const TileMap& map);
    int leading_column() const;
    Bearing bearing() const;
    void chase(int limit, int bias);
    int random(); // next_random on the World's shared index

    // Extra sprites the Game draws after the object's own (the hanging enemy's thread).
    std::vector<ExtraSprite> thread_sprites() const;

    int kind = 0;            // behaviour class; 0 dead, removed at the end of the tick
    bool active = false;     // near the view: stepped, collided, reacted and drawn
    bool shootable = false;  // stops the hero's shots
    bool damageable = false; // a shot costs a hit point
    int hit_points = 0;
    int flash = 0; // ticks of hit flash left
    int aux = 0;   // per-routine counter; the anchor y of kind 5; a minion's speed limit
    int aux2 = 0;
    int serial = 0;   // given by the World at spawn, first 1
    int minion_a = 0; // serials of the boss's minions, 0 none
    int minion_b = 0;
    int attack_timer = 0;
    int timer_b = 0;
    int timer_a = 0;
    int bonus = 0; // pickup number 0 … 5
    WorldContext* context = nullptr;
    bool bumped = false; // the hop hit a wall
};

} // namespace keld
