#include "game/game.h"

#include <algorithm>
#include <exception>
#include <fstream>

#include "formats/file_io.h"

namespace keld {

namespace {

// Indexed by (y + 1) × 3 + (x + 1), x and y each −1, 0 or 1 (−1 left, −1 up).
constexpr std::array<int, 9> kDirectionTable = {7, 0, 1, 6, 8, 2, 5, 4, 3};

constexpr std::uint8_t kSpace = 0x39;
constexpr std::uint8_t kZ = 0x2C;
constexpr std::uint8_t kX = 0x2D;
constexpr int kLeftShift = 42;
constexpr int kHighestAssignableKey = 121;

constexpr std::uint16_t kKeyCharacters = 11642; // the game's character for each scan code
constexpr int kBlinkTicks = 5;

struct KeyName {
    int scan_code;
    std::uint16_t text; // data-segment offset of the key's name
};

// Searched from the first row; the remaining keys are named by their character.
constexpr std::array<KeyName, 25> kKeyNames = {{
    {1, 11095},  {14, 11099}, {15, 11104}, {29, 11108}, {42, 11113}, {57, 11120}, {58, 11126}, {87, 11135}, {88, 11139},
    {70, 11143}, {28, 11150}, {54, 11156}, {55, 11163}, {56, 11169}, {71, 11173}, {73, 11178}, {79, 11183}, {81, 11187},
    {82, 11192}, {83, 11196}, {69, 11200}, {72, 11206}, {80, 11209}, {75, 11214}, {77, 11219},
}};
constexpr std::uint16_t kFunctionKeyName = 11133; // followed by the number 1 … 10

// The keyboard screen's texts.
constexpr std::uint16_t kKeysTitle = 11225;
constexpr std::uint16_t kKeysSubtitle = 11248;
constexpr std::array<std::uint16_t, 7> kKeysMenu = {11271, 11280, 11288, 11297, 11305, 11316, 11327};
constexpr std::uint16_t kKeysRowSeparator = 11350;
constexpr std::uint16_t kKeysPressPrompt = 11356;
constexpr std::uint16_t kKeysNewSeparator = 11376;
// Entries shown in the six rows, and the entry that the answers '1' … '6' change.
constexpr std::array<std::size_t, 6> kShownEntries = {0, 2, 4, 6, 8, 9};
constexpr std::uint8_t kWindowInsideTile = 27;
constexpr std::uint8_t kErased = 15;

constexpr std::uint16_t kPadTitle = 10874;
constexpr std::uint16_t kPadSubtitle = 10898;
constexpr std::uint16_t kPadQuestion = 11055;

int upper(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

} // namespace

bool Game::load_control_panel() {
    try {
        std::ifstream in(gw2::utf8_to_path(options.control_panel_path), std::ios::binary);
        if (!in) return false;
        std::array<char, ControlPanel::kFileSize> bytes{};
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (in.gcount() < static_cast<std::streamsize>(bytes.size())) return false;
        const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
        // Bit 7 cleared: every stored code indexes inside the 128-key table.
        for (std::size_t i = 0; i < control_panel.scan_codes.size(); ++i) {
            control_panel.scan_codes[i] = byte(i) & 0x7F;
        }
        control_panel.high_score = static_cast<std::uint32_t>(byte(10)) | static_cast<std::uint32_t>(byte(11)) << 8 |
                                   static_cast<std::uint32_t>(byte(12)) << 16 |
                                   static_cast<std::uint32_t>(byte(13)) << 24;
        return true;
    } catch (const std::exception&) {
        return false; // a path that is no valid UTF-8 cannot be opened
    }
}

bool Game::save_control_panel() { return write_control_panel(control_panel); }

bool Game::save_record() {
    if (world.score <= control_panel.high_score) return false;
    ControlPanel with_record = control_panel;
    with_record.high_score = world.score;
    return write_control_panel(with_record);
}

bool Game::write_control_panel(const ControlPanel& panel) const {
    if (options.control_panel_path.empty()) return false;
    gw2::Bytes bytes(panel.scan_codes.begin(), panel.scan_codes.end());
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(panel.high_score >> shift));
    }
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
    if (down(s[5]) || down(s[3])) {
        y = 1;
    } else if (down(s[7]) || down(s[1])) {
        y = -1;
    }

    PlayerInput input;
    input.direction = kDirectionTable[static_cast<std::size_t>((y + 1) * 3 + (x + 1))];
    input.jump = down(s[8]);
    input.fire = down(s[9]);

