/*
 * Runs the tool's huff, level, picture and tiles commands and checks what they leave behind. A
 * test encodes known data with the matching writer, stores it in a temporary folder, passes the
 * path to the command and compares exit status, printed text and output file. PNG results are read
 * back through libpng, so they are judged by pixel colour and not by file bytes. The failure cases
 * expect a message on the error stream and no output file.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <sstream>

#include "tests/support/message_of.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tool_run.h"
#include "tools/encoders/huff_writer.h"
#include "tools/encoders/level_writer.h"
#include "tools/encoders/picture_writer.h"
#include "tools/keld_tool/commands.h"

namespace gw2 {
namespace {

using gw2::test::keld_tool;
using gw2::test::ToolRun;

// RGBA samples of a PNG, through libpng's reader.
Bytes read_png_rgba(const Bytes& png, int& width, int& height) {
    // The struct must be zeroed and its version set before libpng's simplified reader accepts it.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // On failure the result is empty and width and height keep the caller's values. Callers start
    // them at 0, so their size assertions stop the test before a pixel is looked up.
    if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) return {};
    // Set between the two calls: the first fills in the stored format, and the second converts to
    // whatever format stands here, so palette and alpha arrive as four bytes per pixel.
    image.format = PNG_FORMAT_RGBA;
    Bytes rgba(std::size_t{image.width} * image.height * 4);
    // A row stride of 0 means rows packed without gaps, which the arithmetic in rgba_at depends
    // on.
    if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return rgba;
}

// The four bytes of pixel (x, y), which must lie inside the image because nothing is checked here.
// With width 8, pixel (7, 1) is number 15 and takes bytes 60 to 63.
Bytes rgba_at(const Bytes& rgba, int width, int x, int y) {
    const auto at = rgba.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 4;
    return Bytes(at, at + 4);
}

TEST(DecoderCommands, HuffWritesTheExpandedBytes) {
    test::TempFolder folder;
    const Bytes data = {1, 2, 3, 3, 3, 200};
    const std::string in = folder.write("S_VELT.GW2", enc::huff_compress(data));
    const ToolRun run = keld_tool({"huff", in, folder.file("out.bin")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(read_whole_file(folder.file("out.bin")), data);
}

TEST(DecoderCommands, LevelPrintsItsShapeAndWritesHeaderAndTwoLayers) {
    test::TempFolder folder;
    Level level;
    level.width = 3;
    level.height = 1;
    level.layer_count = 3;
    // One cell more than the width times height, so each layer ends in a padding cell that must
    // not reach the output.
    level.layer_stride = 4;
    level.layer0 = {1, 2, 0x0304};
    level.layer1 = {5, 6, 7};
    const std::string in = folder.write("LEVEL01.GW2", enc::write_level_file(level));
    const ToolRun run = keld_tool({"level", in, folder.file("level.bin")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "3 1 3 4\n");
    // Header words are little-endian: 3, 1 and 3 come first, and word 7 is the layer size in
    // bytes, 4 cells * 2 = 8.
    Bytes expected = {3, 0, 1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0};
    expected.resize(32, 0);
    // Three cells of each kept layer follow the 32 header bytes, without padding or the third
    // layer. 0x0304 comes out as 4, 3.
    expected.insert(expected.end(), {1, 0, 2, 0, 4, 3, 5, 0, 6, 0, 7, 0});
    EXPECT_EQ(read_whole_file(folder.file("level.bin")), expected);
}

TEST(DecoderCommands, PictureAsIndicesOrPng) {
    test::TempFolder folder;
    Picture picture{8, 2, Bytes(16, 0)};
    // Each of the 16 colour indices appears once, so pixel (x, y) has index 8y + x.
    for (std::uint8_t i = 0; i < 16; ++i) picture.pixels[i] = i;
    const std::string in = folder.write("TITLE1.GW2", enc::write_pic_compressed(picture));

    ToolRun run = keld_tool({"picture", in, folder.file("title.raw")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "8 2\n");
    EXPECT_EQ(read_whole_file(folder.file("title.raw")), picture.pixels);

    // Only the output name differs from the run above; its .png ending gives a PNG instead of raw
    // indices.
    run = keld_tool({"picture", in, folder.file("title.png")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "8 2\n");
    int width = 0;
    int height = 0;
    const Bytes rgba = read_png_rgba(read_whole_file(folder.file("title.png")), width, height);
    ASSERT_EQ(width, 8);
    ASSERT_EQ(height, 2);
    EXPECT_EQ(rgba_at(rgba, width, 0, 0), (Bytes{0, 0, 0, 255}));
    // Index 6 is brown in the EGA palette, with green at 85 where the regular pattern would give
    // 170.
    EXPECT_EQ(rgba_at(rgba, width, 6, 0), (Bytes{170, 85, 0, 255}));
    EXPECT_EQ(rgba_at(rgba, width, 1, 1), (Bytes{85, 85, 255, 255}));
    EXPECT_EQ(rgba_at(rgba, width, 7, 1), (Bytes{255, 255, 255, 255}));
}

TEST(DecoderCommands, TilesAsIndicesOrASheetSixteenTilesWide) {
    test::TempFolder folder;
    TileSet tiles{17, Bytes(17 * 256, 0)};
    std::fill_n(tiles.pixels.begin() + 16 * 256, 256, 12); // tile 16 starts the second row
    const std::string in = folder.write("EGATILES.GW2", enc::write_tiles(tiles));

    ToolRun run = keld_tool({"tiles", in, folder.file("tiles.raw")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "17\n");
    EXPECT_EQ(read_whole_file(folder.file("tiles.raw")), tiles.pixels);

    run = keld_tool({"tiles", in, folder.file("tiles.png")});
    EXPECT_EQ(run.status, 0) << run.err;
    int width = 0;
    int height = 0;
    const Bytes rgba = read_png_rgba(read_whole_file(folder.file("tiles.png")), width, height);
    // Sixteen tiles of 16 pixels make 256 across, and 17 tiles need two rows, so 32 down.
    ASSERT_EQ(width, 256);
    ASSERT_EQ(height, 32);
    // The last pixel of tile 15: index 0 is opaque black, unlike the transparent slots after the
    // last tile.
    EXPECT_EQ(rgba_at(rgba, width, 255, 15), (Bytes{0, 0, 0, 255}));
    EXPECT_EQ(rgba_at(rgba, width, 15, 31), (Bytes{255, 85, 85, 255}));
    EXPECT_EQ(rgba_at(rgba, width, 16, 16)[3], 0) << "no tile there";
}

TEST(DecoderCommands, FailuresPrintTheMessageAndLeaveNoOutput) {
    test::TempFolder folder;
    // These 129 zero bytes fail in four ways: they carry neither signature, their level length
    // reads as 0, and 129 is one more than a tile's 128.
    const std::string bad = folder.write("bad.GW2", Bytes(129, 0));
    // A width of 0 decodes without error, so this case gets as far as the PNG writer before it
    // fails.
    const std::string empty_picture = folder.write("empty.GW2", enc::write_pic(Picture{0, 4, {}}));
    struct Case {
        std::vector<std::string> argv;
        std::string err;
    };
    const Case cases[] = {
        {{"huff", bad, folder.file("out")}, "not a HUFF file\n"},
        {{"level", bad, folder.file("out")}, "bad level length\n"},
        {{"picture", bad, folder.file("out.png")}, "not a PIC image: " + bad + "\n"},
        {{"tiles", bad, folder.file("out")}, "EGATILES size is not a multiple of 128\n"},
        {{"tiles", folder.file("none"), folder.file("out")}, "cannot open " + folder.file("none").string() + "\n"},
        {{"picture", empty_picture, folder.file("out.png")}, "an empty image cannot be written as PNG\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = keld_tool(c.argv);
        EXPECT_EQ(run.status, 1) << c.argv[0];
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        // Element 2 is the output path in every case, so a new case has to keep that order.
        EXPECT_FALSE(std::filesystem::exists(c.argv[2])) << c.argv[0];
    }
    // A missing output argument gives status 2, apart from the 1 of a command that ran and failed.
    EXPECT_EQ(keld_tool({"picture", empty_picture}).status, 2);
}

} // namespace
} // namespace gw2
