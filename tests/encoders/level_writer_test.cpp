/*
 * Checks the RLEW packer word by word and against the decoder, then the level files built on it.
 * Packed data is a stream of 16-bit words in which the tag opens a triple of tag, count and value,
 * and other words stand for themselves. A tag in the input must therefore be written as a triple
 * too, even when it occurs once. The level tests write a Level, decode it again and compare the
 * fields, including the header words the writer fills in itself.
 */
#include <gtest/gtest.h>

#include <random>

#include "formats/level.h"
#include "tools/encoders/level_writer.h"

namespace {

using gw2::Bytes;
using Words = std::vector<std::uint16_t>;

constexpr std::uint16_t kTag = gw2::kLevelRlewTag;

// Pairs up little-endian bytes; an odd last byte would be dropped.
Words words_of(const Bytes& bytes) {
    Words words;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) words.push_back(gw2::read_u16(bytes, i));
    return words;
}

TEST(RlewWriter, MakesRunsOfFourOrMoreAndEscapesEveryTagWord) {
    struct Case {
        Words input;
        Words packed;
    };
    // A triple costs three words, so a run of three gains nothing and stays plain, while four
    // shrink to three.
    const std::vector<Case> cases = {
        {{}, {}},
        {{5, 5, 5}, {5, 5, 5}},
        {{5, 5, 5, 5}, {kTag, 4, 5}},
        {{1, kTag, 2}, {1, kTag, 1, kTag, 2}},
        {{kTag, kTag, 7, 7, 7, 7, 7, 8}, {kTag, 2, kTag, kTag, 5, 7, 8}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(words_of(gw2::enc::rlew_compress(c.input, kTag)), c.packed);
    }
}

TEST(RlewWriter, SplitsRunsLongerThanACount) {
    // The count is one 16-bit word, at most 65535. 65546 equal words thus become runs of 65535 and
    // 11.
    const Words input(0x10000 + 10, 3);
    EXPECT_EQ(words_of(gw2::enc::rlew_compress(input, kTag)), (Words{kTag, 0xFFFF, 3, kTag, 11, 3}));
}

TEST(RlewWriter, RoundTripsRandomWordsThroughTheDecoder) {
    std::mt19937 random(7);
    for (const std::size_t size : {0u, 1u, 3u, 100u, 5000u, 70000u}) {
        Words words(size);
        std::uniform_int_distribution<int> pick(0, 5);
        // Few distinct values, the tag among them, so that runs and escapes both occur.
        const std::uint16_t values[] = {0, 1, 2, kTag, 0xFFFF, 0x1234};
        for (auto& word : words) word = values[pick(random)];
        // Random picks seldom repeat for long, so a run of 20 nines is laid down every 997 words.
        // The bound keeps the fill inside the vector and skips the small sizes.
        for (std::size_t i = 0; i + 20 < size; i += 997)
            std::fill_n(words.begin() + static_cast<std::ptrdiff_t>(i), 20, 9);
        const Bytes packed = gw2::enc::rlew_compress(words, kTag);
        EXPECT_EQ(words_of(gw2::rlew_expand(packed, 0, kTag, size * 2)), words) << size;
    }
}

TEST(LevelWriter, WritesTheHeaderAndLayersTheDecoderReads) {
    gw2::Level level;
    level.width = 5;
    level.height = 3;
    level.layer_count = 3;
    level.layer_stride = 16;
    // Recognisable filler: words 2 and 7 must be overwritten with the layer count and the stride
    // in bytes (16 * 2 = 32), while words such as 3 and 15 must come through as given.
    for (std::size_t i = 0; i < level.header.size(); ++i) level.header[i] = static_cast<std::uint16_t>(100 + i);
    for (int i = 0; i < 15; ++i) {
        level.layer0.push_back(static_cast<std::uint16_t>(i));
        // The first word is the tag itself, so the layer also needs an escape.
        level.layer1.push_back(static_cast<std::uint16_t>(kTag - i));
    }
    const gw2::Level read = gw2::decode_level(gw2::enc::write_level_file(level));
    EXPECT_EQ(read.width, 5);
    EXPECT_EQ(read.height, 3);
    EXPECT_EQ(read.layer_count, 3);
    EXPECT_EQ(read.layer_stride, 16);
    EXPECT_EQ(read.header[2], 3);
    EXPECT_EQ(read.header[7], 32);
    EXPECT_EQ(read.header[3], 103);
    EXPECT_EQ(read.header[15], 115);
    EXPECT_EQ(read.layer0, level.layer0);
    EXPECT_EQ(read.layer1, level.layer1);
}

TEST(LevelWriter, DefaultsToTwoLayersOfWidthTimesHeight) {
    gw2::Level level;
    level.width = 128;
    level.height = 100;
    level.layer0.assign(12800, 1);
    level.layer1.assign(12800, 0);
    // One differing word breaks the layer into two long runs, which still pack small.
    level.layer1[4321] = 77;
    const Bytes file = gw2::enc::write_level_file(level);
    const gw2::Level read = gw2::decode_level(file);
    EXPECT_EQ(read.layer_count, 2);
    EXPECT_EQ(read.layer_stride, 12800);
    EXPECT_EQ(read.layer1, level.layer1);
    EXPECT_LT(file.size(), 100u) << "long runs are packed";
}

TEST(LevelWriter, RejectsLayoutsTheHeaderCannotHold) {
    gw2::Level level;
    level.width = 200;
    level.height = 200; // 80,000 bytes a layer: more than the 16-bit field
    level.layer0.assign(40000, 0);
    level.layer1.assign(40000, 0);
    EXPECT_THROW(gw2::enc::write_level_file(level), std::invalid_argument);
    level.width = 2;
    level.height = 2;
    // The size now fits the header, but 2 by 2 needs four words and layer0 has three.
    level.layer0.assign(3, 0);
    EXPECT_THROW(gw2::enc::write_level_file(level), std::invalid_argument);
}

} // namespace
