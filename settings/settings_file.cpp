/*
 * Turns settings text into a Settings object and back, with a plain key/value map as the step
 * between. Reading goes from the text to the map, then apply_settings_map hands each known key's
 * text to read_value. Stepping and reading both end in set_value, which forces the value into the
 * row's range before storing it, and the text functions index the name tables on the strength of
 * that. There are two ways back to text: format_settings_map writes every key the map holds, while
 * format_settings writes only what the rows describe.
 */
#include "settings/settings_file.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <string>
#include <variant>

#include "formats/file_io.h"

namespace gw2 {

SettingsMap parse_settings_map(std::string_view text) {
    SettingsMap settings;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a line feed; npos + 1 would wrap to 0 and the loop would read the
        // same text for ever.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The first "=" splits the line, so "a=b=c" gives the key "a" and the value "b=c".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        settings[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
    }
    return settings;
}

std::string format_settings_map(const SettingsMap& settings) {
    std::string text;
    for (const auto& [key, value] : settings) text += key + '=' + value + '\n';
    return text;
}

SettingsMap load_settings_map(const std::filesystem::path& path) {
    if (path.empty()) return {};
    try {
        const Bytes bytes = read_whole_file(path);
        // The view borrows the bytes only during the call; the map holds its own strings.
        return parse_settings_map(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::exception&) {
        return {};
    }
}

bool is_on(const SettingsMap& settings, std::string_view key) {
    const auto found = settings.find(std::string(key));
    return found != settings.end() && found->second == "1";
}

void set_on(SettingsMap& settings, std::string_view key, bool on) {
    // Adds the key when it is absent and replaces the whole old value, however long.
    settings[std::string(key)].assign(1, on ? '1' : '0');
}

// The pointer is into the constant table, so it stays valid and is not to be freed.
const SettingRow* find_setting(std::string_view key) {
    for (const SettingRow& row : kSettingRows) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

namespace {

// The cases of each kind of setting, for std::visit.
template <typename... Cases>
struct Kinds : Cases... {
    using Cases::operator()...;
};
// Spelled out for clang before 17, which deduces no aggregate's arguments.
template <typename... Cases>
Kinds(Cases...) -> Kinds<Cases...>;

// Counts names up to the first empty one, so a gap would hide the names after it. The size check
// comes first because a full row of five has no empty name to stop at.
int choice_count(const Choice& choice) {
    int count = 0;
    while (count < static_cast<int>(choice.names.size()) && !choice.names[static_cast<std::size_t>(count)].empty())
        ++count;
    return count;
}

} // namespace

int current_value(const SettingRow& row, const Settings& settings) {
    return std::visit(Kinds{[&](const OnOff& kind) { return settings.*kind.field ? 1 : 0; },
                            [&](const Number& kind) { return settings.*kind.field; },
                            [&](const Choice& kind) { return settings.*kind.field; }},
                      row.value);
}

// A number is clamped to its nearest end, but a choice index out of range falls back to 0, the
// default.
void set_value(const SettingRow& row, int value, Settings& settings) {
    std::visit(
        Kinds{[&](const OnOff& kind) { settings.*kind.field = value != 0; },
              [&](const Number& kind) { settings.*kind.field = std::clamp(value, kind.low, kind.high); },
              [&](const Choice& kind) { settings.*kind.field = value >= 0 && value < choice_count(kind) ? value : 0; }},
        row.value);
}

void step_value(const SettingRow& row, Settings& settings) { move_value(row, 1, settings); }

void move_value(const SettingRow& row, int direction, Settings& settings) {
    const int now = current_value(row, settings);
    std::visit(Kinds{[&](const OnOff&) { set_value(row, 1 - now, settings); },
                     [&](const Number& kind) { set_value(row, now + direction * kind.step, settings); },
                     [&](const Choice& kind) {
                         const int count = choice_count(kind);
                         // In C++ the remainder of a negative number is negative, hence the added
                         // count: from 0 back by one among three names gives -1, then 2. A choice
                         // needs at least one name, or this divides by zero.
                         set_value(row, ((now + direction) % count + count) % count, settings);
                     }},
               row.value);
}

std::string value_text(const SettingRow& row, const Settings& settings) {
    const int value = current_value(row, settings);
    return std::visit(
        Kinds{[&](const OnOff&) { return std::string(value != 0 ? "1" : "0"); },
              [&](const Number&) { return std::to_string(value); },
              [&](const Choice& kind) { return std::string(kind.names[static_cast<std::size_t>(value)]); }},
        row.value);
}

std::string shown_value(const SettingRow& row, const Settings& settings) {
    const int value = current_value(row, settings);
    return std::visit(Kinds{[&](const OnOff&) { return std::string(value != 0 ? "on" : "off"); },
                            [&](const Number& kind) { return std::to_string(value) + std::string(kind.unit); },
                            [&](const Choice& kind) {
                                const auto at = static_cast<std::size_t>(value);
                                return std::string(kind.shown[at].empty() ? kind.names[at] : kind.shown[at]);
                            }},
                      row.value);
}

void read_value(const SettingRow& row, std::string_view text, Settings& settings) {
    std::visit(Kinds{[&](const OnOff&) { set_value(row, text == "1" ? 1 : 0, settings); },
                     [&](const Number&) {
                         int number = 0;
                         const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
                         // The whole text must be a number: "50%" stops at the "%" and is ignored,
                         // as is one too big for an int. For the volume, "250" is accepted and
                         // clamped to 100.
                         if (error == std::errc{} && end == text.data() + text.size()) set_value(row, number, settings);
                     },
                     [&](const Choice& kind) {
                         int value = 0; // an unknown name: the default
                         for (int i = 0; i < choice_count(kind); ++i) {
                             if (kind.names[static_cast<std::size_t>(i)] == text) value = i;
                         }
                         set_value(row, value, settings);
                     }},
               row.value);
}

// Walks the rows rather than the map, so unknown keys are passed over.
void apply_settings_map(const SettingsMap& map, Settings& settings) {
    for (const SettingRow& row : kSettingRows) {
        const auto found = map.find(std::string(row.key));
        if (found != map.end()) read_value(row, found->second, settings);
    }
}

std::string format_settings(const Settings& settings) {
    const Settings defaults;
    std::string text;
    for (const SettingRow& row : kSettingRows) {
        // A line left out here reads back correctly only into a Settings that still holds its
        // defaults, since an absent key changes nothing.
        if (row.written == Written::when_changed && current_value(row, settings) == current_value(row, defaults))
            continue;
        text.append(row.key).append("=").append(value_text(row, settings)) += '\n';
    }
    return text;
}

} // namespace gw2
