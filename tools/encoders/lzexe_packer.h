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

} // namespace gw2::enc
