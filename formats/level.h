#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/file_io.h"

namespace gw2 {

struct Level {
    std::int32_t width = 0;  // cells
    std::int32_t height = 0; // cells
    std::int32_t layer_count = 0;
    std::int32_t layer_stride = 0; // cells
    std::array<std::uint16_t, 16> header{};
    std::vector<std::uint16_t> layer0; // tile numbers, row-major
    std::vector<std::uint16_t> layer1; // info values, row-major
    bool operator==(const Level&) const = default;
};

inline constexpr std::uint16_t kLevelRlewTag = 0xFEFE;

// The game's levels, LEVEL01 … LEVEL08, played in that order.
inline constexpr int kLevelCount = 8;

// Expands the RLEW words starting at byte `offset` until exactly `length` bytes exist.
Bytes rlew_expand(const Bytes& bytes, std::size_t offset, std::uint16_t tag, std::size_t length);

// Decodes a whole level file's bytes.
Level decode_level(const Bytes& file);
Level load_level(const std::filesystem::path& path);

} // namespace gw2
