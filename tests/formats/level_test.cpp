/*
 * Tests the RLEW expander and the level decoder built on it. Small helpers assemble words into
 * streams and level files, so a case can damage one property and leave the rest consistent; valid
 * levels come from the encoder instead. An expanded level is 16 header words followed by equally
 * sized layers, of which the first two are kept. Failures are told apart by message, which also
 * pins down the order of the decoder's checks.
 */
#include <gtest/gtest.h>

#include <random>

#include "formats/level.h"
#include "tests/support/message_of.h"
#include "tests/support/temp_folder.h"
#include "tools/encoders/level_writer.h"

namespace gw2 {
namespace {

using test::message_of;
using Words = std::vector<std::uint16_t>;

// In a stream this word starts a run and is followed by a count and a value, three words in all.
constexpr std::uint16_t kTag = kLevelRlewTag;

// Low byte first: the word 4 becomes the bytes 4, 0.
Bytes bytes_of(const Words& words) {
    Bytes bytes;
    append_words(bytes, words);
    return bytes;
}

// The 16 header words of a level: W, H, N and the layer size in bytes.
Words header(std::uint16_t width, std::uint16_t height, std::uint16_t layers, std::uint16_t layer_bytes) {
    Words words(16, 0);
    words[0] = width;
    words[1] = height;
    words[2] = layers;
    // This word counts bytes, not cells: 2 x 2 cells need at least 8.
    words[7] = layer_bytes;
    return words;
}

// A level file holding `words` uncompressed (none is the tag), with the length of them.
Bytes plain_level(const Words& words) {
    // The expanded length in bytes as 32 bits, low word first. A header with 8 cells is 24 words,
    // so the file starts with 48, 0.
    Bytes file =
        bytes_of({static_cast<std::uint16_t>(words.size() * 2), static_cast<std::uint16_t>(words.size() * 2 >> 16)});
    const Bytes body = bytes_of(words);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Appends `count` words rising from `first`; 8 cells from 1 are the words 1 to 8. The copy leaves
// the caller's words alone.
Words with_cells(Words words, std::size_t count, std::uint16_t first) {
    for (std::size_t i = 0; i < count; ++i) words.push_back(static_cast<std::uint16_t>(first + i));
    return words;
}

// A level of 34 bytes whose stream gives the 16 header words, then a run of two words.
Bytes level_with_overrunning_run() {
    // 34 bytes are 17 words, one more than the header. The run brings two, and its second word
    // would end at byte 36.
    Bytes file = bytes_of({34, 0});
    for (const Words& part : {header(1, 1, 2, 2), Words{kTag, 2, 0}}) {
        const Bytes bytes = bytes_of(part);
        file.insert(file.end(), bytes.begin(), bytes.end());
    }
    return file;
}

TEST(RlewExpand, RunsAndPlainWords) {
    struct Case {
        const char* name;
        Words stream;
        std::size_t length;
        Words expected;
    };
    // Lengths are in bytes, so 10 in the second case stands for five words. A tag that is meant as
    // data has to be written as a run, since a bare one would take the next two words as count and
    // value.
    const Case cases[] = {
        {"plain words", {1, 2, 3}, 6, {1, 2, 3}},
        {"a run", {7, kTag, 3, 9, 8}, 10, {7, 9, 9, 9, 8}},
        {"count 0 appends nothing", {kTag, 0, 5, 6}, 2, {6}},
        {"a run of the tag itself", {kTag, 2, kTag}, 4, {kTag, kTag}},
        {"stops exactly at the length, words left over", {1, 2, kTag, 1}, 4, {1, 2}},
        {"zero length reads nothing", {}, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rlew_expand(bytes_of(c.stream), 0, kTag, c.length), bytes_of(c.expected)) << c.name;
    }
    // The offset skips leading bytes.
    EXPECT_EQ(rlew_expand(Bytes{0xAA, 4, 0}, 1, kTag, 2), bytes_of({4}));
}

TEST(RlewExpand, FailureMessages) {
    struct Case {
        const char* name;
        Words stream;
        std::size_t length;
        const char* message;
    };
    // The overshooting run follows one plain word: 1 + 3 words are 8 bytes where 6 are expected.
    // The odd length is refused although the input holds enough bytes for it.
    const Case cases[] = {
        {"odd length", {1, 2}, 3, "RLEW output length must be even"},
        {"input ends", {1, 2}, 6, "unexpected end of data"},
        {"tag with no count or value", {1, kTag}, 6, "unexpected end of data"},
        {"tag with a count and no value", {1, kTag, 3}, 6, "unexpected end of data"},
        {"last run overshoots by one word", {1, kTag, 3, 9}, 6, "RLEW run overruns expected length"},
        {"huge run", {kTag, 0xFFFF, 9}, 4, "RLEW run overruns expected length"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(message_of([&] { rlew_expand(bytes_of(c.stream), 0, kTag, c.length); }), c.message) << c.name;
    }
    // A tag in the last odd byte of the input: 1 to 5 bytes remain after it.
    Bytes odd_tail = bytes_of({1, kTag, 3});
    odd_tail.push_back(0);
    // The stream is 7 bytes long and the tag ends at byte 4, so 3 bytes remain where count and
    // value need 4.
    EXPECT_EQ(message_of([&] { rlew_expand(odd_tail, 0, kTag, 8); }), "unexpected end of data");
}

TEST(RlewExpand, AHugeLengthWithALittleInputFailsWithoutReservingIt) {
    // The two runs give 2 * 65535 words, or 262,140 bytes, from 12 bytes of input. The length
    // asked for is close to 4 GiB, so the buffer must not be sized from it in advance.
    const Bytes stream = bytes_of({kTag, 0xFFFF, 1, kTag, 0xFFFF, 2});
    EXPECT_EQ(message_of([&] { rlew_expand(stream, 0, kTag, 0xFFFFFFFE); }), "unexpected end of data");
}

TEST(LoadLevel, FailureMessages) {
    Bytes odd_length = plain_level(with_cells(header(2, 2, 2, 8), 8, 1));
    // The low byte of the length was 48, so only the declared length becomes odd.
    odd_length[0] = 49;
    Bytes truncated = plain_level(with_cells(header(2, 2, 2, 8), 8, 1));
    // Drops the last cell while the file still declares 48 bytes.
    truncated.resize(truncated.size() - 2);
    struct Case {
        const char* name;
        Bytes file;
        const char* message;
    };
    // The stride case declares 32 + 2 * 7 = 46 bytes, which agrees with its header, so only the
    // stride can be at fault: 2 x 2 cells need 8 bytes and the layer has 7. For 65535 x 65535 a
    // layer would need 8,589,672,450 bytes, more than 32 bits hold. Its length disagrees with the
    // header too, so the stride is checked before the length.
    const Case cases[] = {
        {"under 4 bytes", {32, 0, 0}, "unexpected end of data"},
        {"length under 32", plain_level(Words(15, 1)), "bad level length"},
        {"odd length", odd_length, "bad level length"},
        {"stream ends early", truncated, "unexpected end of data"},
        {"run past the length", level_with_overrunning_run(), "RLEW run overruns expected length"},
        {"width 0", plain_level(with_cells(header(0, 2, 2, 8), 8, 1)), "bad level header"},
        {"height 0", plain_level(with_cells(header(2, 0, 2, 8), 8, 1)), "bad level header"},
        {"one layer", plain_level(with_cells(header(2, 2, 1, 8), 4, 1)), "bad level header"},
        {"stride too small", plain_level(with_cells(header(2, 2, 2, 7), 7, 1)), "level layer stride too small"},
        {"65535 x 65535", plain_level(with_cells(header(0xFFFF, 0xFFFF, 2, 0xFFFE), 2, 1)),
         "level layer stride too small"},
        {"length/header mismatch", plain_level(with_cells(header(2, 2, 2, 8), 10, 1)), "level length/header mismatch"},
        {"three layers, length of two", plain_level(with_cells(header(2, 2, 3, 8), 8, 1)),
         "level length/header mismatch"},
    };
    for (const Case& c : cases) EXPECT_EQ(message_of([&] { decode_level(c.file); }), c.message) << c.name;
}

TEST(LoadLevel, ThreeLayersAndAnOddLayerSize) {
    // 3 × 2 cells in layers of 13 bytes (a stride of 6 cells); four layers keep L even.
    Words words = header(3, 2, 4, 13);
    Bytes data = bytes_of(words);
    for (std::uint8_t layer = 0; layer < 4; ++layer) {
        // The high hex digit is the layer and the low one the position, so a misplaced read shows
        // where it came from: 0x1110 is made of the first two bytes of layer 1.
        for (std::uint8_t i = 0; i < 13; ++i) data.push_back(static_cast<std::uint8_t>(layer * 16 + i));
    }
    // 32 header bytes and 4 * 13 layer bytes.
    ASSERT_EQ(data.size(), 84u);
    Words all;
    // The encoder takes words, so the bytes are paired without regard to layers. Layer 1 starts at
    // byte 45, in the middle of a word.
    for (std::size_t i = 0; i < data.size(); i += 2) all.push_back(read_u16(data, i));
    const Level level = decode_level(enc::write_level_stream(84, all));
    EXPECT_EQ(level.layer_count, 4);
    // 13 / 2 rounded down, just enough for the 3 x 2 cells. The header keeps the 13 itself.
    EXPECT_EQ(level.layer_stride, 6);
    EXPECT_EQ(level.header[7], 13);
    // Layer 1 starts 13 bytes after layer 0, on an odd byte.
    EXPECT_EQ(level.layer0, (Words{0x0100, 0x0302, 0x0504, 0x0706, 0x0908, 0x0B0A}));
    EXPECT_EQ(level.layer1, (Words{0x1110, 0x1312, 0x1514, 0x1716, 0x1918, 0x1B1A}));
}

TEST(LoadLevel, RoundTripsRandomLevels) {
    // The fixed seed gives the same levels on each run, so a failure can be repeated.
    std::mt19937 random(5);
    const std::pair<int, int> sizes[] = {{1, 1}, {3, 7}, {128, 100}, {181, 90}};
    for (const auto& [width, height] : sizes) {
        for (const int layers : {2, 3}) {
            Level level;
            level.width = width;
            level.height = height;
            level.layer_count = layers;
            // Five padding cells per layer show that layer 1 is found by stride, not by cell
            // count. The largest size gives 16,295 cells or 32,590 bytes, which still fits the
            // 16-bit header word.
            level.layer_stride = width * height + 5;
            level.header[3] = 0x1234;
            level.header[15] = kTag;
            const auto cells = static_cast<std::size_t>(width * height);
            // In layer 0, cells 0 to 8 hold the tag, 9 to 26 hold i / 5 % 40, that is 1 to 5, and
            // 27 to 35 the tag again.
            for (std::size_t i = 0; i < cells; ++i) {
                // Runs of tiles, the tag word among them, and sparse info values.
                level.layer0.push_back(static_cast<std::uint16_t>(i / 9 % 3 == 0 ? kTag : i / 5 % 40));
                // About one cell in fifty gets a second random number; the zeros between them form
                // long runs.
                level.layer1.push_back(static_cast<std::uint16_t>(random() % 50 == 0 ? random() : 0));
            }
            const Level read = decode_level(enc::write_level_file(level));
            EXPECT_EQ(read.width, width);
            EXPECT_EQ(read.height, height);
            EXPECT_EQ(read.layer_count, layers);
            EXPECT_EQ(read.layer_stride, width * height + 5);
            // Words 3 and 15 have no field of their own in the level and must come back unchanged.
            EXPECT_EQ(read.header[3], 0x1234);
            EXPECT_EQ(read.header[15], kTag);
            EXPECT_EQ(read.layer0, level.layer0);
            EXPECT_EQ(read.layer1, level.layer1);
        }
    }
}

TEST(LoadLevel, ManyLayersBeyondTheFirstTwoAreCheckedButNotKept) {
    Level level;
    level.width = 2;
    level.height = 2;
    // 2 x 2 cells are 8 bytes, so 20,000 layers make 160,000 bytes after the 32 of the header.
    level.layer_count = 20000; // 160,032 bytes expanded
    level.layer0 = {1, 2, 3, 4};
    level.layer1 = {5, kTag, 7, 8};
    Bytes file = enc::write_level_file(level);
    const Level read = decode_level(file);
    EXPECT_EQ(read.layer_count, 20000);
    EXPECT_EQ(read.layer1, level.layer1);
    // The last run still counts: cut it short and the length no longer adds up.
    file.resize(file.size() - 6);
    // The six bytes removed are the size of one run: tag, count and value. Layers that are not
    // kept must still be expanded to their end for this to be noticed.
    EXPECT_EQ(message_of([&] { decode_level(file); }), "unexpected end of data");
}

TEST(LoadLevel, ReadsAFileByPath) {
    test::TempFolder folder;
    Level level;
    level.width = 2;
    level.height = 1;
    level.layer0 = {1, 2};
    level.layer1 = {3, 4};
    EXPECT_EQ(load_level(folder.write("LEVEL01.GW2", enc::write_level_file(level))).layer1, level.layer1);
    // Never written, so the message of the file reader has to come through the loader unchanged.
    const std::filesystem::path missing = folder.file("LEVEL09.GW2");
    EXPECT_EQ(message_of([&] { load_level(missing); }), "cannot open " + missing.string());
}

} // namespace
} // namespace gw2
