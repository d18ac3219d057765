/*
 * Builds the sample load image once and reads it back at the offsets the game uses, covering
 * texts, tables, tile properties and actor states. The first tests compare the catalogue's named
 * offsets with the stored bytes, using one sorted list of texts and tables to find where each
 * entry has to end. ds_byte, ds_word and ds_string are handed the image directly. The table, tile
 * and state lookups take no image, so tests that use them call install_game_tables first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "dosexe/analysis.h"
#include "formats/load_image_layout.h"
#include "tools/sample_data/catalogue.h"
#include "tools/sample_data/data_segment.h"
#include "tools/sample_data/load_image.h"
#include "tools/sample_data/states.h"
#include "world/tables/game_tables.h"

namespace keld::sample {
namespace {

// Built on the first call and kept until the program ends, so the tests share one image and
// references to it stay valid between them.
const gw2::Bytes& image() {
    static const gw2::Bytes built = build_load_image();
    return built;
}

struct Named {
    std::uint16_t offset;
    std::string what;
};

// Texts and tables go into one list because either kind can follow the other in the segment.
// Sorting also brings equal offsets side by side, which the distinctness test relies on.
std::vector<Named> every_named_offset() {
    std::vector<Named> all;
    for (const NamedText& text : named_texts()) all.push_back({text.offset, "text " + std::to_string(text.offset)});
    for (const NamedTable& table : named_tables()) all.push_back({table.offset, std::string(table.what)});
    std::sort(all.begin(), all.end(), [](const Named& a, const Named& b) { return a.offset < b.offset; });
    return all;
}

// Strictly greater, so an entry never finds itself. With entries at 100 and 120, the answer for
// 100 is 120, and for 120 it is 0xFFFF, the limit when nothing follows.
std::uint16_t next_named_after(std::uint16_t offset) {
    for (const Named& named : every_named_offset()) {
        if (named.offset > offset) return named.offset;
    }
    return 0xFFFF;
}

TEST(SampleDataSegment, EveryTextIsStoredWhereTheProgramReadsItAndEndsBeforeTheNextNamedOffset) {
    for (const NamedText& text : named_texts()) {
        SCOPED_TRACE("text at " + std::to_string(text.offset));
        const std::string stored = gw2::ds_string(image(), text.offset);
        EXPECT_EQ(stored, stored_text(text.text));
        const std::uint16_t next = next_named_after(text.offset);
        // Offset plus length is the place of the zero byte: five characters at 100 end with a zero
        // at 105, so the next entry may start at 106 but not at 105.
        EXPECT_LT(text.offset + stored.size(), next) << "its zero byte must lie before " << next;
        // Only a slot of a single byte can hold nothing but the zero.
        if (next - text.offset > 1) {
            EXPECT_FALSE(stored.empty());
        }
    }
}

TEST(SampleDataSegment, NamedOffsetsAreDistinctAndTablesDoNotOverlapWhatFollows) {
    const auto all = every_named_offset();
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_NE(all[i - 1].offset, all[i].offset) << all[i].what;
    for (const NamedTable& table : named_tables()) {
        // Equality is allowed here, unlike for texts, as a table's size already counts its last
        // byte: 20 bytes at 100 may be followed directly by an entry at 120.
        EXPECT_LE(table.offset + table.size, next_named_after(table.offset)) << table.what;
    }
}

TEST(SampleDataSegment, ColourEscapesLeaveTheInkBlackAgain) {
    for (const NamedText& text : named_texts()) {
        // Only the last escape matters, since it decides the colour in force when the text ends.
        const auto escape = text.text.rfind('~');
        if (escape == std::string_view::npos) continue;
        // A '~' at the very end would make the index below run past the text, so this has to stop
        // the test.
        ASSERT_LT(escape + 1, text.text.size()) << text.offset;
        EXPECT_EQ(text.text[escape + 1], 'P') << "text " << text.offset << " leaves another colour behind";
    }
}

TEST(SampleDataSegment, TablesHoldWhatTheGameReads) {
    gw2::install_game_tables(image());
    // The fade runs from black to the normal palette.
    for (int colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(gw2::ds_byte(image(), static_cast<std::uint16_t>(gw2::kFadeTable + colour)), 0);
        // Row 3 of the fade is the full palette: colour 7 maps to 7, colour 8 to 24 and colour 15
        // to 31.
        EXPECT_EQ(gw2::ds_byte(image(), static_cast<std::uint16_t>(gw2::kFadeTable + 3 * gw2::kFadeStepBytes + colour)),
                  colour < 8 ? colour : colour + 16);
    }
    // Keys that answer prompts: letters, digits, Space, Enter, and Esc for the single-tick mode.
    EXPECT_EQ(gw2::ds_byte(image(), gw2::kKeyCharacters + 21), 'y');
    EXPECT_EQ(gw2::ds_byte(image(), gw2::kKeyCharacters + 49), 'n');
    EXPECT_EQ(gw2::ds_byte(image(), gw2::kKeyCharacters + 2), '1');
    EXPECT_EQ(gw2::ds_byte(image(), gw2::kKeyCharacters + 57), ' ');
    EXPECT_EQ(gw2::ds_byte(image(), gw2::kKeyCharacters + 28), 13);
    EXPECT_NE(gw2::ds_byte(image(), gw2::kKeyCharacters + 1), 0);
    EXPECT_EQ(gw2::ds_byte(image(), gw2::kKeyCharacters + 42), 0); // Shift types nothing
    // Markers lie on the picture.
    for (std::uint16_t level = 1; level <= 8; ++level) {
        // Entries are two-byte words indexed by level number, so level 1 is read at byte 2 and
        // level 8 at byte 16.
        EXPECT_LT(gw2::ds_word(image(), static_cast<std::uint16_t>(gw2::kLevelMarkerX + 2 * level)), 320 - 16);
        EXPECT_LT(gw2::ds_word(image(), static_cast<std::uint16_t>(gw2::kLevelMarkerY + 2 * level)), 200 - 16);
    }
    // The random table is a shuffle: every byte value once.
    std::set<int> values;
    for (std::uint16_t i = 0; i < 256; ++i)
        values.insert(gw2::table_byte(static_cast<std::uint16_t>(gw2::kRandomTable + i)));
    // 256 reads can give 256 different byte values only if none repeats; a single duplicate would
    // leave 255.
    EXPECT_EQ(values.size(), 256u);
}

TEST(SampleDataSegment, TilePropertiesMatchTheTileKinds) {
    gw2::install_game_tables(image());
    using gw2::TileSide;
    struct Case {
        int tile;
        bool top, bottom, side;
        int special;
    };
    // In a block two cells wide, + 3 is the right cell of the middle row. That cell carries the
    // special value, while the open door's first cell has none.
    const Case cases[] = {
        {tile::kBackdrop, false, false, false, 0},
        {tile::kStone, true, true, true, 0},
        {tile::kPlank, true, false, false, 0},
        {tile::kSpikes, false, false, false, 13},
        {tile::kLava, false, false, false, 13},
        {tile::kExitTopLeft, false, false, false, 99},
        {tile::kShrine + 3, false, false, false, 1},
        {tile::kSealedDoor + 3, false, false, false, 1},
        {tile::kOpenDoor + 3, false, false, false, 2},
        {tile::kOpenDoor, false, false, false, 0},
        {857, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tile " + std::to_string(c.tile));
        EXPECT_EQ(gw2::tile_solid(c.tile, TileSide::top), c.top);
        EXPECT_EQ(gw2::tile_solid(c.tile, TileSide::bottom), c.bottom);
        EXPECT_EQ(gw2::tile_solid(c.tile, TileSide::left), c.side);
        EXPECT_EQ(gw2::tile_solid(c.tile, TileSide::right), c.side);
        EXPECT_EQ(gw2::tile_special(c.tile), c.special);
    }
    // The door and block variants put an open door (special 2) or an opened shrine
    // (nothing special) in place of the block.
    for (std::uint16_t variant = 0; variant < 5; ++variant) {
        // A variant takes three rows of two words, four bytes a row. Variant 2 has its middle row
        // at (2 * 3 + 1) * 4 = 28, and its right word at 30.
        const auto middle_right =
            gw2::table_word(static_cast<std::uint16_t>(gw2::kDoorTiles + (variant * 3 + 1) * 4 + 2));
        EXPECT_EQ(gw2::tile_special(middle_right), variant < 2 ? 0 : 2) << variant;
    }
}

TEST(SampleDataSegment, EveryStateIsValidAndLinked) {
    gw2::install_game_tables(image());
    const auto states = make_states();
    ASSERT_EQ(states.size(), static_cast<std::size_t>(gw2::kStateCount));
    for (const gw2::ActorState& row : states) {
        SCOPED_TRACE("state " + std::to_string(row.id));
        const auto read = gw2::find_state(row.id);
        // Must stop the test on a missing state, because the next lines dereference the result.
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->next, row.next);
        EXPECT_EQ(read->think, row.think);
        // A next of 0 needs no row; any other value has to name a state that can be found, or
        // following the link would lead nowhere.
        EXPECT_TRUE(row.next == 0 || gw2::find_state(row.next).has_value());
        for (const int sprite : {row.sprite_left, row.sprite_right}) {
            EXPECT_GE(sprite, 0);
            EXPECT_LT(sprite, kSpriteCount);
        }
        EXPECT_GE(row.duration, 0);
    }
}

} // namespace
} // namespace keld::sample
