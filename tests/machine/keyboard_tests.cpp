#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "formats/game_data.h"
#include "formats/load_image_layout.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/scan_codes.h"

namespace keld {
namespace {

// Every key the game can see, host scancode to XT code, row by row of the PC keyboard.
const std::map<int, int> kMapped = {
    {41, 1},   {30, 2},  {31, 3},   {32, 4},   {33, 5},  {34, 6},  {35, 7},  {36, 8},   {37, 9},   {38, 10}, {39, 11},
    {45, 12},  {46, 13}, {42, 14},  {43, 15},  {20, 16}, {26, 17}, {8, 18},  {21, 19},  {23, 20},  {28, 21}, {24, 22},
    {12, 23},  {18, 24}, {19, 25},  {47, 26},  {48, 27}, {40, 28}, {88, 28}, {224, 29}, {228, 29}, {4, 30},  {22, 31},
    {7, 32},   {9, 33},  {10, 34},  {11, 35},  {13, 36}, {14, 37}, {15, 38}, {51, 39},  {52, 40},  {53, 41}, {225, 42},
    {49, 43},  {29, 44}, {27, 45},  {6, 46},   {25, 47}, {5, 48},  {17, 49}, {16, 50},  {54, 51},  {55, 52}, {56, 53},
    {229, 54}, {85, 55}, {226, 56}, {230, 56}, {44, 57}, {57, 58}, {58, 59}, {59, 60},  {60, 61},  {61, 62}, {62, 63},
    {63, 64},  {64, 65}, {65, 66},  {66, 67},  {67, 68}, {83, 69}, {71, 70}, {74, 71},  {95, 71},  {82, 72}, {96, 72},
    {75, 73},  {97, 73}, {86, 74},  {80, 75},  {92, 75}, {93, 76}, {79, 77}, {94, 77},  {87, 78},  {77, 79}, {89, 79},
    {81, 80},  {90, 80}, {78, 81},  {91, 81},  {73, 82}, {98, 82}, {76, 83}, {99, 83},  {68, 87},  {69, 88},
};

TEST(Keyboard, ScanCodeTableCoversThePcKeysAndIgnoresTheRest) {
    for (int scancode = -1; scancode < 600; ++scancode) {
        const auto found = kMapped.find(scancode);
        EXPECT_EQ(xt_scan_code(scancode), found == kMapped.end() ? 0 : found->second) << "scancode " << scancode;
    }
    // Among the ignored: Non-US #, Print Screen, Pause, keypad /, Non-US \, the GUI keys.
    for (const int ignored : {50, 70, 72, 84, 100, 227, 231}) EXPECT_EQ(xt_scan_code(ignored), 0);
}

gw2::GameData data_with_key_chars() {
    gw2::GameData data;
    data.image.assign(gw2::kDataSegmentOffset + gw2::kKeyCharacters + 128, 0);
    data.image[gw2::kDataSegmentOffset + gw2::kKeyCharacters + xt::kA] = 'a';
    data.image[gw2::kDataSegmentOffset + gw2::kKeyCharacters + xt::kEnter] = 13;
    return data;
}

TEST(Keyboard, KeyEventsKeepTheTableAndTheLastPress) {
    gw2::GameData data = data_with_key_chars();
    Machine machine(data);

    machine.key_event(xt::kA, true);
    EXPECT_EQ(machine.keys[xt::kA], 1);
    EXPECT_EQ(machine.last_scan, xt::kA | 128);
    EXPECT_EQ(machine.last_char(), 'a');

    machine.last_scan &= 127;               // the game takes the press
    machine.key_event(xt::kA | 128, false); // bit 7 of the code is not part of the key
    EXPECT_EQ(machine.keys[xt::kA], 0);
    EXPECT_EQ(machine.last_scan, xt::kA); // a release is no press
    EXPECT_EQ(machine.last_char(), 'a');
    EXPECT_EQ(machine.last_char(), 'a'); // reading does not clear it

    machine.key_event(xt::kEnter, true);
    machine.key_event(xt::kCtrl, true);
    EXPECT_EQ(machine.last_scan, xt::kCtrl | 128);
    EXPECT_EQ(machine.last_char(), 0); // Ctrl types nothing

    machine.key_event(xt::kEnter, true);
    machine.clear_keyboard();
    EXPECT_EQ(machine.keys, (std::array<std::uint8_t, 128>{}));
    EXPECT_EQ(machine.last_scan, 0);
    EXPECT_EQ(machine.last_char(), 0);
}

TEST(Keyboard, AnImageWithoutTheKeyTableTypesNothingButStillCountsThePress) {
    gw2::GameData data; // no load image at all
    Machine machine(data);
    machine.key_event(xt::kA, true);
    EXPECT_EQ(machine.keys[xt::kA], 1);
    EXPECT_EQ(machine.last_scan, xt::kA | 128);
    EXPECT_EQ(machine.last_char(), 0);
}

} // namespace
} // namespace keld
