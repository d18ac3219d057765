/*
 * Checks file reading, path conversion and little-endian reads against real files and small byte
 * arrays. The fixture owns a temporary folder, and its helper turns a name and contents into a
 * file whose UTF-8 path goes straight to the reader. Failures are compared by message text, so
 * rewording an error breaks these tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "formats/error.h"
#include "formats/file_io.h"
#include "tests/support/message_of.h"
#include "tests/support/temp_folder.h"

namespace gw2 {
namespace {

using test::message_of;

class FileIoTest : public ::testing::Test {
protected:
    // The name goes through the same UTF-8 conversion that is under test, so non-ASCII names reach
    // the disk correctly.
    std::string write(const std::string& name, const std::string& contents) {
        const std::filesystem::path path = folder_.path() / utf8_to_path(name);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read back.
        std::ofstream(path, std::ios::binary) << contents;
        return path_to_utf8(path);
    }

    test::TempFolder folder_;
};

TEST_F(FileIoTest, ReadsWholeFilesIncludingEmptyOnesAndNonAsciiNames) {
    EXPECT_EQ(read_whole_file(write("a.bin", std::string("\x01\x00\xff", 3))), (Bytes{1, 0, 255}));
    EXPECT_TRUE(read_whole_file(write("empty.bin", "")).empty());
    EXPECT_EQ(read_whole_file(write("\xc3\xa9t\xc3\xa9 \xe2\x82\xac.bin", "x")), (Bytes{'x'}));

    const std::string big(200000, 'q');
    EXPECT_EQ(read_whole_file(write("big.bin", big)).size(), big.size());
}

TEST_F(FileIoTest, MissingFileNamesThePathExactlyAsPassed) {
    // Mixed separators and upper case show that the message repeats the caller's string without
    // normalising it.
    const std::string path = folder_.utf8() + "/sub\\dir/NOPE.GW2";
    EXPECT_EQ(message_of([&] { read_whole_file(path); }), "cannot open " + path);
    EXPECT_THROW(read_whole_file(path), Error);
}

TEST(PathConversion, NonAsciiRoundTripAndInvalidUtf8) {
    for (const std::string text :
         {"", "Game", "C:\\Spiele\\Gr\xc3\xbcn", "/home/\xe6\x97\xa5\xe6\x9c\xac/\xf0\x9f\x8e\xae"}) {
        EXPECT_EQ(path_to_utf8(utf8_to_path(text)), text);
    }
    EXPECT_TRUE(utf8_to_path("").empty());
    // In order: a byte that UTF-8 never uses, a cut-off sequence, an overlong slash, a surrogate,
    // and a value above U+10FFFF.
    for (const std::string bad : {"\xff", "a\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"}) {
        EXPECT_THROW(utf8_to_path(bad), std::system_error) << bad;
    }
}

TEST(WithTrailingSeparator, KeepsSeparatorsAndEmptyAndAppendsSlash) {
    EXPECT_EQ(with_trailing_separator(""), "");
    EXPECT_EQ(with_trailing_separator("Game/"), "Game/");
    EXPECT_EQ(with_trailing_separator("C:\\Game\\"), "C:\\Game\\");
    EXPECT_EQ(with_trailing_separator("C:\\Game"), "C:\\Game/");
    EXPECT_EQ(with_trailing_separator("Assets"), "Assets/");
}

TEST(LittleEndianReads, RangeTestedAtTheEnds) {
    const Bytes bytes{0x34, 0x12, 0x78, 0x56, 0x9a};
    EXPECT_EQ(read_u16(bytes, 0), 0x1234);
    // Offset 3 is the last valid one for two bytes out of five.
    EXPECT_EQ(read_u16(bytes, 3), 0x9a56);
    EXPECT_EQ(read_u32(bytes, 0), 0x56781234u);
    EXPECT_EQ(read_u32(bytes, 1), 0x9a567812u);
    EXPECT_EQ(message_of([&] { read_u32(bytes, 2); }), "unexpected end of data");
    EXPECT_EQ(message_of([&] { read_u16(bytes, 4); }), "unexpected end of data");
    // Adding 2 to SIZE_MAX wraps to 1, so a check written as offset + 2 <= size would wrongly
    // pass.
    EXPECT_EQ(message_of([&] { read_u16(bytes, SIZE_MAX); }), "unexpected end of data");
    EXPECT_EQ(message_of([&] { read_u32(Bytes{}, 0); }), "unexpected end of data");
}

} // namespace
} // namespace gw2
