#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "formats/level.h"

// The files of the player's copy of the game, named once. The check, the extraction, the
// loader, the sample data and the texts that name them all take their names from here, and
// every count of them is derived.
namespace gw2 {

// The packed executable, and its load image unpacked into the Assets folder.
inline constexpr std::string_view kExecutableName = "VELT.EXE";
inline constexpr std::string_view kUnpackedImageName = "VELTDATA.BIN";

inline constexpr std::string_view kTileFileName = "EGATILES.GW2";
// The sprites run through these files in this order.
inline constexpr std::array<std::string_view, 5> kSpriteFileNames = {"S_VELT.GW2", "S_CHUNK1.GW2", "S_CHUNK2.GW2",
                                                                     "S_FRANK.GW2", "S_MASTER.GW2"};
inline constexpr std::string_view kFirstTitleName = "TITLE1.GW2";
inline constexpr std::string_view kSecondTitleName = "TITLE2.GW2";
inline constexpr std::string_view kProgressPictureName = "PROGPIC.GW2";
inline constexpr std::array<std::string_view, 3> kPictureFileNames = {kFirstTitleName, kSecondTitleName,
                                                                      kProgressPictureName};

namespace detail {

// "LEVEL01.GW2" … for every level, kept in storage of its own so that views of it are constants.
inline constexpr std::size_t kLevelNameLength = 11;
inline constexpr auto kLevelNameText = [] {
    std::array<std::array<char, kLevelNameLength>, kLevelCount> names{};
    constexpr std::string_view kPattern = "LEVEL00.GW2";
    for (int level = 1; level <= kLevelCount; ++level) {
        auto& name = names[static_cast<std::size_t>(level - 1)];
        for (std::size_t i = 0; i < kLevelNameLength; ++i) name[i] = kPattern[i];
        name[5] = static_cast<char>('0' + level / 10);
        name[6] = static_cast<char>('0' + level % 10);
    }
    return names;
}();

} // namespace detail

inline constexpr auto kLevelFileNames = [] {
    std::array<std::string_view, kLevelCount> names{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = std::string_view(detail::kLevelNameText[i].data(), detail::kLevelNameLength);
    }
    return names;
}();

// The data files, in the order in which they are checked, copied and listed: the tiles,
// the sprites, the levels and the pictures.
inline constexpr auto kDataFileNames = [] {
    std::array<std::string_view, 1 + kSpriteFileNames.size() + kLevelFileNames.size() + kPictureFileNames.size()>
        names{};
    std::size_t next = 0;
    names[next++] = kTileFileName;
    for (const std::string_view name : kSpriteFileNames) names[next++] = name;
    for (const std::string_view name : kLevelFileNames) names[next++] = name;
    for (const std::string_view name : kPictureFileNames) names[next++] = name;
    return names;
}();

// Every file of the player's copy: the executable and the data files.
inline constexpr std::size_t kGameFileCount = 1 + kDataFileNames.size();

// How the texts for players name the files, shortly: "VELT.EXE, EGATILES.GW2, LEVEL01.GW2 ...".
inline std::string game_files_example() {
    return std::string(kExecutableName) + ", " + std::string(kTileFileName) + ", " + std::string(kLevelFileNames[0]) +
           " ...";
}

} // namespace gw2
