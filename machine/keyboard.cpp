#include "machine/keyboard.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "machine/machine.h"

namespace keld {
namespace {

// The game's own table of the character each XT scan code types, in its data segment.
constexpr std::uint16_t kKeyCharTable = 11642;

constexpr std::size_t kScancodeCount = 232; // up to the right GUI key

struct Mapping {
    int scancode;
    std::uint8_t xt;
};

// Host scancodes (USB HID usage numbers) of the keys the game can see.
constexpr Mapping kMappings[] = {
    // Letters A … Z, in scancode order.
    {4, 30},
    {5, 48},
    {6, 46},
    {7, 32},
    {8, 18},
    {9, 33},
    {10, 34},
    {11, 35},
    {12, 23},
    {13, 36},
    {14, 37},
    {15, 38},
    {16, 50},
    {17, 49},
    {18, 24},
    {19, 25},
    {20, 16},
    {21, 19},
    {22, 31},
    {23, 20},
    {24, 22},
    {25, 47},
    {26, 17},
    {27, 45},
    {28, 21},
    {29, 44},
    // Digits 1 … 9, 0.
    {30, 2},
    {31, 3},
    {32, 4},
    {33, 5},
    {34, 6},
    {35, 7},
    {36, 8},
    {37, 9},
    {38, 10},
    {39, 11},
    // Return, Escape, Backspace, Tab, Space.
    {40, 28},
    {41, 1},
    {42, 14},
    {43, 15},
    {44, 57},
    // - = [ ] backslash; ; ' ` , . /
    {45, 12},
    {46, 13},
    {47, 26},
    {48, 27},
    {49, 43},
    {51, 39},
    {52, 40},
    {53, 41},
    {54, 51},
    {55, 52},
    {56, 53},
    {57, 58}, // Caps Lock
    // F1 … F10, F11, F12.
    {58, 59},
    {59, 60},
    {60, 61},
    {61, 62},
    {62, 63},
    {63, 64},
    {64, 65},
    {65, 66},
    {66, 67},
    {67, 68},
    {68, 87},
    {69, 88},
    {71, 70}, // Scroll Lock
    // Insert, Home, Page Up, Delete, End, Page Down; the arrows right, left, down, up.
    {73, 82},
    {74, 71},
    {75, 73},
    {76, 83},
    {77, 79},
    {78, 81},
    {79, 77},
    {80, 75},
    {81, 80},
    {82, 72},
    {83, 69}, // Num Lock
    // Keypad * - + Enter, 1 … 9, 0, period.
    {85, 55},
    {86, 74},
    {87, 78},
    {88, 28},
    {89, 79},
    {90, 80},
    {91, 81},
    {92, 75},
    {93, 76},
    {94, 77},
    {95, 71},
    {96, 72},
    {97, 73},
    {98, 82},
    {99, 83},
    // Left and right Ctrl, Shift, Alt: the PC has no right Ctrl or Alt code of its own.
    {224, 29},
    {225, 42},
    {226, 56},
    {228, 29},
    {229, 54},
    {230, 56},
};

constexpr std::array<std::uint8_t, kScancodeCount> make_table() {
    std::array<std::uint8_t, kScancodeCount> table{};
    for (const Mapping& m : kMappings) table[static_cast<std::size_t>(m.scancode)] = m.xt;
    return table;
}

constexpr std::array<std::uint8_t, kScancodeCount> kXtCodes = make_table();

} // namespace

int xt_scan_code(int scancode) {
    if (scancode < 0 || static_cast<std::size_t>(scancode) >= kScancodeCount) return 0;
    return kXtCodes[static_cast<std::size_t>(scancode)];
}

void Machine::key_event(int code, bool down) {
    const int key = code & 127;
    if (input_listener != nullptr) input_listener->key(key, down);
    if (!down) {
        keys[static_cast<std::size_t>(key)] = 0;
        return;
    }
    last_scan = key | 128; // bit 7: not yet taken by the game
    keys[static_cast<std::size_t>(key)] = 1;
    // A load image too short for the key table (never the supported release) types nothing
    // rather than ending the program on a key press.
    try {
        last_char_value = gw2::ds_byte(data.image, static_cast<std::uint16_t>(kKeyCharTable + key));
    } catch (const std::out_of_range&) {
        last_char_value = 0;
    }
}

void Machine::release_all_keys() {
    for (std::size_t key = 0; key < keys.size(); ++key) {
        if (keys[key] != 0) key_event(static_cast<int>(key), false);
    }
}

void Machine::set_pad(bool present, std::int32_t direction, bool button1, bool button2) {
    if (present == pad_present && direction == pad_direction && button1 == pad_button1 && button2 == pad_button2) {
        return;
    }
    pad_present = present;
    pad_direction = direction;
    pad_button1 = button1;
    pad_button2 = button2;
    if (input_listener != nullptr) input_listener->pad(present, direction, button1, button2);
}

void Machine::clear_keyboard() {
    keys.fill(0);
    last_scan = 0;
    last_char_value = 0;
}

} // namespace keld
