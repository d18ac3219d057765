/*
 * Translates host scancodes to XT codes and keeps the Machine's record of keys and gamepad. A
 * lookup table built at compile time does the translation; key_event then marks the key as down or
 * up and, on a press, notes its scan code and character for the game to read. The input listener
 * is told of key events and of gamepad changes. These fields need no lock because the main thread
 * and the game thread take turns.
 */
#include "machine/keyboard.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "formats/load_image_layout.h"
#include "machine/machine.h"
#include "machine/scan_codes.h"
#include "platform/scan_codes.h"

namespace keld {
namespace {

// One more than the highest scancode the table holds, so that kRightGui itself is a valid index.
constexpr std::size_t kScancodeCount = host::kRightGui + 1;

struct Mapping {
    int scancode;
    std::uint8_t xt;
};

// The host keys the game can see.
// clang-format off
constexpr Mapping kMappings[] = {
    // Letters A … Z, in scancode order.
    {host::kA, xt::kA}, {host::kB, xt::kB}, {host::kC, xt::kC}, {host::kD, xt::kD}, {host::kE, xt::kE},
    {host::kF, xt::kF}, {host::kG, xt::kG},
    {host::kH, xt::kH}, {host::kI, xt::kI}, {host::kJ, xt::kJ}, {host::kK, xt::kK}, {host::kL, xt::kL},
    {host::kM, xt::kM}, {host::kN, xt::kN},
    {host::kO, xt::kO}, {host::kP, xt::kP}, {host::kQ, xt::kQ}, {host::kR, xt::kR}, {host::kS, xt::kS},
    {host::kT, xt::kT}, {host::kU, xt::kU},
    {host::kV, xt::kV}, {host::kW, xt::kW}, {host::kX, xt::kX}, {host::kY, xt::kY}, {host::kZ, xt::kZ},
    // Digits 1 … 9, 0.
    {host::k1, xt::k1}, {host::k2, xt::k2}, {host::k3, xt::k3}, {host::k4, xt::k4}, {host::k5, xt::k5},
    {host::k6, xt::k6}, {host::k7, xt::k7}, {host::k8, xt::k8}, {host::k9, xt::k9}, {host::k0, xt::k0},
    {host::kReturn, xt::kEnter}, {host::kEscape, xt::kEsc}, {host::kBackspace, xt::kBackspace},
    {host::kTab, xt::kTab}, {host::kSpace, xt::kSpace},
    {host::kMinus, xt::kMinus}, {host::kEquals, xt::kEquals}, {host::kLeftBracket, xt::kLeftBracket},
    {host::kRightBracket, xt::kRightBracket}, {host::kBackslash, xt::kBackslash},
    {host::kSemicolon, xt::kSemicolon}, {host::kApostrophe, xt::kQuote}, {host::kGrave, xt::kBackquote},
    {host::kComma, xt::kComma}, {host::kPeriod, xt::kPeriod},
    {host::kSlash, xt::kSlash}, {host::kCapsLock, xt::kCapsLock},
    {host::kF1, xt::kF1}, {host::kF2, xt::kF2}, {host::kF3, xt::kF3}, {host::kF4, xt::kF4}, {host::kF5, xt::kF5},
    {host::kF6, xt::kF6},
    {host::kF7, xt::kF7}, {host::kF8, xt::kF8}, {host::kF9, xt::kF9}, {host::kF10, xt::kF10}, {host::kF11, xt::kF11},
    {host::kF12, xt::kF12},
    {host::kScrollLock, xt::kScrollLock},
    // The block above the arrows, and the arrows: they read as their twins on the keypad.
    {host::kInsert, xt::kIns}, {host::kHome, xt::kHome}, {host::kPageUp, xt::kPgUp}, {host::kDelete, xt::kDel},
    {host::kEnd, xt::kEnd}, {host::kPageDown, xt::kPgDn},
    {host::kRight, xt::kRight}, {host::kLeft, xt::kLeft}, {host::kDown, xt::kDown}, {host::kUp, xt::kUp},
    {host::kNumLock, xt::kNumLock},
    // Keypad / is left out; * - + Enter, 1 … 9, 0, period.
    {host::kKeypadMultiply, xt::kPadStar}, {host::kKeypadMinus, xt::kPadMinus}, {host::kKeypadPlus, xt::kPadPlus},
    {host::kKeypadEnter, xt::kEnter},
    {host::kKeypad1, xt::kEnd}, {host::kKeypad2, xt::kDown}, {host::kKeypad3, xt::kPgDn}, {host::kKeypad4, xt::kLeft},
    {host::kKeypad5, xt::kPad5},
    {host::kKeypad6, xt::kRight}, {host::kKeypad7, xt::kHome}, {host::kKeypad8, xt::kUp}, {host::kKeypad9, xt::kPgUp},
    {host::kKeypad0, xt::kIns}, {host::kKeypadPeriod, xt::kDel},
    // Left and right Ctrl, Shift, Alt: the PC has no right Ctrl or Alt code of its own.
    {host::kLeftCtrl, xt::kCtrl}, {host::kLeftShift, xt::kLeftShift}, {host::kLeftAlt, xt::kAlt},
    {host::kRightCtrl, xt::kCtrl}, {host::kRightShift, xt::kRightShift}, {host::kRightAlt, xt::kAlt},
};
// clang-format on

constexpr std::array<std::uint8_t, kScancodeCount> make_table() {
    // Zero-filled first, so a scancode without a mapping reads as 0, the answer for a key the game
    // never sees.
    std::array<std::uint8_t, kScancodeCount> table{};
    for (const Mapping& m : kMappings) table[static_cast<std::size_t>(m.scancode)] = m.xt;
    return table;
}

constexpr std::array<std::uint8_t, kScancodeCount> kXtCodes = make_table();

} // namespace

int xt_scan_code(int scancode) {
    // The sign is tested before the cast, which would turn a negative scancode into a huge index.
    if (scancode < 0 || static_cast<std::size_t>(scancode) >= kScancodeCount) return 0;
    return kXtCodes[static_cast<std::size_t>(scancode)];
}

// A press sets three things: the key's flag, last_scan and last_char_value. A release clears only
// the flag, so a key tapped between two ticks still leaves its scan code and character behind.
void Machine::key_event(int code, bool down) {
    // Masking keeps the index inside the 128 entries of keys: code 158 becomes 30.
    const int key = code & 127;
    if (input_listener != nullptr) input_listener->key(key, down);
    if (!down) {
        // Host keys that share an XT code share this flag: with both Ctrl keys held, letting go of
        // either one marks Ctrl as up.
        keys[static_cast<std::size_t>(key)] = 0;
        return;
    }
    // Key 30, for example, is stored as 158.
    last_scan = key | 128; // bit 7: not yet taken by the game
    keys[static_cast<std::size_t>(key)] = 1;
    // A load image too short for the key table (never the supported release) types nothing
    // rather than ending the program on a key press.
    try {
        // The character table lies in the load image and is indexed by scan code, one byte per
        // key.
        last_char_value = gw2::ds_byte(data.image, static_cast<std::uint16_t>(gw2::kKeyCharacters + key));
    } catch (const std::out_of_range&) {
        last_char_value = 0;
    }
}

void Machine::release_all_keys() {
    for (std::size_t key = 0; key < keys.size(); ++key) {
        // Going through key_event lets the listener see each release as an ordinary one; last_scan
        // and last_char_value stay as they were.
        if (keys[key] != 0) key_event(static_cast<int>(key), false);
    }
}

void Machine::set_pad(bool present, std::int32_t direction, bool button1, bool button2) {
    // Calling this repeatedly with the same state is therefore silent, and the listener gets one
    // call per change.
    if (present == pad_present && direction == pad_direction && button1 == pad_button1 && button2 == pad_button2) {
        return;
    }
    pad_present = present;
    pad_direction = direction;
    pad_button1 = button1;
    pad_button2 = button2;
    if (input_listener != nullptr) input_listener->pad(present, direction, button1, button2);
}

// The listener is not told. A key still held reads as up until its next down event.
void Machine::clear_keyboard() {
    keys.fill(0);
    last_scan = 0;
    last_char_value = 0;
}

} // namespace keld
