#include "formats/huff.h"

#include <algorithm>
#include <array>

#include "formats/error.h"

namespace gw2 {

namespace {

constexpr std::size_t kNodeCount = 255;
constexpr std::size_t kHeaderSize = 8 + 4 * kNodeCount;
constexpr std::uint16_t kRootNode = 254;
constexpr std::uint16_t kNodeReference = 256; // entries from 256 on name node entry - 256

bool has_signature(const Bytes& bytes) {
    return bytes[0] == 'H' && bytes[1] == 'U' && bytes[2] == 'F' && bytes[3] == 'F';
}

} // namespace

Bytes huff_expand(const Bytes& bytes) {
    if (bytes.size() < kHeaderSize || !has_signature(bytes)) throw Error("not a HUFF file");
    const std::size_t length = read_u32(bytes, 4);
    std::array<std::array<std::uint16_t, 2>, kNodeCount> nodes;
    for (std::size_t n = 0; n < kNodeCount; ++n) {
        nodes[n] = {read_u16(bytes, 8 + 4 * n), read_u16(bytes, 10 + 4 * n)};
    }

    // Every stream bit yields at most one byte, so a header claiming more than the
    // stream can give must not make us reserve it: the stream runs out first.
    const std::size_t stream_bits = (bytes.size() - kHeaderSize) * 8;
    Bytes out;
    out.reserve(std::min(length, stream_bits));

    std::size_t node = kRootNode;
    for (std::size_t at = kHeaderSize; out.size() < length; ++at) {
        if (at == bytes.size()) throw Error("HUFF stream truncated");
        const std::uint8_t byte = bytes[at];
        for (int bit = 0; bit < 8 && out.size() < length; ++bit) {
            const std::uint16_t entry = nodes[node][(byte >> bit) & 1];
            if (entry < kNodeReference) {
                out.push_back(static_cast<std::uint8_t>(entry));
                node = kRootNode;
            } else {
                node = entry - kNodeReference;
                if (node > kRootNode) throw Error("HUFF node index out of range");
            }
        }
    }
    return out;
}

} // namespace gw2
