#pragma once

#include <functional>

#include "formats/game_data.h"
#include "game/game.h"
#include "machine/machine.h"

namespace game_test {

// The sample game's data, loaded once per process.
gw2::GameData& sample_data();

// Options with a fixed seed and no control-panel file.
keld::GameOptions seeded_options();

// Before the tick with `hand_overs` hand-overs made: a key typed at tick `at` goes down
// before that tick and up before the next.
void type_key_at(int at, int code, int hand_overs, keld::Machine& machine);

// Whether a width × height picture (row-major colour indices) lies on the page with its
// top-left at (x, y); its pixels equal to `transparent` match anything.
bool drawn_on_page(const keld::Machine& machine, const gw2::Bytes& pixels, int width, int height, int x, int y,
                   int transparent = -1);

// A Machine whose game thread runs a Game on the sample data, while the test thread runs
// the ticks. Between ticks the game thread waits, so the test may look at the Game and the
// Machine and change them, as the main thread does.
class GameRig {
public:
    using Body = std::function<void(keld::Game&)>;
    using BeforeTick = std::function<void(int hand_overs, keld::Machine&)>;

    GameRig();
    ~GameRig();
    GameRig(const GameRig&) = delete;
    GameRig& operator=(const GameRig&) = delete;

    // Starts the game thread: a Game with these options runs `body` (its whole run when empty).
    void start(keld::GameOptions options, Body body = {});
    // Runs ticks until the body has ended or `limit` ticks ran. `before` sees each tick first,
    // with the number of hand-overs the body has made so far.
    void run(int limit, const BeforeTick& before = {});

    bool finished() const { return finished_; }
    // hand_over_frame calls that have returned; read by the body, it counts its own waits.
    int hand_overs() const { return hand_overs_; }
    // The running Game; null once its thread has ended.
    keld::Game* game() const { return game_; }

    keld::Machine machine;

private:
    keld::Game* game_ = nullptr;
    int hand_overs_ = 0;
    bool finished_ = false;
};

} // namespace game_test
