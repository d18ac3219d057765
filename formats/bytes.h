#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "formats/error.h"

namespace gw2 {

// The contents of a file or of an expanded stream.
using Bytes = std::vector<std::uint8_t>;

// What a read past the end says unless its reader has a text of its own.
inline constexpr const char* kUnexpectedEnd = "unexpected end of data";

// Little-endian reads, assembled byte by byte. A value that does not lie wholly inside
// `bytes` throws Error(past_end).
inline std::uint16_t read_u16(const Bytes& bytes, std::size_t offset, const char* past_end = kUnexpectedEnd) {
    if (offset > bytes.size() || bytes.size() - offset < 2) throw Error(past_end);
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline std::uint32_t read_u32(const Bytes& bytes, std::size_t offset, const char* past_end = kUnexpectedEnd) {
    if (offset > bytes.size() || bytes.size() - offset < 4) throw Error(past_end);
    return read_u16(bytes, offset) | (static_cast<std::uint32_t>(read_u16(bytes, offset + 2)) << 16);
}

// Little-endian writes: appended, or over bytes that `out` already holds
// (std::out_of_range when they are not all there).
inline void append_u16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void append_u32(Bytes& out, std::uint32_t value) {
    append_u16(out, static_cast<std::uint16_t>(value));
    append_u16(out, static_cast<std::uint16_t>(value >> 16));
}

template <typename Words>
void append_words(Bytes& out, const Words& words) {
    for (const std::uint16_t word : words) append_u16(out, word);
}

inline void put_u16(Bytes& out, std::size_t offset, std::uint16_t value) {
    if (offset > out.size() || out.size() - offset < 2) throw std::out_of_range("write past the end of the bytes");
    out[offset] = static_cast<std::uint8_t>(value);
    out[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void put_u32(Bytes& out, std::size_t offset, std::uint32_t value) {
    if (offset > out.size() || out.size() - offset < 4) throw std::out_of_range("write past the end of the bytes");
    put_u16(out, offset, static_cast<std::uint16_t>(value));
    put_u16(out, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

} // namespace gw2
