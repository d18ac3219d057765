#include "shell/settings.h"

#include <stdexcept>
#include <string_view>

#include "formats/file_io.h"

namespace keld {
namespace {

constexpr std::string_view kEndOfOptions = "--";

struct FoundSwitch {
    const gw2::SettingRow* row = nullptr;
    int value = 0;
};

// The settings' switches, from their rows.
FoundSwitch find_switch(std::string_view arg) {
    for (const gw2::SettingRow& row : gw2::kSettingRows) {
        for (const gw2::Switch& entry : row.switches) {
            if (!entry.argument.empty() && arg == entry.argument) return {&row, entry.value};
        }
    }
    return {};
}

// Anything that starts with "--" is an option, known or mistyped, rather than a folder name.
bool is_option(std::string_view arg) { return arg.starts_with("--"); }

// The options whose next argument is their file, whatever it looks like.
bool is_session_option(std::string_view arg) { return arg == "--record" || arg == "--playback"; }

} // namespace

void parse_settings(std::string_view text, Settings& settings) {
    gw2::apply_settings_map(gw2::parse_settings_map(text), settings);
}

void load_settings(const std::filesystem::path& path, Settings& settings) {
    gw2::apply_settings_map(gw2::load_settings_map(path), settings);
}

void save_settings(const std::filesystem::path& path, const Settings& settings) {
    const std::string text = gw2::format_settings(settings);
    // Written beside the file and renamed over it, so that a crash, a kill or a full disk
    // leaves the old settings rather than a torn file. A failure is not reported.
    gw2::write_file_replacing(path, text.data(), text.size(), true);
}

void apply_command_line(const std::vector<std::string>& args, Settings& settings,
                        std::filesystem::path& data_folder_override, SessionFiles& session) {
    bool options_ended = false;
    for (auto next = args.begin(); next != args.end(); ++next) {
        const std::string& arg = *next;
        if (options_ended || !is_option(arg)) {
            data_folder_override = gw2::path_from_host(arg); // "" clears an earlier one
        } else if (arg == kEndOfOptions) {
            options_ended = true;
        } else if (is_session_option(arg)) {
            if (++next == args.end()) throw std::invalid_argument(arg + " needs a file");
            (arg == "--record" ? session.record : session.playback) = gw2::path_from_host(*next);
        } else if (const FoundSwitch found = find_switch(arg); found.row != nullptr) {
            gw2::set_value(*found.row, found.value, settings);
        }
    }
}

CommandLineRequest command_line_request(const std::vector<std::string>& args) {
    CommandLineRequest request;
    bool playback = false;
    for (auto next = args.begin(); next != args.end(); ++next) {
        const std::string& arg = *next;
        if (arg == kEndOfOptions) break;
        if (is_session_option(arg)) {
            if (++next == args.end()) return {CommandLineRequest::missing_file, arg, {}};
            if (arg == "--record") {
                request.record = *next;
            } else {
                playback = true;
            }
            continue;
        }
        // The short forms that players try first.
        if (arg == "--help" || arg == "-h" || arg == "-?") return {CommandLineRequest::help, {}, {}};
        if (arg == "--version" || arg == "-v") return {CommandLineRequest::version, {}, {}};
        if (is_option(arg) && find_switch(arg).row == nullptr) return {CommandLineRequest::unknown_option, arg, {}};
    }
    // A playback feeds no player's input to record; rather than drop the recording
    // silently, the run does not start.
    if (playback && !request.record.empty()) return {CommandLineRequest::record_with_playback, {}, {}};
    return request;
}

} // namespace keld
