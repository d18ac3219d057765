/*
 * Expands hand-built HUFF files and compares the output or the error message. Most tests describe
 * a tree as a small node map, which a helper lays out as header, node table and bit stream. Bits
 * are taken from the lowest of each byte upwards, so the binary literals read right to left. The
 * last test instead feeds the project's own compressor into the expander.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "formats/huff.h"
#include "tests/support/message_of.h"
#include "tools/encoders/huff_writer.h"

namespace gw2 {
namespace {

using test::message_of;

constexpr std::uint16_t kNode = 256; // entry for node n is kNode + n
// Decoding starts at this node, whose four bytes at 8 + 4 * 254 = 1024 are the last before the
// stream.
constexpr std::uint16_t kRoot = 254;

// A HUFF file from a hand-made tree: node → {entry for 0, entry for 1}.
Bytes huff_file(std::uint32_t length, const std::map<std::uint16_t, std::array<std::uint16_t, 2>>& nodes,
                const Bytes& stream) {
    Bytes file = {'H', 'U', 'F', 'F'};
    append_u32(file, length);
    // 8 header bytes and 255 nodes of 4 bytes give 1028. Nodes missing from the map stay zero, so
    // both their entries are leaves for byte 0.
    file.resize(1028, 0);
    for (const auto& [node, entries] : nodes) {
        for (std::size_t bit = 0; bit < 2; ++bit) put_u16(file, 8 + 4 * std::size_t{node} + 2 * bit, entries[bit]);
    }
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

Bytes text(const char* characters) {
    return Bytes(characters, characters + std::char_traits<char>::length(characters));
}

// Codes, first bit first: A = 0, B = 11, C = 100, D = 101.
const std::map<std::uint16_t, std::array<std::uint16_t, 2>> kFourLeaves = {
    {kRoot, {'A', kNode + 253}}, {253, {kNode + 252, 'B'}}, {252, {'C', 'D'}}};

TEST(HuffExpand, FailureMessages) {
    Bytes short_file = huff_file(0, {}, {});
    // Leaves 1027 bytes, one less than the header and node table need.
    short_file.pop_back();
    Bytes wrong_signature = huff_file(0, {}, {});
    wrong_signature[3] = 'G';
    // Root: 0 → 'A', 1 → node 253, whose 1 entry (511) names no node.
    const std::map<std::uint16_t, std::array<std::uint16_t, 2>> bad_entry = {{kRoot, {'A', kNode + 253}},
                                                                             {253, {'B', 511}}};
    struct Case {
        const char* name;
        Bytes file;
        const char* message;
    };
    // 0x7F gives seven 1 bits and a 0: three times B, then 1, 0, which stops at node 252 with the
    // fourth byte still owed. 0x06 gives 0, 1, 1: an A, then node 253 and its entry 511.
    const Case cases[] = {
        {"empty", {}, "not a HUFF file"},
        {"1027 bytes", short_file, "not a HUFF file"},
        {"wrong signature", wrong_signature, "not a HUFF file"},
        {"no stream for a non-zero length", huff_file(1, kFourLeaves, {}), "HUFF stream truncated"},
        {"stream ends inside a code", huff_file(4, kFourLeaves, {0x7F}), "HUFF stream truncated"},
        {"entry 511", huff_file(5, bad_entry, {0x06}), "HUFF node index out of range"},
        {"huge length, short stream", huff_file(0xFFFFFFFF, kFourLeaves, Bytes(16, 0)), "HUFF stream truncated"},
    };
    for (const Case& c : cases) EXPECT_EQ(message_of([&] { huff_expand(c.file); }), c.message) << c.name;
}

TEST(HuffExpand, ZeroLengthReadsNoStream) {
    EXPECT_TRUE(huff_expand(huff_file(0, {}, {})).empty());
    // Not even a stream byte that would fail.
    EXPECT_TRUE(huff_expand(huff_file(0, {{kRoot, {511, 511}}}, {0xFF})).empty());
}

TEST(HuffExpand, RootWithTwoLeavesGivesOneByteABit) {
    // The first byte yields 1,0,1,0,0,1,1,0 and the second 0,1, with 0 for x and 1 for y.
    EXPECT_EQ(huff_expand(huff_file(10, {{kRoot, {'x', 'y'}}}, {0b01100101, 0b10})), text("yxyxxyyxxy"));
}

TEST(HuffExpand, CodeSpansAByteBoundary) {
    // Seven A, then D = 1 (bit 7), 0, 1 (bits 0 and 1 of the next byte).
    EXPECT_EQ(huff_expand(huff_file(8, kFourLeaves, {0x80, 0x02})), text("AAAAAAAD"));
}

TEST(HuffExpand, StopsInTheMiddleOfAByteAndIgnoresTheRest) {
    // A = 0, B = 10; bits 3 and 4 would reach entry 511, and later bytes are garbage too.
    const std::map<std::uint16_t, std::array<std::uint16_t, 2>> tree = {{kRoot, {'A', kNode + 253}}, {253, {'B', 511}}};
    EXPECT_EQ(huff_expand(huff_file(2, tree, {0b00011010, 0xFF, 0xFF})), text("AB"));
}

TEST(HuffExpand, Entry510IsTheRootAnd511IsOutOfRange) {
    // Entry 510 is 256 + 254, so a 0 bit leads back to the root. The bits 0,1,0,1 therefore give Z
    // twice.
    EXPECT_EQ(huff_expand(huff_file(2, {{kRoot, {510, 'Z'}}}, {0b1010})), text("ZZ"));
    EXPECT_EQ(message_of([] {
                  huff_expand(huff_file(2, {{kRoot, {511, 'Z'}}}, {0b1010}));
              }),
              "HUFF node index out of range");
}

TEST(HuffExpand, RoundTripsOurCompressorOnRandomData) {
    std::mt19937 random(11);
    for (const std::size_t size : {1u, 2u, 9u, 255u, 4096u, 60000u}) {
        for (const unsigned symbols : {1u, 5u, 256u}) {
            Bytes data(size);
            // 37 is odd, so its multiples modulo 256 stay distinct and 256 symbols cover all byte
            // values. One symbol gives only zeros, the case of a tree with a single used leaf.
            for (auto& byte : data) byte = static_cast<std::uint8_t>(random() % symbols * 37);
            EXPECT_EQ(huff_expand(enc::huff_compress(data)), data) << size << " bytes, " << symbols << " symbols";
        }
    }
}

} // namespace
} // namespace gw2
