#include "tools/keld_tool/commands.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <system_error>

#include "assets/data_set.h"
#include "formats/crc32.h"
#include "formats/game_data.h"
#include "machine/sound_synthesis.h"
#include "recording/recorder.h"
#include "recording/recording.h"
#include "tools/keld_tool/cli.h"
#include "tools/keld_tool/play.h"
#include "tools/keld_tool/png_writer.h"

namespace keld::tool {

namespace {

int option_number(const ParsedArgs& parsed, const std::string& name, int fallback, int low) {
    const auto found = parsed.values.find(name);
    if (found == parsed.values.end()) return fallback;
    const std::string& text = found->second;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < low) {
        throw UsageError(name + " needs a number");
    }
    return value;
}

std::string frame_name(int ticks_run) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", ticks_run);
    return name;
}

void print_end(const SessionEnd& end, std::ostream& out) {
    out << "ticks " << end.ticks << '\n'
        << "quit " << (end.quit ? 1 : 0) << '\n'
        << "level " << end.level << '\n'
        << "score " << end.score << '\n'
        << "lives " << end.lives << '\n'
        << "outcome " << end.outcome << '\n'
        << "frame " << crc_hex(end.frame_crc) << '\n';
}

} // namespace

int run_play(const CommandArgs& args, std::ostream& out, std::ostream& err) {
    const ParsedArgs parsed = parse_args(
        args, 1,
        {"--ticks", "--seed", "--input", "--frames", "--every", "--wav", "--control-panel", "--level", "--replay"},
        {"--soft"});
    PlaySettings settings;
    if (parsed.values.count("--replay") != 0) {
        for (const char* excluded : {"--ticks", "--seed", "--input", "--control-panel", "--level"}) {
            if (parsed.values.count(excluded) != 0) throw UsageError(std::string("--replay excludes ") + excluded);
        }
    }
    settings.ticks = option_number(parsed, "--ticks", settings.ticks, 0);
    settings.seed = option_number(parsed, "--seed", settings.seed, std::numeric_limits<int>::min());
    const int every = option_number(parsed, "--every", 70, 1);
    settings.start_level = option_number(parsed, "--level", 0, 1);
    if (settings.start_level > 8) throw UsageError("--level needs a level from 1 to 8");
    if (parsed.values.count("--control-panel") != 0) settings.control_panel_path = parsed.values.at("--control-panel");
    if (parsed.values.count("--input") != 0) {
        const gw2::Bytes script = gw2::read_whole_file(parsed.values.at("--input"));
        settings.input = parse_input_script(std::string(script.begin(), script.end()));
    }
    settings.soft_sound = parsed.flags.count("--soft") != 0;
    settings.keep_samples = parsed.values.count("--wav") != 0;
    if (parsed.values.count("--frames") != 0) {
        const std::filesystem::path folder = gw2::path_from_host(parsed.values.at("--frames"));
        std::error_code ignored; // a folder that cannot be made shows as a frame that cannot be written
        std::filesystem::create_directories(folder, ignored);
        settings.frame_every = every;
        settings.on_frame = [folder](int ticks_run, const Machine& machine) {
            write_file_whole(folder / frame_name(ticks_run),
                             encode_png(displayed_colours(machine), Machine::kScreenWidth, Machine::kScreenHeight));
        };
    }

    gw2::GameData data = gw2::load_game_data(parsed.positional[0]);
    std::optional<ControlPanelCopy> panel;
    if (parsed.values.count("--replay") != 0) {
        const gw2::Bytes text = gw2::read_whole_file(parsed.values.at("--replay"));
        const Recording recording = parse_recording(std::string(text.begin(), text.end()));
        check_recording_data(recording, gw2::crc32(data.image));
        panel.emplace(recording.start.control_panel);
        settings.control_panel_path = panel->path();
        settings.seed = recording.start.seed;
        settings.ticks = recording.ticks();
        settings.input = recording.events;
        if (!recording.end) err << cut_short_message(recording) << '\n';
    }
    const PlayResult result = play(data, settings);
    if (settings.keep_samples) {
        write_file_whole(parsed.values.at("--wav"), wav_file(result.samples, SoundSynthesis::kSampleRate));
    }
    print_end(result.end, out);
    return 0;
}

} // namespace keld::tool
