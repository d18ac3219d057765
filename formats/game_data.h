#pragma once

#include <array>
#include <string>
#include <vector>

#include "dosexe/exe_data.h"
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
};

// VELTDATA.BIN when anything of that name exists in the folder, else VELT.EXE.
ExeData load_exe_data(const std::string& folder);

// Throws Error("Cannot load <what> from '<folder>': <reason>").
GameData load_game_data(const std::string& folder);

} // namespace gw2
