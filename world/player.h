#pragma once

#include <cstdint>
#include <vector>

#include "world/object.h"

// The hero. player.cpp holds what the World drives: construction, input, placement, door
// transport, trails, camera and the shot ray. player_routines.cpp holds the think and
// react routines that the hero's states name, and the posture choice they share.
namespace keld {

// A muzzle flash or impact puff that follows its own states.
struct Trail {
    gw2::ActorState state{};
    int x = 0; // world units
    int y = 0;
    int dir_x = 0;
    int ticks = 0;
};

// What a shot ray met.
struct ShotResult {
    int result = 0; // 1 a shot target, −1 a wall, 0 out of range or out of steps
    std::int32_t hit_x = 0;
    std::int32_t hit_y = 0;
};

class Player : public Object {
public:
    // State ids the hero's code names.
    static constexpr std::uint16_t kStanding = 2236;
    static constexpr std::uint16_t kWalking = 2256;
    static constexpr std::uint16_t kEnterDoor1 = 2416; // tile special 1
    static constexpr std::uint16_t kEnterDoor2 = 2436; // tile special 2
    static constexpr std::uint16_t kRising = 2496;
    static constexpr std::uint16_t kRiseEnd = 2516;
    static constexpr std::uint16_t kFalling = 2536;
    static constexpr std::uint16_t kFalling2 = 2556;
    static constexpr std::uint16_t kShootLevel = 2576;
    static constexpr std::uint16_t kReaimLevel = 2596;
    static constexpr std::uint16_t kAimUp = 2636;
    static constexpr std::uint16_t kShootUp = 2656;
    static constexpr std::uint16_t kReaimUp = 2676;
    static constexpr std::uint16_t kCrouch = 2716;
    static constexpr std::uint16_t kShootDown = 2736;
    static constexpr std::uint16_t kReaimDown = 2756;
    static constexpr std::uint16_t kReloading = 2796;
    static constexpr std::uint16_t kMuzzleUp = 2856;
    static constexpr std::uint16_t kMuzzleLevel = 2916;
    static constexpr std::uint16_t kMuzzleDown = 2976;
    static constexpr std::uint16_t kImpact = 3036;

    // Needs the game tables: the hero starts in his standing state.
    Player();

    void think(std::uint16_t routine, const TileMap& map) override;
    void react(std::uint16_t routine, const TileMap& map) override;

    // Stores the controls; a released fire button makes the gun ready again.
    void take_input(const PlayerInput& controls);
    // The tail of the tick: the current state's react routine, the trails, the camera.
    void after_react(const TileMap& map);
    // Start of a level at a cell: a fresh hero standing on it, the camera reset.
    void place(int cell_x, int cell_y, const TileMap& map);
    // Door transport: only the position and the camera change.
    void move_to(std::int32_t to_x, std::int32_t to_y, const TileMap& map);
    void add_trail(std::uint16_t state_id, int trail_x, int trail_y, int trail_dir_x);
    void update_trails();
    void follow_camera(const TileMap& map);
    void reset_camera(const TileMap& map);
    // The gun's ray from (from_x, from_y) in steps of (dx, dy), up to 8192 steps, within
    // reach of the view.
    ShotResult trace_shot(const TileMap& map, std::int32_t from_x, std::int32_t from_y, std::int32_t dx,
                          std::int32_t dy) const;
    // Picks the posture for `input.direction` (also used on landing).
    void choose_posture();
    void queue_sound(std::uint32_t number);

    bool invincible = false; // copied from the World every tick
    PlayerInput input;
    int last_direction = 8;    // the direction the posture was last chosen for
    bool jump_latch = false;   // the jump button started a jump and is still held
    bool fire_ready = false;   // the fire button was released since the last shot
    int jump_timer = 0;        // ticks of rising left
    int ammo = 8;              // shells, 0 … 8
    int idle_ticks = 0;        // ticks standing with fewer than 8 shells
    std::int32_t camera_x = 0; // top-left of the view, world units
    std::int32_t camera_y = 0;
    std::vector<Trail> trails;
    ShotTarget* shot_target = nullptr;
    std::vector<std::uint32_t>* sounds = nullptr; // null: sounds are dropped
    TouchRecord touch;                            // the World's record of the previous tick
    int action = 0; // 1 open the touched block, 2 go through the touched door; the World resets it
};

} // namespace keld
