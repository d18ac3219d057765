#pragma once

#include "formats/file_io.h"

namespace gw2::enc {

// A complete HUFF file (signature, length, 255-node tree with the root at 254, bit
// stream) from a real Huffman tree over the byte frequencies of `data`.
Bytes huff_compress(const Bytes& data);

} // namespace gw2::enc
