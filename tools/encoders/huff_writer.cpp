#include "tools/encoders/huff_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <queue>
#include <stdexcept>
#include <vector>

namespace gw2::enc {

namespace {

constexpr std::size_t kNodeCount = 255;
constexpr std::size_t kHeaderSize = 8 + 4 * kNodeCount;
constexpr std::uint16_t kRootNode = 254;
constexpr std::uint16_t kNodeReference = 256; // entries from 256 on name node entry - 256

struct Code {
    std::uint64_t bits = 0; // first bit in bit 0
    int length = 0;
};

struct Tree {
    std::array<std::array<std::uint16_t, 2>, kNodeCount> nodes{};
    std::array<Code, 256> codes{};
};

// Heap entry: a subtree by its total frequency; `order` breaks ties so the tree (and
// the file) is the same on every run.
struct Subtree {
    std::uint64_t weight;
    std::uint32_t order;
    std::uint16_t entry; // a leaf byte, or kNodeReference + node
    bool operator>(const Subtree& other) const {
        return weight != other.weight ? weight > other.weight : order > other.order;
    }
};

void assign_codes(Tree& tree, std::uint16_t entry, Code code) {
    if (entry < kNodeReference) {
        tree.codes[entry] = code;
        return;
    }
    if (code.length >= 64) throw std::length_error("HUFF code longer than 64 bits");
    const auto& node = tree.nodes[entry - kNodeReference];
    for (std::uint64_t bit = 0; bit < 2; ++bit) {
        const Code child{code.bits | (bit << code.length), code.length + 1};
        assign_codes(tree, node[bit], child);
    }
}

Tree build_tree(const Bytes& data) {
    std::array<std::uint64_t, 256> frequency{};
    for (const std::uint8_t byte : data) ++frequency[byte];

    std::priority_queue<Subtree, std::vector<Subtree>, std::greater<>> heap;
    std::uint32_t order = 0;
    for (std::uint16_t symbol = 0; symbol < 256; ++symbol) {
        if (frequency[symbol] != 0) heap.push({frequency[symbol], order++, symbol});
    }
    // The root always has two children, so pad a tree of 0 or 1 symbols with a
    // second leaf that the stream never uses.
    if (heap.empty()) heap.push({0, order++, 0});
    if (heap.size() == 1) {
        const std::uint16_t spare = heap.top().entry == 0 ? 1 : 0;
        heap.push({0, order++, spare});
    }

    // k leaves need k - 1 nodes; number them so that the last one made is node 254.
    Tree tree;
    auto next_node = static_cast<std::uint16_t>(kNodeCount - (heap.size() - 1));
    while (heap.size() > 1) {
        const Subtree zero = heap.top();
        heap.pop();
        const Subtree one = heap.top();
        heap.pop();
        tree.nodes[next_node] = {zero.entry, one.entry};
        heap.push({zero.weight + one.weight, order++, static_cast<std::uint16_t>(kNodeReference + next_node)});
        ++next_node;
    }
    assign_codes(tree, kNodeReference + kRootNode, Code{});
    return tree;
}

} // namespace

Bytes huff_compress(const Bytes& data) {
    if (data.size() > 0xFFFFFFFFu) throw std::length_error("HUFF data longer than 4 GiB");
    const Tree tree = build_tree(data);

    Bytes out(kHeaderSize, 0);
    out[0] = 'H';
    out[1] = 'U';
    out[2] = 'F';
    out[3] = 'F';
    const auto length = static_cast<std::uint32_t>(data.size());
    put_u32(out, 4, length);
    for (std::size_t n = 0; n < kNodeCount; ++n) {
        put_u16(out, 8 + 4 * n, tree.nodes[n][0]);
        put_u16(out, 10 + 4 * n, tree.nodes[n][1]);
    }

    std::uint64_t pending = 0; // bits not yet written, first bit in bit 0
    int pending_count = 0;
    for (const std::uint8_t byte : data) {
        const Code& code = tree.codes[byte];
        for (int done = 0; done < code.length;) {
            const int take = std::min(code.length - done, 32);
            const std::uint64_t part = (code.bits >> done) & ((std::uint64_t{1} << take) - 1);
            pending |= part << pending_count;
            pending_count += take;
            done += take;
            while (pending_count >= 8) {
                out.push_back(static_cast<std::uint8_t>(pending));
                pending >>= 8;
                pending_count -= 8;
            }
        }
    }
    if (pending_count > 0) out.push_back(static_cast<std::uint8_t>(pending));
    return out;
}

} // namespace gw2::enc
