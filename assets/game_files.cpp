#include "assets/game_files.h"

#include <exception>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "dosexe/analysis.h"
#include "formats/error.h"
#include "formats/file_io.h"
#include "formats/level.h"
#include "formats/picture.h"
#include "formats/sprites.h"
#include "world/tables/game_tables.h"

namespace gw2 {

namespace {

// Only ASCII letters are folded, so names with other characters never match by accident.
std::string ascii_capitals(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

bool is_folder(const std::filesystem::path& folder) {
    if (folder.empty()) return false;
    std::error_code error;
    return std::filesystem::is_directory(folder, error) && !error;
}

// Everything is decoded exactly as the game will, so a damaged or foreign file shows up
// here instead of at start-up. The results are thrown away, and nothing is installed: a
// check changes nothing in the process.
void decode_everything(const std::filesystem::path& folder,
                       const std::map<std::string_view, std::filesystem::path>& found) {
    const GameTables tables = read_game_tables(analyse_exe(found.at(kExecutableName)).image);
    load_tiles(found.at(kTileFileName));
    for (const std::string_view name : kLevelFileNames) load_level(found.at(name));
    for (const std::string_view name : kPictureFileNames) load_picture(found.at(name));
    // The sprite loader opens the files by their names in capitals, so only those will do.
    for (const std::string_view name : kSpriteFileNames) {
        if (found.at(name).filename() != name) {
            throw Error("please name the file " + std::string(name) + " in capitals");
        }
    }
    load_sprites(folder, sprite_sizes(tables));
}

} // namespace

std::vector<std::filesystem::path> list_folder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> names;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return names;
    // Stepping on throws: a listing that breaks off is a failure of the system, not a missing file.
    for (const std::filesystem::directory_entry& entry : entries) names.push_back(entry.path().filename());
    return names;
}

namespace {

std::filesystem::path find_in_folder(const std::filesystem::path& folder, const std::string& name,
                                     const ListFolder& list) {
    std::error_code error;
    const std::filesystem::path exact = folder / name;
    if (std::filesystem::is_regular_file(exact, error)) return exact;

    // A name that is not valid text reads with U+FFFD in it, so it matches none of the game's.
    for (const std::filesystem::path& entry_name : list(folder.empty() ? std::filesystem::path(".") : folder)) {
        if (ascii_capitals(path_text(entry_name)) == name) return folder / entry_name;
    }
    return {};
}

} // namespace

std::filesystem::path find_game_file(const std::filesystem::path& folder, const std::string& name) {
    return find_in_folder(folder, name, list_folder);
}

CheckResult check_game_files(const std::filesystem::path& folder) { return check_game_files(folder, list_folder); }

CheckResult check_game_files(const std::filesystem::path& folder, const ListFolder& list) {
    if (!is_folder(folder)) return {false, "The Game folder does not exist yet."};

    std::map<std::string_view, std::filesystem::path> found;
    std::string missing;
    int missing_count = 0;
    auto look_for = [&](std::string_view name) {
        found[name] = find_in_folder(folder, std::string(name), list);
        if (found[name].empty()) {
            missing += ' ';
            missing += name;
            ++missing_count;
        }
    };
    try {
        look_for(kExecutableName);
        for (const std::string_view name : kDataFileNames) look_for(name);
    } catch (const std::system_error&) {
        return {false, "The Game folder cannot be read to the end."};
    }

    if (missing_count == static_cast<int>(kGameFileCount)) {
        return {false, "No game files in the Game folder yet."};
    }
    if (missing_count > 0) return {false, "Files missing from the Game folder:" + missing};

    try {
        decode_everything(folder, found);
    } catch (const std::exception& error) {
        return {false, std::string("The game files are not usable: ") + error.what()};
    }
    return {true, "Grimwold (Vantorel, version 1.12) found."};
}

} // namespace gw2
