#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/file_io.h"

namespace gw2 {

// The standard CRC-32: reflected, initial value and final XOR 0xFFFFFFFF.
inline constexpr std::uint32_t kCrc32Polynomial = 0xEDB88320;
std::uint32_t crc32(const std::uint8_t* data, std::size_t size);
inline std::uint32_t crc32(const Bytes& bytes) { return crc32(bytes.data(), bytes.size()); }

// The CRC-32 of 16-bit words as they stand in the game's files: each one low byte first.
std::uint32_t crc32_of_words(const std::vector<std::uint16_t>& words);

} // namespace gw2
