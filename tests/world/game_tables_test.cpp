/*
 * Checks the process-wide game tables: an image is installed, then sprites, states, tile
 * properties and raw words are read back out of it. The tables outlive a test, so each test first
 * puts them in a known state, by uninstalling or by installing an image it builds, and then
 * compares exact values or exception messages. Some tests overwrite bytes of that image, at
 * offsets from its sprite table or data segment, to reach the edges.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/error.h"
#include "tests/dosexe/test_image.h"
#include "tests/support/message_of.h"
#include "tests/support/temp_folder.h"
#include "world/tables/game_tables.h"

namespace {

using gw2::Bytes;
using gw2::TileSide;

using gw2::test::message_of;

const char* const kNotLoaded = "game tables not loaded (VELT.EXE)";
const char* const kPastEnd = "table read past the end of VELT.EXE";

TEST(GameTables, NothingBeforeTheFirstInstall) {
    gw2::uninstall_game_tables();
    ASSERT_FALSE(gw2::game_tables_loaded());
    EXPECT_EQ(gw2::tables_generation(), 0);
    EXPECT_EQ(message_of([] { gw2::table_word(0); }), kNotLoaded);
    EXPECT_EQ(message_of([] { gw2::table_byte(0); }), kNotLoaded);
    EXPECT_EQ(message_of([] { gw2::sprite_info(0); }), kNotLoaded);
    EXPECT_EQ(message_of([] { gw2::find_state(2236); }), kNotLoaded);
    // Id 0 is answered without reading the tables, so it gives no state even with none loaded,
    // while 2236 above has to read them and throws.
    EXPECT_FALSE(gw2::find_state(0).has_value());
    EXPECT_EQ(message_of([] { gw2::sprite_sizes(); }), kNotLoaded);
    // 1000 bytes cannot hold the sprite table, and a first install that fails must leave nothing
    // loaded.
    EXPECT_EQ(message_of([] { gw2::install_game_tables(Bytes(1000)); }), kPastEnd);
    EXPECT_FALSE(gw2::game_tables_loaded());
}

TEST(GameTables, SpriteRecords) {
    gw2::install_game_tables(test_image::make_image());
    ASSERT_TRUE(gw2::game_tables_loaded());
    const gw2::SpriteInfo& s7 = gw2::sprite_info(7);
    EXPECT_EQ(*s7.name, "S7");
    EXPECT_EQ(s7.width_bytes, 3);
    EXPECT_EQ(s7.height, 23);
    EXPECT_EQ(s7.unread_word_at_4, 7);
    EXPECT_EQ(s7.unread_word_at_6, 14);
    EXPECT_EQ(s7.box_left, 7);
    // The negative values show that these words are read as signed: a 16-bit -7 read as unsigned
    // would be 65529.
    EXPECT_EQ(s7.box_top, -7);
    EXPECT_EQ(s7.box_right, 107);
    EXPECT_EQ(s7.box_bottom, -107);
    EXPECT_EQ(s7.offset_x, -21);
    EXPECT_EQ(s7.offset_y, 49);
    EXPECT_EQ(*gw2::sprite_info(0).name, "");
    // Twelve characters fill the field: no terminating zero, and the offset bytes after it are not part of it.
    EXPECT_EQ(*gw2::sprite_info(1).name, "ABCDEFGHIJKL");
    EXPECT_EQ(*gw2::sprite_info(198).name, "S198");

    const std::vector<gw2::SpriteSize> sizes = gw2::sprite_sizes();
    ASSERT_EQ(sizes.size(), 199u);
    EXPECT_EQ(sizes[7].width_bytes, 3);
    EXPECT_EQ(sizes[7].height, 23);
    EXPECT_THROW(gw2::sprite_info(199), std::out_of_range);
    EXPECT_THROW(gw2::sprite_info(-1), std::out_of_range);
}

TEST(GameTables, InstallNeedsTheWholeSpriteTableAndKeepsTheOldTablesOnFailure) {
    Bytes image = test_image::make_image();
    gw2::install_game_tables(image);
    // Later checks count from here, because the number itself depends on the installs made before
    // this test.
    const int generation = gw2::tables_generation();

    // The last record's offset y ends at byte 31 of record 198.
    const std::size_t needed = test_image::kSpriteTableOffset + 128 * 198 + 32;
    // One byte less than needed: the low byte of the last record's offset y is there, its high
    // byte is not.
    Bytes short_image(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(needed) - 1);
    // Byte 2 of record 7 is the low byte of its height. 99 in place of 23 tells which image the
    // tables come from afterwards.
    short_image[test_image::kSpriteTableOffset + 128 * 7 + 2] = 99;
    EXPECT_EQ(message_of([&] { gw2::install_game_tables(short_image); }), kPastEnd);
    EXPECT_EQ(gw2::tables_generation(), generation);
    EXPECT_EQ(gw2::sprite_info(7).height, 23);
    // Row 3 of the state table starts at 2236 + 60 = 2296, and its word at 6 is the duration.
    EXPECT_EQ(gw2::table_word(2236 + 20 * 3 + 6), 4);

    short_image.push_back(0);
    gw2::install_game_tables(short_image);
    EXPECT_EQ(gw2::tables_generation(), generation + 1);
    EXPECT_EQ(gw2::sprite_info(7).height, 99);
    // The data segment lies beyond this image: the state table cannot be read, nothing crashes.
    EXPECT_EQ(message_of([] { gw2::find_state(2236); }), kPastEnd);
    // 2246 is not a whole number of 20-byte rows from 2236, so it is turned down before any read
    // and gives no error.
    EXPECT_FALSE(gw2::find_state(2246).has_value());
}

TEST(GameTables, OffsetsWrapButReadsDoNot) {
    Bytes image = test_image::make_image();
    // The words at 5146 and 5136 say where the special and top-solid bytes start, counted from
    // 5132. The sum is taken modulo 65536, as in 70232 - 65536 = 4696.
    test_image::put16(image, test_image::kDataSegmentOffset + 5146, 65000);
    test_image::put16(image, test_image::kDataSegmentOffset + 5136, 61000);
    image[test_image::kDataSegmentOffset + 4696] = 42;
    image[test_image::kDataSegmentOffset + 696] = 1;
    image.back() = 0x77;
    image[image.size() - 2] = 0x66;
    gw2::install_game_tables(image);
    EXPECT_EQ(gw2::tile_special(100), 42);            // 5132 + 65000 + 100 = 70232, offset 4696
    EXPECT_TRUE(gw2::tile_solid(100, TileSide::top)); // 5132 + 61000 + 100 = 66232, offset 696
    EXPECT_FALSE(gw2::tile_solid(101, TileSide::top));

    const std::uint16_t last = static_cast<std::uint16_t>(image.size() - test_image::kDataSegmentOffset - 1);
    EXPECT_EQ(last, 55311);
    EXPECT_EQ(gw2::table_byte(last), 0x77);
    EXPECT_EQ(gw2::table_word(55310), 0x7766);
    EXPECT_EQ(message_of([&] { gw2::table_byte(55312); }), kPastEnd);
    // The word's first byte exists, but its second would be at 55312, one past the end; both must
    // lie inside the image.
    EXPECT_EQ(message_of([&] { gw2::table_word(last); }), kPastEnd);
    EXPECT_EQ(message_of([] { gw2::table_byte(0xFFFF); }), kPastEnd);
    EXPECT_EQ(message_of([] { gw2::table_word(0xFFFF); }), kPastEnd);
}

TEST(GameTables, TileProperties) {
    gw2::install_game_tables(test_image::make_image());
    // The expected values follow a pattern: top for tiles other than 0, bottom for multiples of 3,
    // right for 5, left for 7, special the tile modulo 100. 858 is a multiple of 3 yet has no
    // solid side, as 857 is the last tile.
    const struct {
        int tile;
        bool top, bottom, right, left;
        int special;
    } cases[] = {
        {0, false, true, true, true, 0},      {1, true, false, false, false, 1},
        {15, true, true, true, false, 15},    {35, true, false, true, true, 35},
        {857, true, false, false, false, 57}, {858, false, false, false, false, 0},
        {859, false, false, false, false, 0}, {-1, false, false, false, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gw2::tile_solid(c.tile, TileSide::top), c.top) << c.tile;
        EXPECT_EQ(gw2::tile_solid(c.tile, TileSide::bottom), c.bottom) << c.tile;
        EXPECT_EQ(gw2::tile_solid(c.tile, TileSide::right), c.right) << c.tile;
        EXPECT_EQ(gw2::tile_solid(c.tile, TileSide::left), c.left) << c.tile;
        EXPECT_EQ(gw2::tile_special(c.tile), c.special) << c.tile;
    }
    EXPECT_EQ(gw2::table_byte(test_image::kRandomTable + 3), 252);
}

TEST(GameTables, FindState) {
    gw2::install_game_tables(test_image::make_image());
    const auto first = gw2::find_state(2236);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->id, 2236);
    EXPECT_EQ(first->duration, 1);
    EXPECT_EQ(first->next, 2256);

    // Row 5 has id 2336. Its values differ from field to field for the most part, so a word taken
    // from the wrong place shows.
    const auto state = gw2::find_state(2236 + 20 * 5);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->sprite_left, 5);
    EXPECT_EQ(state->sprite_right, -5);
    EXPECT_EQ(state->every_tick, 1);
    EXPECT_EQ(state->duration, 6);
    EXPECT_EQ(state->step_x, -5);
    EXPECT_EQ(state->step_y, 10);
    EXPECT_EQ(state->think, 5);
    EXPECT_EQ(state->contact, 105);
    EXPECT_EQ(state->react, 205);
    EXPECT_EQ(state->next, 2356);

    // 2236 + 20 * 137, the last of 138 rows.
    const auto last = gw2::find_state(4976);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->id, 4976);
    EXPECT_EQ(last->next, 0);

    // An id that names no state of the table: the object that was to enter it is removed.
    for (int id : {4996, 2246, 2250, 0, 2235, 2216, 60000, 0xFFFF})
        EXPECT_FALSE(gw2::find_state(static_cast<std::uint16_t>(id)).has_value()) << id;
}

TEST(GameTables, EachInstallRebuildsTheStateList) {
    Bytes image = test_image::make_image();
    gw2::install_game_tables(image);
    const int generation = gw2::tables_generation();
    // Looked up before the next install, so that a state list kept from this image would still
    // answer 2 below and fail.
    EXPECT_EQ(gw2::find_state(2256)->duration, 2);

    Bytes changed = image;
    test_image::put16(changed, test_image::kDataSegmentOffset + 2256 + 6, 77);
    gw2::install_game_tables(changed);
    EXPECT_EQ(gw2::find_state(2256)->duration, 77);

    gw2::install_game_tables(image);
    // Installing the same bytes again counts too, which makes three installs since `generation`
    // was read.
    gw2::install_game_tables(image);
    EXPECT_EQ(gw2::tables_generation(), generation + 3);
    EXPECT_EQ(gw2::find_state(2256)->duration, 2);
}

} // namespace
