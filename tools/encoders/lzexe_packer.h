#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/file_io.h"

namespace gw2::enc {

struct LzexePackOptions {
    // Put a segment marker into the stream after every this many output bytes (0: none).
    std::size_t segment_marker_every = 0;
};

// An MZ file with "LZ91" at 0x1C whose compressed stream unpacks to `image`: literals,
// short and long matches (3-bit length and count-byte forms), segment markers, end marker.
Bytes lzexe_pack(const Bytes& image, const LzexePackOptions& options = {});

// Sets the 4 bytes at `position` so that the CRC-32 of the whole buffer is `target`.
void forge_crc32(Bytes& bytes, std::size_t position, std::uint32_t target);

// Writes an LZEXE 0.91 code stream code by code, for packers and for hand-made streams
// (including broken ones). Control words are interleaved exactly where the unpacker
// expects them: a new word is reserved as soon as the previous one has had its 16th bit.
class LzexeStreamWriter {
public:
    LzexeStreamWriter();

    void literal(std::uint8_t value);
    // length 2 to 5, distance 1 to 256 back.
    void short_match(int length, int distance);
    // length 3 to 9 in the 3-bit field, distance 1 to 8192 back.
    void long_match(int length, int distance);
    // length 3 to 256 in the count byte, distance 1 to 8192 back.
    void long_match_counted(int length, int distance);
    void segment_marker();
    void end_marker();

    // The stream so far with the current control word filled in.
    Bytes finish() const;

    void put_bit(int bit);
    void put_byte(std::uint8_t value) { stream_.push_back(value); }

private:
    void long_match_header(int distance, int length_field);

    Bytes stream_;
    std::size_t word_position_ = 0;
    std::uint16_t word_ = 0;
    int bit_count_ = 0;
};

// An MZ file around a finished code stream: 2-paragraph header with "LZ91" at 0x1C, the
// stream padded to whole paragraphs, then the parameter block at CS:0 whose word at 8 is
// the stream's size in paragraphs.
Bytes wrap_lzexe_stream(const Bytes& stream);

} // namespace gw2::enc
