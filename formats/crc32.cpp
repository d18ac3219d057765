/*
 * Computes CRC-32 checksums through a table built at compile time, one byte per step. Word lists
 * are first written out as little-endian bytes, so their checksum does not depend on the host's
 * byte order.
 */
#include "formats/crc32.h"

#include <array>

namespace gw2 {
namespace {

constexpr std::array<std::uint32_t, 256> make_table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t value = n;
        for (int bit = 0; bit < 8; ++bit) value = (value & 1) != 0 ? (value >> 1) ^ kCrc32Polynomial : value >> 1;
        table[n] = value;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = make_table();

} // namespace

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFF;
    // The entry picked by the low byte replaces eight single-bit steps. Empty input gives 0.
    for (std::size_t i = 0; i < size; ++i) crc = kTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFF;
}

std::uint32_t crc32_of_words(const std::vector<std::uint16_t>& words) {
    Bytes bytes;
    bytes.reserve(2 * words.size());
    append_words(bytes, words);
    return crc32(bytes);
}

} // namespace gw2
