#pragma once

#include <string>

namespace keld {

// Where the program keeps the player's game files and what it extracts from them.
enum class DataLayout {
    beside_program,    // Game and Assets beside the executable
    preference_folder, // Game and Assets in the preference folder (an installed program)
};

// What `keld --help` prints: the options, the folders, the hotkeys and where settings live.
// base_folder is the executable's folder ("" when unknown).
std::string help_text(DataLayout layout, const std::string& base_folder);

// What `keld --version` prints: the program's version, and for bug reports the SDL
// backend and the version of the SDL library it runs on.
std::string version_text(const std::string& backend, const std::string& library_version);

// The one line for an option the program does not know.
std::string unknown_option_text(const std::string& option);

// The one line for --record or --playback without its file.
std::string missing_file_text(const std::string& option);

// The one line for --record and --playback given together.
std::string record_with_playback_text();

// The one line for --record onto a file that is already there.
std::string record_exists_text(const std::string& file);

} // namespace keld
