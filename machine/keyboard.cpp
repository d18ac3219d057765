#include "machine/keyboard.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "formats/load_image_layout.h"
#include "machine/machine.h"
#include "machine/scan_codes.h"

namespace keld {
namespace {

constexpr std::size_t kScancodeCount = 232; // up to the right GUI key

struct Mapping {
    int scancode;
    std::uint8_t xt;
};

// Host scancodes (USB HID usage numbers) of the keys the game can see.
// clang-format off
constexpr Mapping kMappings[] = {
    // Letters A … Z, in scancode order.
    {4, xt::kA}, {5, xt::kB}, {6, xt::kC}, {7, xt::kD}, {8, xt::kE}, {9, xt::kF}, {10, xt::kG},
    {11, xt::kH}, {12, xt::kI}, {13, xt::kJ}, {14, xt::kK}, {15, xt::kL}, {16, xt::kM}, {17, xt::kN},
    {18, xt::kO}, {19, xt::kP}, {20, xt::kQ}, {21, xt::kR}, {22, xt::kS}, {23, xt::kT}, {24, xt::kU},
    {25, xt::kV}, {26, xt::kW}, {27, xt::kX}, {28, xt::kY}, {29, xt::kZ},
    // Digits 1 … 9, 0.
    {30, xt::k1}, {31, xt::k2}, {32, xt::k3}, {33, xt::k4}, {34, xt::k5},
    {35, xt::k6}, {36, xt::k7}, {37, xt::k8}, {38, xt::k9}, {39, xt::k0},
    {40, xt::kEnter}, {41, xt::kEsc}, {42, xt::kBackspace}, {43, xt::kTab}, {44, xt::kSpace},
    {45, xt::kMinus}, {46, xt::kEquals}, {47, xt::kLeftBracket}, {48, xt::kRightBracket}, {49, xt::kBackslash},
    {51, xt::kSemicolon}, {52, xt::kQuote}, {53, xt::kBackquote}, {54, xt::kComma}, {55, xt::kPeriod},
    {56, xt::kSlash}, {57, xt::kCapsLock},
    {58, xt::kF1}, {59, xt::kF2}, {60, xt::kF3}, {61, xt::kF4}, {62, xt::kF5}, {63, xt::kF6},
    {64, xt::kF7}, {65, xt::kF8}, {66, xt::kF9}, {67, xt::kF10}, {68, xt::kF11}, {69, xt::kF12},
    {71, xt::kScrollLock},
    // The block above the arrows, and the arrows: they read as their twins on the keypad.
    {73, xt::kIns}, {74, xt::kHome}, {75, xt::kPgUp}, {76, xt::kDel}, {77, xt::kEnd}, {78, xt::kPgDn},
    {79, xt::kRight}, {80, xt::kLeft}, {81, xt::kDown}, {82, xt::kUp},
    {83, xt::kNumLock},
    // Keypad / is left out; * - + Enter, 1 … 9, 0, period.
    {85, xt::kPadStar}, {86, xt::kPadMinus}, {87, xt::kPadPlus}, {88, xt::kEnter},
    {89, xt::kEnd}, {90, xt::kDown}, {91, xt::kPgDn}, {92, xt::kLeft}, {93, xt::kPad5},
    {94, xt::kRight}, {95, xt::kHome}, {96, xt::kUp}, {97, xt::kPgUp}, {98, xt::kIns}, {99, xt::kDel},
    // Left and right Ctrl, Shift, Alt: the PC has no right Ctrl or Alt code of its own.
    {224, xt::kCtrl}, {225, xt::kLeftShift}, {226, xt::kAlt},
    {228, xt::kCtrl}, {229, xt::kRightShift}, {230, xt::kAlt},
};
// clang-format on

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
        last_char_value = gw2::ds_byte(data.image, static_cast<std::uint16_t>(gw2::kKeyCharacters + key));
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
