/*
 * Runs load_exe on files in a temporary folder that hold a release image, either plain as
 * VELTDATA.BIN or packed as VELT.EXE. Both forms must give equal ExeData, and a successful load
 * installs process-wide game tables, which the generation counter makes visible. An image that
 * differs from the release must be refused with one fixed message and leave the earlier tables in
 * force.
 */
#include <gtest/gtest.h>

#include "assets/data_set.h"
#include "formats/crc32.h"
#include "tests/dosexe/test_image.h"
#include "tests/support/message_of.h"
#include "tests/support/temp_folder.h"
#include "tools/encoders/lzexe_packer.h"
#include "world/tables/game_tables.h"

namespace {

using gw2::Bytes;
using gw2::test::message_of;
using gw2::test::TempFolder;

const char* const kUnsupported = "unsupported VELT.EXE (expected the Vantorel release, version 1.12)";

TEST(LoadExe, PackedAndUnpackedReleaseGiveTheSameDataAndInstallTheTables) {
    const Bytes image = test_image::make_release_image();
    ASSERT_EQ(gw2::crc32(image), gw2::kSupportedImageCrc);
    TempFolder folder;
    const gw2::ExeData unpacked = gw2::load_exe(folder.write("VELTDATA.BIN", image));
    // Read after the first load, so the + 1 below counts the packed load alone.
    const int generation = gw2::tables_generation();
    const gw2::ExeData packed = gw2::load_exe(folder.write("VELT.EXE", gw2::enc::lzexe_pack(image)));
    EXPECT_EQ(gw2::tables_generation(), generation + 1);
    EXPECT_TRUE(unpacked == packed);
    EXPECT_EQ(packed.image, image);
    EXPECT_EQ(*gw2::sprite_info(198).name, "S198");
}

TEST(LoadExe, UnsupportedImagesLeaveTheTablesInForce) {
    Bytes marked = test_image::make_image();
    // Byte 2 of the 128-byte record 3, read back at the end as the height of sprite 3.
    marked[test_image::kSpriteTableOffset + 128 * 3 + 2] = 99;
    gw2::install_game_tables(marked);
    const int generation = gw2::tables_generation();

    const Bytes image = test_image::make_release_image();
    Bytes changed = image;
    changed[12345] ^= 1;
    Bytes longer = image;
    longer.push_back(0);
    TempFolder folder;
    // One byte short, one byte long, and the right length with a single bit flipped, which a
    // length check would let through.
    const Bytes candidates[] = {Bytes(image.begin(), image.end() - 1), longer, changed};
    for (const Bytes& candidate : candidates) {
        EXPECT_EQ(message_of([&] { gw2::load_exe(folder.write("VELTDATA.BIN", candidate)); }), kUnsupported);
        EXPECT_EQ(message_of([&] { gw2::load_exe(folder.write("VELT.EXE", gw2::enc::lzexe_pack(candidate))); }),
                  kUnsupported);
    }
    EXPECT_EQ(gw2::tables_generation(), generation);
    EXPECT_EQ(gw2::sprite_info(3).height, 99);
}

} // namespace
