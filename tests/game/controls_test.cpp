// The random seed, the control-panel file and the reading of keys and gamepad.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "machine/scan_codes.h"
#include "tests/game/game_rig.h"
#include "tests/support/test_folders.h"

namespace {

using game_test::sample_data;
using game_test::seeded_options;
using keld::ControlPanel;
using keld::Game;
using keld::GameOptions;
using keld::Machine;

using namespace keld::xt;

// The seeded options with a control-panel file added. The file need not exist, since a Game then
// starts with the default panel.
GameOptions with_panel(const std::filesystem::path& path) {
    GameOptions options = seeded_options();
    options.control_panel_path = path;
    return options;
}

TEST(GameSeed, TakesTheLowEightBitsOrTheClocksHundredths) {
    Machine machine(sample_data());
    // Only the low byte of the seed counts: 300 - 256 = 44, and 256 gives 0.
    for (const auto& [seed, index] : std::vector<std::pair<int, int>>{{300, 44}, {0, 0}, {255, 255}, {256, 0}}) {
        GameOptions options;
        options.random_seed = seed;
        const Game game(machine, sample_data(), options);
        EXPECT_EQ(game.world.random_index, index) << "seed " << seed;
        EXPECT_FALSE(game.world.reset_random_per_level);
    }
    // Options without a seed take the index from the clock, so only its range can be tested:
    // hundredths of a second run from 0 to 99.
    const Game from_clock(machine, sample_data(), GameOptions{});
    EXPECT_GE(from_clock.world.random_index, 0);
    EXPECT_LE(from_clock.world.random_index, 99);
}

TEST(ControlPanelFile, ReadsTheFirstFourteenBytesOrKeepsTheDefaults) {
    const gw2::test::TempFolder folder;
    // Ten scan codes and a 32-bit high score, low byte first: 0x70, 0x11, 0x01, 0x00 is
    // 0x00011170, or 70000. The first eight codes are the direction keys, clockwise from up; the
    // last two are jump and fire.
    const gw2::Bytes fourteen = {0xC8, 0x49, 0x4D, 0x51, 0x50, 0x4F, 0x4B, 0x47, 0x39, 0x2D, 0x70, 0x11, 0x01, 0x00};
    // Starts from the defaults, so only what the file changes is set below. Codes 1 to 7 in the
    // file equal the defaults.
    ControlPanel read;
    read.scan_codes[0] = 0x48; // bit 7 cleared
    read.scan_codes[8] = 0x39;
    read.scan_codes[9] = 0x2D;
    read.high_score = 70000;

    gw2::Bytes twenty = fourteen;
    // The six extra 0xFF bytes would show up in the score or the codes if they were read.
    twenty.resize(20, 0xFF);
    // The byte dropped is a zero of the high score, so nothing but the length differs. One byte
    // short means the whole default panel, not the part that could be read.
    const gw2::Bytes thirteen(fourteen.begin(), fourteen.end() - 1);
    struct Case {
        const char* name;
        const gw2::Bytes* bytes; // null: no file
        ControlPanel expected;
    };
    for (const Case& c : {Case{"missing", nullptr, ControlPanel{}}, Case{"13 bytes", &thirteen, ControlPanel{}},
                          Case{"14 bytes", &fourteen, read}, Case{"20 bytes", &twenty, read}}) {
        const auto path = folder.path() / c.name;
        // The missing case writes nothing, so its path names no file.
        if (c.bytes != nullptr) gw2::test::write_bytes(path, *c.bytes);
        Machine machine(sample_data());
        // The constructor reads the panel, so the file has to be in place before this line.
        const Game game(machine, sample_data(), with_panel(path));
        EXPECT_EQ(game.control_panel, c.expected) << c.name;
    }
}

TEST(ControlPanelFile, SavesFourteenBytesWithTheHighScoreLittleEndian) {
    const gw2::test::TempFolder folder;
    const std::filesystem::path path = folder.file("CTLPANEL.GW2");
    Machine machine(sample_data());
    Game game(machine, sample_data(), with_panel(path));
    game.control_panel.scan_codes[8] = kSpace;
    game.control_panel.high_score = 70000;
    ASSERT_TRUE(game.save_control_panel());

    // Byte 8 is the new jump key, 0x39 for Space. The other codes are the defaults, and 70000 ends
    // the file as 0x70, 0x11, 0x01, 0x00.
    const gw2::Bytes expected = {0x48, 0x49, 0x4D, 0x51, 0x50, 0x4F, 0x4B, 0x47, 0x39, 0x38, 0x70, 0x11, 0x01, 0x00};
    EXPECT_EQ(gw2::read_whole_file(path), expected);
    // Counts the entries of the folder: the target must be the only one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no temporary file left";
    // A second Game reads the saved file, so writing and reading are tested against each other.
    const Game again(machine, sample_data(), with_panel(path));
    EXPECT_EQ(again.control_panel, game.control_panel);
}

TEST(ControlPanelFile, WithoutAPathNothingIsReadOrWritten) {
    Machine machine(sample_data());
    Game game(machine, sample_data(), seeded_options());
    EXPECT_EQ(game.control_panel, ControlPanel{});
    game.control_panel.high_score = 5;
    // With no path there is no target, and the save reports false instead of choosing a place
    // itself.
    EXPECT_FALSE(game.save_control_panel());
}

TEST(ControlPanelFile, AFailedSaveKeepsTheOldFileWhole) {
    const gw2::test::TempFolder folder;
    // The last four bytes are 0x2710, a high score of 10000.
    const gw2::Bytes old_file = {0x48, 0x49, 0x4D, 0x51, 0x50, 0x4F, 0x4B, 0x47, 0x1D, 0x38, 0x10, 0x27, 0x00, 0x00};
    const std::filesystem::path path = folder.file("CTLPANEL.GW2");
    gw2::test::write_bytes(path, old_file);
    Machine machine(sample_data());
    Game game(machine, sample_data(), with_panel(path));
    // Shows that the old file was really loaded; otherwise its survival below would prove little.
    ASSERT_EQ(game.control_panel.high_score, 10000u);
    // Changed in memory only, so the file differs from the panel until a save succeeds.
    game.control_panel.high_score = 99999;

    // The new file cannot be written: the name it is written under first is taken.
    std::filesystem::create_directories(gw2::temporary_path_for(path) / "taken");
    EXPECT_FALSE(game.save_control_panel());
    // The target is not opened until the new contents are complete, so a save that fails this
    // early leaves every old byte.
    EXPECT_EQ(gw2::read_whole_file(path), old_file);

    // The new file is written but cannot take the target's place: it is removed again.
    std::filesystem::remove_all(gw2::temporary_path_for(path));
    const std::filesystem::path blocked = folder.file("blocked");
    // A file cannot be renamed over a folder that has something in it, so the save fails in its
    // last step, after the temporary is written.
    std::filesystem::create_directories(folder.path() / "blocked" / "inside");
    // The path is taken from the options at each save, so it can be changed on a running Game.
    game.options.control_panel_path = blocked;
    EXPECT_FALSE(game.save_control_panel());
    EXPECT_FALSE(std::filesystem::exists(gw2::temporary_path_for(blocked)));
    // The failed save must not clear the folder out of its way either.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "blocked" / "inside"));

#ifndef _WIN32
    // A name that is not UTF-8 is as good as any other.
    game.options.control_panel_path = folder.file("\xc4rger.GW2");
    EXPECT_TRUE(game.save_control_panel());
    EXPECT_TRUE(game.load_control_panel());
    EXPECT_EQ(game.control_panel.high_score, 99999u);
#endif
}

// One row of the controls table: the keys held down together and the input they must give.
// Directions run clockwise from 0 for up to 7 for up-left, and 8 means none.
struct Held {
    std::vector<std::uint8_t> keys;
    int direction;
    bool jump;
    bool fire;
};

TEST(ReadControls, DirectionTableWithDiagonalsAndOppositeKeys) {
    Machine machine(sample_data());
    const Game game(machine, sample_data(), seeded_options());
    // Single keys come first, then conflicts. Up and Right together make 1, the same as PgUp
    // alone. Left beats Right, Down beats Up, and a diagonal key beats the straight ones. The last
    // rows test the assigned jump and fire keys and the alternates Space, Z and X.
    const std::vector<Held> cases = {
        {{}, 8, false, false},
        {{kUp}, 0, false, false},
        {{kPgUp}, 1, false, false},
        {{kRight}, 2, false, false},
        {{kPgDn}, 3, false, false},
        {{kDown}, 4, false, false},
        {{kEnd}, 5, false, false},
        {{kLeft}, 6, false, false},
        {{kHome}, 7, false, false},
        {{kUp, kRight}, 1, false, false},
        {{kLeft, kRight}, 6, false, false}, // left wins
        {{kDown, kUp}, 4, false, false},    // down wins
        {{kEnd, kRight}, 5, false, false},  // a diagonal overrides both axes
        {{kPgUp, kDown}, 1, false, false},
        {{kHome, kPgDn}, 3, false, false},
        {{kCtrl}, 8, true, false},
        {{kAlt, kLeft}, 6, false, true},
        {{kSpace}, 8, true, false},
        {{kZ}, 8, true, false},
        {{kX}, 8, false, true},
    };
    for (const Held& c : cases) {
        // All rows share one machine, so keys left from the row before would add to this one.
        machine.keys.fill(0);
        for (const std::uint8_t key : c.keys) machine.keys[key] = 1;
        // The state is read from the machine at the time of the call, so no game step is needed
        // between setting the keys and asking.
        const keld::PlayerInput input = game.read_controls();
        EXPECT_EQ(input.direction, c.direction) << "keys " << ::testing::PrintToString(c.keys);
        EXPECT_EQ(input.jump, c.jump) << "keys " << ::testing::PrintToString(c.keys);
        EXPECT_EQ(input.fire, c.fire) << "keys " << ::testing::PrintToString(c.keys);
    }
}

TEST(ReadControls, AlternateKeysGiveWayToAssignedOnesAndCanBeOff) {
    Machine machine(sample_data());
    Game game(machine, sample_data(), seeded_options());
    // Entry 0 is the up key. Assigning Space to it takes away its second role as a jump key.
    game.control_panel.scan_codes[0] = kSpace;
    machine.keys[kSpace] = 1;
    EXPECT_EQ(game.read_controls().direction, 0);
    EXPECT_FALSE(game.read_controls().jump) << "Space is the up key now";
    // Z is assigned to nothing, so it still jumps while Space is held as up.
    machine.keys[kZ] = 1;
    EXPECT_TRUE(game.read_controls().jump);

    // With the default panel back, Space is free again. It and Z are still held from above and X
    // joins them, so both buttons would be down if the alternates were on.
    game.control_panel = ControlPanel{};
    game.options.alternate_keys = false;
    machine.keys[kX] = 1;
    const keld::PlayerInput input = game.read_controls();
    EXPECT_FALSE(input.jump);
    EXPECT_FALSE(input.fire);

    // Every lookup keeps to the 128-key table, whatever the stored code.
    game.control_panel.scan_codes[2] = 0x80 | kRight;
    // Empties the table so that only Right is held. The stored code has bit 7 set, and masking it
    // gives kRight again, hence direction 2.
    machine.keys.fill(0);
    machine.keys[kRight] = 1;
    EXPECT_EQ(game.read_controls().direction, 2);
}

TEST(ReadControls, GamepadDirectionOnlyWithoutADirectionKeyAndItsButtonsSwap) {
    Machine machine(sample_data());
    Game game(machine, sample_data(), seeded_options());
    // The direction and button are set before the gamepad counts as present, so the first checks
    // show that leftover values are ignored.
    machine.pad_direction = 3;
    machine.pad_button1 = true;
    EXPECT_EQ(game.read_controls().direction, 8) << "no gamepad present";
    EXPECT_FALSE(game.read_controls().jump);

    machine.pad_present = true;
    EXPECT_EQ(game.read_controls().direction, 3);
    EXPECT_TRUE(game.read_controls().jump);
    EXPECT_FALSE(game.read_controls().fire);
    // The keyboard replaces the gamepad's direction and is not combined with it: Left alone gives
    // 6, whatever the pad says.
    machine.keys[kLeft] = 1;
    EXPECT_EQ(game.read_controls().direction, 6) << "a held direction key wins";

    // Swaps the two buttons, so button 1, still pressed, now fires instead of jumping.
    game.pad_buttons_normal = false;
    EXPECT_FALSE(game.read_controls().jump);
    EXPECT_TRUE(game.read_controls().fire);
    // The other half of the swap: button 2 alone must jump and not fire.
    machine.pad_button1 = false;
    machine.pad_button2 = true;
    EXPECT_TRUE(game.read_controls().jump);
    EXPECT_FALSE(game.read_controls().fire);
}

} // namespace
