/*
 * Reads input events from the words of a text line, writes them back as such lines, and hands them
 * to the Machine, with the base64 coding that carries save states inside a line. Parsing reports
 * each bad word by throwing std::invalid_argument, so a caller can add its own context. State
 * events are written here but not parsed by parse_input_event, and applying one does nothing.
 */
#include "recording/input_event.h"

#include <charconv>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace keld {

namespace {

// A whole word as a number: decimal, or hexadecimal after "0x".
bool parse_number(const std::string& word, int& value) {
    // The size must exceed 2, so a bare "0x" is taken as decimal, where reading stops at the "x"
    // and the word is refused.
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    const char* first = word.data() + (hex ? 2 : 0);
    const char* last = word.data() + word.size();
    // from_chars skips no blanks and reports a number too large for int as an error. Requiring end
    // to reach last refuses trailing characters, as in "12x". A minus sign does get through, even
    // after "0x", and is left to the caller's range check.
    const auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
    return error == std::errc{} && end == last && first != last;
}

} // namespace

InputEvent parse_input_event(const std::vector<std::string>& words) {
    if (words.size() < 2) throw std::invalid_argument("too few words");
    InputEvent event;
    // Both bounds are inclusive. The index is not checked, so the word count has to be tested
    // before this is called.
    const auto number = [&](std::size_t i, int low, int high) {
        int value = 0;
        if (!parse_number(words[i], value) || value < low || value > high) throw std::invalid_argument(words[i]);
        return value;
    };
    event.tick = number(0, 0, std::numeric_limits<int>::max());
    const std::string& kind = words[1];
    // The word count is part of each match: "5 down" without a code falls through to the last
    // branch and throws.
    if ((kind == "down" || kind == "up") && words.size() == 3) {
        event.kind = kind == "down" ? InputEvent::Kind::key_down : InputEvent::Kind::key_up;
        event.code = number(2, 0, 127);
    } else if (kind == "pad" && words.size() == 5) {
        event.kind = InputEvent::Kind::pad;
        event.direction = number(2, 0, 8);
        event.button1 = number(3, 0, 1) != 0;
        event.button2 = number(4, 0, 1) != 0;
    } else if (kind == "nopad" && words.size() == 2) {
        event.kind = InputEvent::Kind::no_pad;
    } else {
        throw std::invalid_argument(kind);
    }
    return event;
}

std::string input_event_line(const InputEvent& event) {
    std::string line = std::to_string(event.tick);
    switch (event.kind) {
    case InputEvent::Kind::key_down: return line + " down " + std::to_string(event.code);
    case InputEvent::Kind::key_up: return line + " up " + std::to_string(event.code);
    case InputEvent::Kind::pad:
        return line + " pad " + std::to_string(event.direction) + (event.button1 ? " 1" : " 0") +
               (event.button2 ? " 1" : " 0");
    case InputEvent::Kind::no_pad: return line + " nopad";
    case InputEvent::Kind::state: return line + " state " + base64_encode(event.state);
    }
    return line;
}

void apply_input_event(const InputEvent& event, Machine& machine) {
    switch (event.kind) {
    case InputEvent::Kind::key_down: machine.key_event(event.code, true); break;
    case InputEvent::Kind::key_up: machine.key_event(event.code, false); break;
    case InputEvent::Kind::pad: machine.set_pad(true, event.direction, event.button1, event.button2); break;
    case InputEvent::Kind::no_pad: machine.set_pad_absent(); break;
    case InputEvent::Kind::state: break;
    }
}

namespace {

constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

std::string base64_encode(const gw2::Bytes& bytes) {
    std::string text;
    // Every started group of 3 bytes takes 4 characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (left > 1) group |= std::uint32_t{bytes[i + 1]} << 8;
        if (left > 2) group |= bytes[i + 2];
        for (std::size_t k = 0; k < 4; ++k) {
            // With left bytes remaining, left + 1 digits carry data and the rest is padding. The
            // single byte 0x4D makes the group 0x4D0000, whose top two six-bit parts are 19 and
            // 16, giving "TQ==".
            text += k <= left ? kBase64Digits[(group >> (18 - 6 * k)) & 63] : '=';
        }
    }
    return text;
}

gw2::Bytes base64_decode(const std::string& text) {
    if (text.size() % 4 != 0) throw std::invalid_argument("base64 length");
    gw2::Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::size_t padding = 0;
        // Padding counts in the last group only; an "=" anywhere else is looked up as a digit and
        // throws.
        if (i + 4 == text.size()) padding = text[i + 3] != '=' ? 0 : text[i + 2] != '=' ? 1 : 2;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            // Padded places count as zero bits, so the group keeps its full 24 bits and the shifts
            // below hold. "TQ==" becomes 19, 16, 0, 0, which is 0x4D0000, and only its top byte is
            // kept.
            const std::size_t digit = k < 4 - padding ? kBase64Digits.find(text[i + k]) : 0;
            if (digit == std::string_view::npos) throw std::invalid_argument("base64 digit");
            group = (group << 6) | static_cast<std::uint32_t>(digit);
        }
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2) bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        if (padding < 1) bytes.push_back(static_cast<std::uint8_t>(group));
    }
    return bytes;
}

} // namespace keld
