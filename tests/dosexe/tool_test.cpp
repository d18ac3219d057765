/*
 * Runs the tool's unpack and exe commands on files in a temporary folder and checks the exit
 * status, both output streams and the files written. The load images come from test_image, and
 * lzexe_pack wraps them where a packed program is needed. GoogleTest builds a new ToolFolder for
 * each test, so file names may repeat between tests. Status 1 stands for a rejected input and 2
 * for a missing argument.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/crc32.h"
#include "tests/dosexe/test_image.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tool_run.h"
#include "tools/encoders/lzexe_packer.h"
#include "tools/keld_tool/cli.h"
#include "tools/keld_tool/commands.h"

namespace {

using gw2::Bytes;

using gw2::test::keld_tool;
using gw2::test::ToolRun;

class ToolFolder : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return folder_.file(name); }
    std::string write(const std::string& name, const Bytes& bytes) const { return folder_.write(name, bytes); }

    gw2::test::TempFolder folder_;
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(ToolFolder, UnpackWritesTheLoadImage) {
    const Bytes image = test_image::make_image();
    const std::string packed = write("VELT.EXE", gw2::enc::lzexe_pack(image));
    const ToolRun run = keld_tool({"unpack", packed, path("VELTDATA.BIN")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(gw2::read_whole_file(path("VELTDATA.BIN")), image);

    const ToolRun broken = keld_tool({"unpack", write("PLAIN.EXE", Bytes(40, 'M')), path("OUT.BIN")});
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.err, "not an LZEXE 0.91 executable\n");
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "OUT.BIN"));
    EXPECT_EQ(keld_tool({"unpack", packed}).status, 2);
}

TEST_F(ToolFolder, ExePrintsTheAnalysis) {
    const Bytes image = test_image::make_release_image();
    const ToolRun run = keld_tool({"exe", write("VELT.EXE", gw2::enc::lzexe_pack(image))});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = lines_of(run.out);
    // Line order is image, tiles8, three bitmaps, one font, three sounds, 199 sprites: 208 lines.
    // This must be an ASSERT, since the checks below index into the vector.
    ASSERT_EQ(lines.size(), 2u + 3 + 1 + 3 + 199);
    EXPECT_EQ(lines[0], "image 215360 e7c07bb3");
    EXPECT_EQ(lines[1].substr(0, 9), "tiles8 4 ");
    EXPECT_EQ(lines[2].substr(0, 18), "bitmap 0 DEATH1 16");
    EXPECT_EQ(lines[4], "bitmap 2 EMPTY 0 0 00000000");
    // The font line carries two checksums: one over 256 width bytes, one over the glyph pixels
    // laid end to end, a byte a pixel. Three rows of 5 for 'A' and three of 10 for 'W' give 45
    // bytes.
    Bytes widths(256, 0);
    widths['A'] = 5;
    widths['W'] = 10;
    const Bytes glyphs = {0, 1, 1, 1, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1,                // 'A'
                          1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 'W'
                          0, 0, 0, 0, 0, 0, 0, 1, 1, 0};
    EXPECT_EQ(lines[5],
              "font 3 " + keld::tool::crc_hex(gw2::crc32(widths)) + " " + keld::tool::crc_hex(gw2::crc32(glyphs)));
    // The sound's three values 100, 200 and 0 as little-endian 16-bit words, the form the checksum
    // covers.
    const Bytes jump_values = {100, 0, 200, 0, 0, 0};
    EXPECT_EQ(lines[6], "sound 1 JUMP 5 3 " + keld::tool::crc_hex(gw2::crc32(jump_values)));
    // No values at all: the CRC-32 of no bytes is 0.
    EXPECT_EQ(lines[7], "sound 2 ABCDEFGHIJKL 255 0 00000000");
    EXPECT_EQ(lines[9], "sprite-info 0 1 16 0 0 100 -100 0 0 -");
    EXPECT_EQ(lines[16], "sprite-info 7 3 23 7 -7 107 -107 -21 49 S7");
    EXPECT_EQ(lines.back().substr(0, 16), "sprite-info 198 ");
}

TEST_F(ToolFolder, ExeFailurePrintsOnlyTheMessage) {
    Bytes image = test_image::make_release_image();
    // One flipped bit is enough for the image to be refused.
    image[5] ^= 1;
    const ToolRun run = keld_tool({"exe", write("VELTDATA.BIN", image)});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "unsupported VELT.EXE (expected the Vantorel release, version 1.12)\n");
}

} // namespace
