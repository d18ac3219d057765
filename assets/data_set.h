#pragma once

#include <filesystem>

#include "formats/exe_data.h"
#include "formats/game_data.h"

namespace gw2 {

// Analyses the executable at `path` and installs the game tables of its load image, which
// the sprite loader and the World read.
ExeData load_exe(const std::filesystem::path& path);

// load_exe of VELTDATA.BIN when anything of that name exists in the folder, else of VELT.EXE.
ExeData load_exe_data(const std::filesystem::path& folder);

// Throws Error("Cannot load <what> from '<folder>': <reason>").
GameData load_game_data(const std::filesystem::path& folder);

} // namespace gw2
