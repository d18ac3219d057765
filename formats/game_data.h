#pragma once

#include <array>
#include <vector>

#include "formats/exe_data.h"
#include "formats/level.h"
#include "formats/picture.h"
#include "formats/sprites.h"

namespace gw2 {

// Everything the game plays from, loaded once before the game thread starts.
struct GameData : ExeData {
    TileSet tiles;
    std::vector<Sprite> sprites;
    std::array<Level, kLevelCount> levels; // LEVEL01.GW2 … LEVEL08.GW2
    Picture title1;
    Picture title2;
    Picture progpic;
    bool operator==(const GameData&) const = default;
};

} // namespace gw2
