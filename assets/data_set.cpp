#include "assets/data_set.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "dosexe/analysis.h"
#include "formats/error.h"
#include "formats/file_io.h"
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

std::string level_name(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "LEVEL%02d.GW2", number);
    return name;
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
    const std::filesystem::path unpacked = folder / "VELTDATA.BIN";
    return load_exe(file_absent(unpacked) ? folder / "VELT.EXE" : unpacked);
}

GameData load_game_data(const std::filesystem::path& folder) {
    GameData data;
    // The executable comes first: it installs the sprite table the sprite files are cut by.
    load_step("VELT.EXE", folder, [&] { static_cast<ExeData&>(data) = load_exe_data(folder); });
    load_step("EGATILES.GW2", folder, [&] { data.tiles = load_tiles(folder / "EGATILES.GW2"); });
    load_step("the sprite files (S_*.GW2)", folder, [&] { data.sprites = load_sprites(folder, sprite_sizes()); });
    for (int n = 1; n <= 8; ++n) {
        const std::string name = level_name(n);
        load_step(name, folder, [&] { data.levels[static_cast<std::size_t>(n - 1)] = load_level(folder / name); });
    }
    load_step("TITLE1.GW2", folder, [&] { data.title1 = load_picture(folder / "TITLE1.GW2"); });
    load_step("TITLE2.GW2", folder, [&] { data.title2 = load_picture(folder / "TITLE2.GW2"); });
    load_step("PROGPIC.GW2", folder, [&] { data.progpic = load_picture(folder / "PROGPIC.GW2"); });
    return data;
}

} // namespace gw2