    if (options.alternate_keys) {
        const auto unassigned = [&](std::uint8_t code) { return std::find(s.begin(), s.end(), code) == s.end(); };
        if (unassigned(kSpace) && down(kSpace)) input.jump = true;
        if (unassigned(kZ) && down(kZ)) input.jump = true;
        if (unassigned(kX) && down(kX)) input.fire = true;
    }

    if (machine.pad_present) {
        // A key direction wins over the pad's.
        if (machine.pad_direction != 8 && input.direction == 8) input.direction = machine.pad_direction;
        const bool south = machine.pad_button1;
        const bool east_or_west = machine.pad_button2;
        input.jump = input.jump || (pad_buttons_normal ? south : east_or_west);
        input.fire = input.fire || (pad_buttons_normal ? east_or_west : south);
    }
    return input;
}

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
        if (machine.last_char() != 0) break;
        wait_ticks(kBlinkTicks);
    }
    machine.cursor_x = x0;
    const int answer = machine.last_char();
    machine.last_scan &= 0x7F; // taken; the code stays for callers that look at it
    return answer;
}

int Game::ask(std::int32_t width, std::uint16_t text_offset) {
    machine.clear_keyboard();
    open_window(width, 1);
    machine.print(text(text_offset));
    return upper(prompt_key());
}

void Game::configure_keys() {
    const std::int32_t base = machine.centre_row * 8 - 48; // y of the key rows' frame
    const auto row_y = [&](int row) { return base + 20 + 10 * row; };

    open_window(22, 14);
    machine.print_centred(text(kKeysTitle));
    machine.cursor_y += 10;
    machine.print_centred(text(kKeysSubtitle));
    for (const std::uint16_t line : kKeysMenu) machine.print(text(line));
    const std::int32_t px = machine.cursor_x;
    const std::int32_t py = machine.cursor_y;

    for (std::size_t row = 0; row < kShownEntries.size(); ++row) {
        machine.cursor_x = machine.window_left + 96;
        machine.cursor_y = row_y(static_cast<int>(row));
        machine.print(text(kKeysRowSeparator));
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
        const std::int32_t answer_col = (px + 7) >> 3; // rounded down, also left of the page
        machine.cursor_x = answer_col * 8;
        machine.cursor_y = py;
        machine.draw_tile8(answer_col, py, kWindowInsideTile); // erases the previous answer
        const int c = prompt_key();
        if (c >= '1' && c <= '6') {
            machine.draw_glyph(static_cast<std::uint8_t>(c));
            machine.print(text(kKeysPressPrompt));
            machine.clear_keyboard();
            int pressed = -1;
            while (pressed < 0) {
                for (int n = 0; n <= kHighestAssignableKey; ++n) {
                    if (n != kLeftShift && machine.keys[static_cast<std::size_t>(n)]) {
                        pressed = n;
                        break;
                    }
                }
                if (pressed < 0) machine.hand_over_frame();
            }
            erase(machine.window_left, machine.cursor_y, 176, 10);
            const int row = c - '1';
            control_panel.scan_codes[kShownEntries[static_cast<std::size_t>(row)]] = static_cast<std::uint8_t>(pressed);
            machine.cursor_x = machine.window_left + 96;
            machine.cursor_y = row_y(row);
            erase(machine.cursor_x & ~7, machine.cursor_y, 72, 10);
            machine.print(text(kKeysNewSeparator));
            print_key_name(pressed);
            machine.clear_keyboard();
            save_control_panel();
        } else if (c == '0' || (c >= '7' && c <= '9')) {
            continue;
        } else {
            return;
        }
    }
}

void Game::print_key_name(int scan_code) {
    const int k = scan_code & 0x7F;
    if (k >= 59 && k <= 68) { // F1 … F10
        machine.print(text(kFunctionKeyName));
        machine.print(number_text(static_cast<std::uint32_t>(k - 58)));
        return;
    }
    for (const KeyName& name : kKeyNames) {
        if (name.scan_code == k) {
            machine.print(text(name.text));
            return;
        }
    }
    const int c = gw2::ds_byte(data.image, static_cast<std::uint16_t>(kKeyCharacters + k));
    if (c > 32) machine.draw_glyph(static_cast<std::uint8_t>(upper(c)));
}

void Game::choose_pad_buttons() {
    open_window(24, 16);
    machine.print_centred(text(kPadTitle));
    machine.print_centred(text(kPadSubtitle));
    machine.print(text(kPadQuestion));
    pad_buttons_normal = upper(prompt_key()) != 'A';
}

} // namespace keld
