#pragma once

#include <string>
#include <utility>
#include <vector>

#include "formats/file_io.h"
#include "formats/file_names.h"

namespace keld::sample {

// The 17 data files of the sample game, by name, in the order the game lists them.
std::vector<std::pair<std::string, gw2::Bytes>> make_data_files();

// Which sprites each of the five sprite files holds: file i holds sprites
// kSpriteFileStart[i] up to kSpriteFileStart[i + 1] − 1.
inline constexpr int kSpriteFileStart[gw2::kSpriteFileNames.size() + 1] = {0, 43, 103, 131, 153, 199};

} // namespace keld::sample
