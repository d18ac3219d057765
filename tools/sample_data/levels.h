#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "formats/level.h"

namespace keld::sample {

// A level drawn as text, one character a cell (the legend is in levels.cpp).
struct LevelPlan {
    std::span<const std::string_view> rows;
    int background = 0; // the tile behind '.' cells
};

std::span<const LevelPlan> level_plans(); // levels 1 to 8

// Turns a plan into the two layers: tiles and info values (object codes, door links).
gw2::Level build_level(const LevelPlan& plan);

std::vector<gw2::Level> make_levels();

} // namespace keld::sample
