#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "formats/error.h"
#include "formats/file_io.h"
#include "tests/support/message_of.h"
#include "tests/support/temp_folder.h"

namespace gw2 {
namespace {

using test::message_of;

class FileIoTest : public ::testing::Test {
protected:
    std::filesystem::path write(const std::filesystem::path& name, const std::string& contents) {
        const std::filesystem::path path = folder_.file(name);
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    test::TempFolder folder_;
};

TEST_F(FileIoTest, ReadsWholeFilesIncludingEmptyOnesAndNonAsciiNames) {
    EXPECT_EQ(read_whole_file(write("a.bin", std::string("\x01\x00\xff", 3))), (Bytes{1, 0, 255}));
    EXPECT_TRUE(read_whole_file(write("empty.bin", "")).empty());
    EXPECT_EQ(read_whole_file(write(path_from_host("\xc3\xa9t\xc3\xa9 \xe2\x82\xac.bin"), "x")), (Bytes{'x'}));
#ifndef _WIN32
    EXPECT_EQ(read_whole_file(write("\xc4rger.bin", "y")), (Bytes{'y'})); // Latin-1, not UTF-8
#endif

    const std::string big(200000, 'q');
    EXPECT_EQ(read_whole_file(write("big.bin", big)).size(), big.size());
}

TEST_F(FileIoTest, MissingFileNamesThePath) {
    const std::filesystem::path path = folder_.path() / "sub\\dir" / "NOPE.GW2";
    EXPECT_EQ(message_of([&] { read_whole_file(path); }), "cannot open " + path_text(path));
    EXPECT_THROW(read_whole_file(path), Error);
}

TEST(PathText, ValidTextRoundTripsAndOtherBytesShowAsReplacementCharacters) {
    for (const std::string text :
         {"", "Game", "C:\\Spiele\\Gr\xc3\xbcn", "/home/\xe6\x97\xa5\xe6\x9c\xac/\xf0\x9f\x8e\xae"}) {
        EXPECT_EQ(path_text(path_from_host(text)), text);
    }
#ifndef _WIN32
    // clang-format off
    const struct { std::string bytes, text; } cases[] = {
        {"spiele-\xe4", "spiele-\xef\xbf\xbd"},   // Latin-1
        {"a\xc3", "a\xef\xbf\xbd"},               // cut short
        {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},   // overlong
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}, // surrogate
    };
    // clang-format on
    for (const auto& [bytes, text] : cases) {
        const std::filesystem::path path = path_from_host(bytes);
        EXPECT_EQ(path.native(), bytes); // the name itself is kept byte for byte
        EXPECT_EQ(path_text(path), text);
    }
#endif
}

TEST(LittleEndianReads, RangeTestedAtTheEnds) {
    const Bytes bytes{0x34, 0x12, 0x78, 0x56, 0x9a};
    EXPECT_EQ(read_u16(bytes, 0), 0x1234);
    EXPECT_EQ(read_u16(bytes, 3), 0x9a56);
    EXPECT_EQ(read_u32(bytes, 0), 0x56781234u);
    EXPECT_EQ(read_u32(bytes, 1), 0x9a567812u);
    EXPECT_EQ(message_of([&] { read_u32(bytes, 2); }), "unexpected end of data");
    EXPECT_EQ(message_of([&] { read_u16(bytes, 4); }), "unexpected end of data");
    EXPECT_EQ(message_of([&] { read_u16(bytes, SIZE_MAX); }), "unexpected end of data");
    EXPECT_EQ(message_of([&] { read_u32(Bytes{}, 0); }), "unexpected end of data");
}

} // namespace
} // namespace gw2
