#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tests/world/world_fixture.h"
#include "tools/sample_data/catalogue.h"
#include "tools/sample_data/levels.h"
#include "world/world.h"

// A World on a small map drawn in the sample levels' legend, playing by the sample
// game's tables. Tests drive it tick by tick with scripted controls.
namespace keld::testing {

// Controls: a direction (0 up, clockwise, 8 none) and the two buttons.
inline PlayerInput controls(int direction, bool jump = false, bool fire = false) { return {direction, jump, fire}; }
inline const PlayerInput kNone = controls(8);

class SmallWorld {
public:
    explicit SmallWorld(std::span<const std::string_view> rows, int number = 1,
                        int background = sample::tile::kCaveBack)
        : level_((world_test::install_sample_tables(), sample::build_level({rows, background}))) {
        world.start_level(level_, number);
    }
    SmallWorld(const SmallWorld&) = delete;
    SmallWorld& operator=(const SmallWorld&) = delete;

    // Runs `n` ticks with the same controls; the sounds they queue are kept in `heard`.
    void run(int n, const PlayerInput& input = kNone) {
        for (int i = 0; i < n; ++i) {
            world.tick(input);
            heard.insert(heard.end(), world.sounds.begin(), world.sounds.end());
            world.sounds.clear();
        }
    }
    int times_heard(std::uint32_t sound) const {
        int n = 0;
        for (const std::uint32_t s : heard) n += s == sound ? 1 : 0;
        return n;
    }
    // The first object of `kind`; the map must have spawned one.
    Enemy& first(int kind) {
        for (Enemy& e : world.objects) {
            if (e.kind == kind) return e;
        }
        throw std::logic_error("no object of kind " + std::to_string(kind));
    }
    Player& hero() { return world.player; }
    const TileMap& map() const { return world.map; }

private:
    gw2::Level level_;

public:
    World world;
    std::vector<std::uint32_t> heard;
};

} // namespace keld::testing
