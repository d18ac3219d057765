#pragma once

#include "formats/file_io.h"

namespace gw2 {

// Expands a whole HUFF file: "HUFF", the 32-bit expanded length, 255 nodes of two
// 16-bit entries (node 254 is the root), then the bit stream, least significant bit first.
Bytes huff_expand(const Bytes& bytes);

} // namespace gw2
