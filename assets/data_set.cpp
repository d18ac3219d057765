#include "assets/data_set.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "dosexe/analysis.h"
#include "formats/error.h"
#include "formats/file_io.h"
#include "formats/file_names.h"
#include "formats/sprites.h"
#include "world/tables/game_tables.h"

namespace gw2 {

namespace {

// Runs one loading step; any failure becomes "Cannot load <what> from '<folder>': <reason>"
// with the folder as the caller gave it.
template <typename Work>
void load_step(const std::string& what, const std::filesystem::path& folder, Work&& work) {
    try {
        work();
    } catch (const std::exception& error) {
        throw Error("Cannot load " + what + " from '" + path_text(folder) + "': " + error.what());
    }
}

bool file_absent(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return error || status.type() == std::filesystem::file_type::not_found;
}

} // namespace

ExeData load_exe(const std::filesystem::path& path) {
    ExeData data = analyse_exe(path);
    install_game_tables(data.image);
    return data;
}

ExeData load_exe_data(const std::filesystem::path& folder) {
    // Whatever exists under the unpacked name is taken, so a damaged one is reported
    // instead of silently falling back to the packed executable.
    const std::filesystem::path unpacked = folder / kUnpackedImageName;
    return load_exe(file_absent(unpacked) ? folder / kExecutableName : unpacked);
}

GameData load_game_data(const std::filesystem::path& folder) {
    GameData data;
    // The executable comes first: it installs the sprite table the sprite files are cut by.
    load_step(std::string(kExecutableName), folder, [&] { static_cast<ExeData&>(data) = load_exe_data(folder); });
    load_step(std::string(kTileFileName), folder, [&] { data.tiles = load_tiles(folder / kTileFileName); });
    load_step("the sprite files (S_*.GW2)", folder, [&] { data.sprites = load_sprites(folder, sprite_sizes()); });
    for (std::size_t level = 0; level < kLevelFileNames.size(); ++level) {
        const std::string_view name = kLevelFileNames[level];
        load_step(std::string(name), folder, [&] { data.levels[level] = load_level(folder / name); });
    }
    const std::pair<std::string_view, Picture GameData::*> pictures[] = {
        {kFirstTitleName, &GameData::title1},
        {kSecondTitleName, &GameData::title2},
        {kProgressPictureName, &GameData::progpic},
    };
    for (const auto& entry : pictures) {
        // Named copies, not a structured binding: clang 14 cannot capture those in a lambda.
        const std::string_view name = entry.first;
        Picture GameData::*const picture = entry.second;
        load_step(std::string(name), folder, [&] { data.*picture = load_picture(folder / name); });
    }
    return data;
}

} // namespace gw2
