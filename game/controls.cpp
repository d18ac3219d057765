/*
 * Turns keyboard and pad state into one PlayerInput per call, and lets the player reassign keys
 * and pad buttons. The ten scan codes in control_panel drive both: read_controls looks them up in
 * the Machine's key table, while configure_keys changes them and writes the file at once. Prompts
 * go through prompt_key, which hands over frames while it waits, so these methods block the game
 * thread until a key answers.
 */
#include "game/game.h"

#include <algorithm>
#include <exception>

#include "formats/bytes.h"
#include "formats/file_io.h"
#include "formats/load_image_layout.h"
#include "game/texts.h"
#include "machine/scan_codes.h"
#include "world/direction.h"

namespace keld {

namespace {

// The last scan code configure_keys looks at when it waits for a new key; higher codes in the
// 128-key table cannot be assigned there.
constexpr int kHighestAssignableKey = 121;

constexpr int kBlinkTicks = 5;

// Entries shown in the six rows, and the entry that the answers '1' … '6' change.
constexpr std::array<std::size_t, 6> kShownEntries = {0, 2, 4, 6, 8, 9};
constexpr std::uint8_t kWindowInsideTile = 27;
constexpr std::uint8_t kErased = 15;

// ASCII only: 'a' (97) becomes 'A' (65), and everything else, 0 included, passes unchanged.
int upper(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

} // namespace

// Returns false for a short or unreadable file before control_panel is touched, so the assignment
// and high score already in memory stay in force.
bool Game::load_control_panel() {
    try {
        const gw2::Bytes bytes = gw2::read_file_start(options.control_panel_path, ControlPanel::kFileSize);
        if (bytes.size() < ControlPanel::kFileSize) return false;
        // Bit 7 cleared: every stored code indexes inside the 128-key table.
        for (std::size_t i = 0; i < control_panel.scan_codes.size(); ++i) {
            control_panel.scan_codes[i] = bytes[i] & 0x7F;
        }
        // The score follows the ten codes, in bytes 10 to 13.
        control_panel.high_score = gw2::read_u32(bytes, control_panel.scan_codes.size());
        return true;
    } catch (const std::exception&) {
        return false; // a path that is no valid UTF-8 cannot be opened
    }
}

bool Game::save_control_panel() { return write_control_panel(control_panel); }

bool Game::save_record() {
    // A score equal to the record is not a new one, so the file is left alone.
    if (world.score <= control_panel.high_score) return false;
    ControlPanel with_record = control_panel;
    with_record.high_score = world.score;
    return write_control_panel(with_record);
}

// Writes the ten codes and then the score, the layout load_control_panel reads back. An empty path
// or an exception counts as a failed write and returns false.
bool Game::write_control_panel(const ControlPanel& panel) const {
    if (options.control_panel_path.empty()) return false;
    gw2::Bytes bytes(panel.scan_codes.begin(), panel.scan_codes.end());
    gw2::append_u32(bytes, panel.high_score);
    try {
        // The old file stays whole until the new one is completely written: a crash or a
        // full disk never costs the high score.
        return gw2::write_file_replacing(options.control_panel_path, bytes);
    } catch (const std::exception&) {
        return false;
    }
}

PlayerInput Game::read_controls() const {
    const auto& s = control_panel.scan_codes;
    const auto down = [&](std::uint8_t code) { return machine.keys[code & 0x7F] != 0; };

    // With opposite keys held, left wins over right and, on the next line, down over up.
    int x = down(s[6]) ? -1 : down(s[2]) ? 1 : 0;
    int y = down(s[4]) ? 1 : down(s[0]) ? -1 : 0;
    // The diagonal keys override the straight ones.
    if (down(s[5])) {
        x = -1;
    } else if (down(s[3])) {
        x = 1;
    } else if (down(s[7])) {
        x = -1;
    } else if (down(s[1])) {
        x = 1;
    }
    // Tests the diagonals in the same order as the chain for x, so both halves come from one key:
    // with entries 5 and 1 held, x is -1 and y is 1, which is down-left.
    if (down(s[5]) || down(s[3])) {
        y = 1;
    } else if (down(s[7]) || down(s[1])) {
        y = -1;
    }

    PlayerInput input;
    input.direction = direction_of(x, y);
    input.jump = down(s[8]);
    input.fire = down(s[9]);

    if (options.alternate_keys) {
        // A fixed key acts only while none of the ten entries uses its code; otherwise a Space
        // assigned to a direction would also jump.
        const auto unassigned = [&](std::uint8_t code) { return std::find(s.begin(), s.end(), code) == s.end(); };
        if (unassigned(xt::kSpace) && down(xt::kSpace)) input.jump = true;
        if (unassigned(xt::kZ) && down(xt::kZ)) input.jump = true;
        if (unassigned(xt::kX) && down(xt::kX)) input.fire = true;
    }

    if (machine.pad_present) {
        // A key direction wins over the pad's.
        if (machine.pad_direction != kNoDirection && input.direction == kNoDirection)
            input.direction = machine.pad_direction;
        const bool south = machine.pad_button1;
        const bool east_or_west = machine.pad_button2;
        // Pad buttons add to the keys and never cancel them; pad_buttons_normal only swaps which
        // button does which.
        input.jump = input.jump || (pad_buttons_normal ? south : east_or_west);
        input.fire = input.fire || (pad_buttons_normal ? east_or_west : south);
    }
    return input;
}

// Returns on a fresh key code or on jump or fire, from keys or pad. Bit 7 of last_scan marks a
// code not yet taken; clearing it keeps the same press from counting twice.
void Game::wait_acknowledge() {
    machine.clear_keyboard();
    for (;;) {
        if (machine.last_scan > 127) {
            machine.last_scan &= 0x7F;
            return;
        }
        const PlayerInput input = read_controls();
        if (input.jump || input.fire) return;
        machine.hand_over_frame();
    }
}

// Returns the character as typed, without changing its case, and leaves cursor_x where it was on
// entry.
int Game::prompt_key() {
    const std::int32_t x0 = machine.cursor_x;
    machine.clear_keyboard();
    // The cursor blinks every 5 ticks; only a key with a character answers.
    while (machine.last_char() == 0) {
        machine.draw_glyph('_'); // XORed: drawing it again removes it
        wait_ticks(kBlinkTicks);
        machine.cursor_x = x0;
        machine.draw_glyph('_');
        machine.cursor_x = x0;
        // Tested only after the second draw has removed the cursor, so no underscore stays on the
        // screen; leaving here also skips the dark half of the blink.
        if (machine.last_char() != 0) break;
        wait_ticks(kBlinkTicks);
    }
    machine.cursor_x = x0;
    const int answer = machine.last_char();
    machine.last_scan &= 0x7F; // taken; the code stays for callers that look at it
    return answer;
}

// The answer comes back in upper case, so callers need to compare with capitals only.
int Game::ask(std::int32_t width, std::uint16_t text_offset) {
    machine.clear_keyboard();
    open_window(width, 1);
    machine.print(text(text_offset));
    return upper(prompt_key());
}

void Game::configure_keys() {
    const std::int32_t base = machine.centre_row * 8 - 48; // y of the key rows' frame
    // With centre_row 11, base is 40 and the six rows lie at y 60, 70 … 110.
    const auto row_y = [&](int row) { return base + 20 + 10 * row; };

    open_window(22, 14);
    machine.print_centred(text(texts::kKeysTitle));
    machine.cursor_y += 10;
    machine.print_centred(text(texts::kKeysSubtitle));
    for (const std::uint16_t line : texts::kKeysMenu) machine.print(text(line));
    // Where the menu text ended; each answer is typed here, however far later printing moves the
    // cursor.
    const std::int32_t px = machine.cursor_x;
    const std::int32_t py = machine.cursor_y;

    for (std::size_t row = 0; row < kShownEntries.size(); ++row) {
        machine.cursor_x = machine.window_left + 96;
        machine.cursor_y = row_y(static_cast<int>(row));
        machine.print(text(texts::kKeysRowSeparator));
        print_key_name(control_panel.scan_codes[kShownEntries[row]]);
    }

    // Fills a rectangle of the page with the window's white, cut to the page.
    const auto erase = [&](std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
        for (std::int32_t y = top; y < top + height; ++y) {
            for (std::int32_t x = left; x < left + width; ++x) {
                const std::int32_t px_x = x + machine.origin_x;
                const std::int32_t px_y = y + machine.origin_y;
                if (px_x < 0 || px_x >= Machine::kPageWidth || px_y < 0 || px_y >= Machine::kPageHeight) continue;
                machine.pixels[static_cast<std::size_t>(px_y * Machine::kPageWidth + px_x)] = kErased;
            }
        }
    };

    for (;;) {
        // Adding 7 first moves px up to the next 8-pixel column: 81 gives column 11 (x 88), while
        // 80 stays at column 10.
        const std::int32_t answer_col = (px + 7) >> 3; // rounded down, also left of the page
        machine.cursor_x = answer_col * 8;
        machine.cursor_y = py;
        machine.draw_tile8(answer_col, py, kWindowInsideTile); // erases the previous answer
        const int c = prompt_key();
        if (c >= '1' && c <= '6') {
            machine.draw_glyph(static_cast<std::uint8_t>(c));
            machine.print(text(texts::kKeysPressPrompt));
            machine.clear_keyboard();
            int pressed = -1;
            while (pressed < 0) {
                // Scans upwards, so of several keys held the lowest code wins. Left Shift is
                // skipped and cannot be assigned.
                for (int n = 0; n <= kHighestAssignableKey; ++n) {
                    if (n != xt::kLeftShift && machine.keys[static_cast<std::size_t>(n)]) {
                        pressed = n;
                        break;
                    }
                }
                if (pressed < 0) machine.hand_over_frame();
            }
            erase(machine.window_left, machine.cursor_y, 176, 10);
            const int row = c - '1';
            // '3' is row 2 and changes entry 4, the down key. The diagonal entries 1, 3, 5 and 7
            // are not reachable from this menu.
            control_panel.scan_codes[kShownEntries[static_cast<std::size_t>(row)]] = static_cast<std::uint8_t>(pressed);
            machine.cursor_x = machine.window_left + 96;
            machine.cursor_y = row_y(row);
            erase(machine.cursor_x & ~7, machine.cursor_y, 72, 10);
            machine.print(text(texts::kKeysNewSeparator));
            print_key_name(pressed);
            machine.clear_keyboard();
            // The result is ignored: if the write fails, the new key still works for this session.
            save_control_panel();
        } else if (c == '0' || (c >= '7' && c <= '9')) {
            // Digits without a row are ignored and the question is asked again; any other
            // character closes the menu.
            continue;
        } else {
            return;
        }
    }
}

// Tries the function keys, then the named keys, then the character table of the data segment. A
// code whose character is 32 or below prints nothing.
void Game::print_key_name(int scan_code) {
    const int k = scan_code & 0x7F;
    if (k >= xt::kF1 && k <= xt::kF10) {
        machine.print(text(texts::kFunctionKeyName));
        machine.print(number_text(static_cast<std::uint32_t>(k - xt::kF1 + 1)));
        return;
    }
    for (const texts::KeyName& name : texts::kKeyNames) {
        if (name.scan_code == k) {
            machine.print(text(name.text));
            return;
        }
    }
    const int c = gw2::ds_byte(data.image, static_cast<std::uint16_t>(gw2::kKeyCharacters + k));
    if (c > 32) machine.draw_glyph(static_cast<std::uint8_t>(upper(c)));
}

void Game::choose_pad_buttons() {
    open_window(24, 16);
    machine.print_centred(text(texts::kPadTitle));
    machine.print_centred(text(texts::kPadSubtitle));
    machine.print(text(texts::kPadQuestion));
    // Only 'A' or 'a' selects the swapped buttons; any other character gives the normal layout.
    pad_buttons_normal = upper(prompt_key()) != 'A';
}

} // namespace keld
