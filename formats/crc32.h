#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/file_io.h"

namespace gw2 {

// The standard CRC-32 (reflected, polynomial 0xEDB88320, initial value and final
// XOR 0xFFFFFFFF).
std::uint32_t crc32(const std::uint8_t* data, std::size_t size);
inline std::uint32_t crc32(const Bytes& bytes) { return crc32(bytes.data(), bytes.size()); }

} // namespace gw2
