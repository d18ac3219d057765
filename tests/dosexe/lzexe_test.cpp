/*
 * Tests the LZEXE packer and unpacker against each other and against streams worked out by hand.
 * Round trips take an image through lzexe_pack and lzexe_unpack. Single code forms are written
 * with LzexeStreamWriter, closed with an end marker and made into a file by wrap before unpacking.
 * One stream is also spelled out byte by byte and compared with both sides, which would show a
 * mistake they share. Broken files are told apart by message through unpack_error.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "dosexe/lzexe.h"
#include "formats/bytes.h"
#include "formats/error.h"
#include "tools/encoders/lzexe_packer.h"

namespace {

using gw2::Bytes;
using gw2::enc::LzexeStreamWriter;

std::string unpack_error(const Bytes& file) {
    // Only gw2::Error is caught; another exception reaches gtest and fails the test. A file that
    // unpacks gives "no error", which matches no expected message.
    try {
        gw2::lzexe_unpack(file);
    } catch (const gw2::Error& error) {
        return error.what();
    }
    return "no error";
}

Bytes random_bytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

// Random data with repeats of every distance and length the format can express.
Bytes mixed_image(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes;
    while (bytes.size() < size) {
        const auto kind = random() % 4;
        // Below 16 bytes only literals are added, so the distance further down is never taken
        // modulo an empty output.
        if (kind == 0 || bytes.size() < 16) {
            for (auto i = random() % 20; i > 0; --i) bytes.push_back(static_cast<std::uint8_t>(random()));
        } else {
            // Kind 1 goes back at most 256 bytes, kinds 2 and 3 up to 8192. Kind 3 then gives
            // lengths of 2 to 301, the others 2 to 9.
            const std::size_t distance = 1 + random() % std::min<std::size_t>(bytes.size(), kind == 1 ? 256 : 8192);
            const std::size_t length = 2 + random() % (kind == 3 ? 300 : 8);
            // Reads the growing vector, so a length above the distance repeats bytes just added.
            for (std::size_t i = 0; i < length; ++i) bytes.push_back(bytes[bytes.size() - distance]);
        }
    }
    bytes.resize(size);
    return bytes;
}

Bytes wrap(const LzexeStreamWriter& writer) { return gw2::enc::wrap_lzexe_stream(writer.finish()); }

TEST(LzexePacker, RoundTripsAndCompresses) {
    struct Case {
        const char* what;
        Bytes image;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {0x42}},
        {"random", random_bytes(70000, 1)},
        {"mixed", mixed_image(215360, 2)},
        {"zeros", Bytes(100000, 0)},
        {"short period", mixed_image(5000, 3)},
    };
    for (const Case& c : cases) {
        const Bytes packed = gw2::enc::lzexe_pack(c.image);
        EXPECT_EQ(gw2::lzexe_unpack(packed), c.image) << c.what;
    }
    // At 256 bytes a match, 100000 zeros take 391 matches of three bytes and two flag bits, about
    // 1270 bytes in all, so the bound leaves some room.
    EXPECT_LT(gw2::enc::lzexe_pack(Bytes(100000, 0)).size(), 2000u);
    const Bytes mixed = mixed_image(215360, 4);
    EXPECT_LT(gw2::enc::lzexe_pack(mixed).size(), mixed.size() / 2);
}

TEST(LzexePacker, SegmentMarkersChangeNothing) {
    const Bytes image = mixed_image(50000, 5);
    const Bytes plain = gw2::enc::lzexe_pack(image);
    const Bytes marked = gw2::enc::lzexe_pack(image, {.segment_marker_every = 1000});
    EXPECT_GT(marked.size(), plain.size());
    EXPECT_EQ(gw2::lzexe_unpack(marked), image);
}

TEST(LzexePacker, WritesTheMzHeaderFields) {
    const Bytes file = gw2::enc::lzexe_pack(random_bytes(3000, 6));
    EXPECT_EQ(std::string(file.begin(), file.begin() + 2), "MZ");
    EXPECT_EQ(std::string(file.begin() + 0x1C, file.begin() + 0x20), "LZ91");
    const std::size_t hdr = gw2::read_u16(file, 0x08);
    const std::size_t cs = gw2::read_u16(file, 0x16);
    // The parameter block sits at paragraph hdr + cs of the file. Its word at +8 is the stream's
    // length in paragraphs, equal to cs because the stream starts right after the header.
    EXPECT_EQ(gw2::read_u16(file, (hdr + cs) * 16 + 8), cs);
    // The file size is stored as 512-byte pages, rounded up, and the bytes used in the last page:
    // 1000 bytes are 2 pages and 488.
    EXPECT_EQ(gw2::read_u16(file, 0x04), (file.size() + 511) / 512);
    EXPECT_EQ(gw2::read_u16(file, 0x02), file.size() % 512);
}

TEST(LzexeUnpack, EveryCodeForm) {
    LzexeStreamWriter writer;
    writer.literal('a');
    writer.literal('b');
    writer.short_match(5, 1); // bbbbb
    // Seven bytes are out by now, so distance 7 goes back to the first.
    writer.short_match(2, 7); // ab
    writer.long_match(9, 2);  // ababababa
    writer.segment_marker();
    // The source overlaps the output: the last three bytes, aba, are repeated four times.
    writer.long_match_counted(12, 3); // aba aba aba aba
    writer.literal('z');
    writer.end_marker();
    const std::string expected = "ab"
                                 "bbbbb"
                                 "ab"
                                 "ababababa"
                                 "abaabaabaaba"
                                 "z";
    EXPECT_EQ(gw2::lzexe_unpack(wrap(writer)), Bytes(expected.begin(), expected.end()));
}

TEST(LzexeUnpack, EndMarkerFirstGivesAnEmptyImage) {
    LzexeStreamWriter writer;
    writer.end_marker();
    EXPECT_TRUE(gw2::lzexe_unpack(wrap(writer)).empty());
}

TEST(LzexeUnpack, RepeatsTheSingleByteAtDistanceOne) {
    LzexeStreamWriter writer;
    writer.literal(7);
    writer.long_match_counted(256, 1);
    writer.end_marker();
    EXPECT_EQ(gw2::lzexe_unpack(wrap(writer)), Bytes(257, 7));
}

TEST(LzexeUnpack, ControlWordDueBeforeALiteralByte) {
    // Sixteen literals: the 16th flag empties the first word, so the second word sits
    // between the 15th and the 16th literal byte.
    Bytes stream = {0xFF, 0xFF};
    for (char c = 'a'; c < 'p'; ++c) stream.push_back(static_cast<std::uint8_t>(c));
    stream.push_back(0x02); // next word: bits 0, 1 = 0, 1 (long match)
    stream.push_back(0x00);
    stream.push_back('p');
    stream.push_back(0x00); // end marker: displacement bytes with n = 0, count 0
    stream.push_back(0x00);
    stream.push_back(0x00);
    const std::string expected = "abcdefghijklmnop";
    EXPECT_EQ(gw2::lzexe_unpack(gw2::enc::wrap_lzexe_stream(stream)), Bytes(expected.begin(), expected.end()));

    // The writer must put the second control word at the same point as the stream above.
    LzexeStreamWriter writer;
    for (char c : expected) writer.literal(static_cast<std::uint8_t>(c));
    writer.end_marker();
    EXPECT_EQ(writer.finish(), stream);
}

TEST(LzexeUnpack, LongestDisplacementReachesTheFirstByte) {
    const Bytes prefix = random_bytes(8192, 8);
    LzexeStreamWriter writer;
    for (std::uint8_t b : prefix) writer.literal(b);
    // With 8192 bytes out, the source is byte 0. The second stream has only 8191, so the same
    // distance would start at -1.
    writer.long_match(9, 8192);
    writer.end_marker();
    Bytes expected = prefix;
    expected.insert(expected.end(), prefix.begin(), prefix.begin() + 9);
    EXPECT_EQ(gw2::lzexe_unpack(wrap(writer)), expected);

    LzexeStreamWriter short_by_one;
    for (std::size_t i = 1; i < prefix.size(); ++i) short_by_one.literal(prefix[i]);
    short_by_one.long_match(9, 8192);
    short_by_one.end_marker();
    EXPECT_EQ(unpack_error(wrap(short_by_one)), "LZEXE back-reference before start");
}

// Makes `total` bytes of value 1 from one literal and matches at distance 1. A rest of 1 or 2
// bytes takes a short match of 2, so a rest of 1 would give one byte more than asked.
Bytes run_to_size(std::size_t total) {
    LzexeStreamWriter writer;
    writer.literal(1);
    for (std::size_t size = 1; size < total;) {
        const std::size_t length = std::min<std::size_t>(256, total - size);
        if (length >= 3) writer.long_match_counted(static_cast<int>(length), 1);
        else writer.short_match(2, 1);
        size += length < 3 ? 2 : length;
    }
    writer.end_marker();
    return wrap(writer);
}

TEST(LzexeUnpack, OutputLimitIsOneMebibyte) {
    // 1 + 4095 * 256 + 255 = 0x100000, exactly the limit, which is allowed. For 0x100003, 4096
    // full matches already reach 0x100001.
    EXPECT_EQ(gw2::lzexe_unpack(run_to_size(0x100000)).size(), 0x100000u);
    EXPECT_EQ(unpack_error(run_to_size(0x100003)), "LZEXE output too large");
}

// hdr and cs count 16-byte paragraphs and are stored in one byte each, so they must stay below
// 256. Other fields stay zero, including the stream length in the parameter block.
Bytes mz_header(std::size_t hdr, std::size_t cs, std::size_t size, bool lz91 = true) {
    Bytes file(size, 0);
    file[0] = 'M';
    file[1] = 'Z';
    file[0x08] = static_cast<std::uint8_t>(hdr);
    file[0x16] = static_cast<std::uint8_t>(cs);
    if (lz91) {
        file[0x1C] = 'L';
        file[0x1D] = 'Z';
        file[0x1E] = '9';
        file[0x1F] = '1';
    }
    return file;
}

TEST(LzexeUnpack, BrokenFiles) {
    const Bytes good = gw2::enc::lzexe_pack(random_bytes(500, 9));
    LzexeStreamWriter before_start;
    before_start.short_match(2, 1);
    before_start.end_marker();

    Bytes comp_too_large = good;
    const std::size_t hdr_plus_cs = std::size_t{gw2::read_u16(good, 0x08)} + gw2::read_u16(good, 0x16);
    const std::size_t block = hdr_plus_cs * 16;
    // One paragraph more than lies before the block, so the stream would start 16 bytes ahead of
    // the file.
    const std::size_t too_large = hdr_plus_cs + 1;
    gw2::put_u16(comp_too_large, block + 8, static_cast<std::uint16_t>(too_large));

    // The stream starts at the parameter block itself (comp 0) and is all literals
    // until the file ends.
    Bytes runs_off = mz_header(2, 0, 42);
    // The block at 2 * 16 = 32 needs 10 bytes, so 42 is the shortest file that holds it. These two
    // bytes double as the first control word; 8 bytes follow, and the ninth literal finds none.
    runs_off[32] = 0xFF;
    runs_off[33] = 0xFF;

    Bytes no_mz = good;
    no_mz[1] = 'X';
    Bytes not_lz91 = good;
    not_lz91[0x1F] = '0';

    // 31 bytes end inside the LZ91 mark at 0x1C to 0x1F, 41 bytes split the length word at 40, and
    // 255 + 255 paragraphs put the block at 8160, far past 64 bytes.
    const struct {
        const char* what;
        Bytes file;
        const char* message;
    } cases[] = {
        {"31 bytes", Bytes(good.begin(), good.begin() + 31), "not an LZEXE 0.91 executable"},
        {"no MZ", no_mz, "not an LZEXE 0.91 executable"},
        {"no LZ91", not_lz91, "not an LZEXE 0.91 executable"},
        {"plain MZ program", mz_header(2, 0, 64, false), "not an LZEXE 0.91 executable"},
        {"block past the end", mz_header(2, 0, 41), "read past end of executable image"},
        {"huge hdr", mz_header(255, 255, 64), "read past end of executable image"},
        {"comp too large", comp_too_large, "LZEXE stream ran off the end"},
        {"data byte past the end", runs_off, "LZEXE stream ran off the end"},
        {"match before start", wrap(before_start), "LZEXE back-reference before start"},
    };
    for (const auto& c : cases) EXPECT_EQ(unpack_error(c.file), c.message) << c.what;
}

} // namespace
