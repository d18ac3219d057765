/*
 * Checks the Huffman writer in two ways: by expanding its output with the decoder, and by reading
 * the node table and file size directly. The second way is needed because a round trip alone would
 * also pass with a valid but wasteful code. The table holds 255 nodes of two 16-bit entries, one
 * for each bit value, with the root at node 254. An entry below 256 is a leaf holding that byte.
 */
#include <gtest/gtest.h>

#include <random>

#include "formats/huff.h"
#include "tools/encoders/huff_writer.h"

namespace {

using gw2::Bytes;

// 8 bytes before the table, then 255 nodes of 4 bytes: 8 + 1020 = 1028. The packed bits follow.
constexpr std::size_t kHeaderSize = 1028;

// Low values come up far more often than high ones, which gives codes of unequal length. The fixed
// seed repeats the same data on each run; symbols must not be 0, and 1 makes all bytes zero.
Bytes random_bytes(std::size_t size, int symbols, unsigned seed) {
    std::mt19937 random(seed);
    std::geometric_distribution<int> skewed(0.2);
    Bytes bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(skewed(random) % symbols);
    return bytes;
}

std::uint16_t entry(const Bytes& file, std::size_t node, int bit) {
    const std::size_t at = 8 + 4 * node + 2 * static_cast<std::size_t>(bit);
    return gw2::read_u16(file, at);
}

TEST(HuffWriter, RoundTripsThroughTheDecoder) {
    const std::vector<std::pair<std::size_t, int>> cases = {{0, 1}, {1, 1},   {7, 1},     {1000, 1},
                                                            {2, 2}, {100, 3}, {5000, 17}, {70000, 256}};
    unsigned seed = 1;
    for (const auto& [size, symbols] : cases) {
        const Bytes data = random_bytes(size, symbols, seed++);
        EXPECT_EQ(gw2::huff_expand(gw2::enc::huff_compress(data)), data)
            << size << " bytes of " << symbols << " symbols";
    }
    Bytes every_value(256 * 3);
    // 7 is odd, so i * 7 modulo 256 reaches all 256 values, three times each.
    for (std::size_t i = 0; i < every_value.size(); ++i) every_value[i] = static_cast<std::uint8_t>(i * 7);
    EXPECT_EQ(gw2::huff_expand(gw2::enc::huff_compress(every_value)), every_value);
}

TEST(HuffWriter, EmptyAndSingleSymbolDataGetARootWithTwoLeaves) {
    for (const Bytes& data : {Bytes{}, Bytes(40, 0x00), Bytes(40, 0xAB)}) {
        const Bytes file = gw2::enc::huff_compress(data);
        EXPECT_LT(entry(file, 254, 0), 256);
        EXPECT_LT(entry(file, 254, 1), 256);
        EXPECT_NE(entry(file, 254, 0), entry(file, 254, 1));
        // One bit a byte.
        EXPECT_EQ(file.size(), kHeaderSize + (data.size() + 7) / 8);
    }
}

TEST(HuffWriter, BuildsAnOptimalCodeForSkewedFrequencies) {
    // Frequencies 1, 1, 2, 4, 8: Huffman code lengths 4, 4, 3, 2, 1 = 4+4+6+8+8 = 30 bits.
    Bytes data;
    const int counts[] = {1, 1, 2, 4, 8};
    for (int symbol = 0; symbol < 5; ++symbol)
        data.insert(data.end(), static_cast<std::size_t>(counts[symbol]), static_cast<std::uint8_t>('a' + symbol));
    const Bytes file = gw2::enc::huff_compress(data);
    EXPECT_EQ(file.size(), kHeaderSize + 4); // 30 bits
    EXPECT_EQ(gw2::huff_expand(file), data);
    // Four nodes, numbered up to the root; the rest of the table stays zero.
    for (std::size_t node = 0; node < 251; ++node) EXPECT_EQ(entry(file, node, 0) | entry(file, node, 1), 0) << node;
}

} // namespace
