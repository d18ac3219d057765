/*
 * Turns the "play" command line into PlaySettings, runs the session through play(), and prints its
 * end values. Options are read and checked before the game data is loaded; a recording or a save
 * state is read after it, because both are handled together with that data. Frames and the save
 * state are written by callbacks during the run, the sound file after it. A replay overwrites
 * seed, ticks, input and control panel with those of the recording and finally compares the two
 * ends, which decides the exit status.
 */
#include "tools/keld_tool/commands.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <system_error>
#include <utility>
#include <vector>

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

// The fallback is returned without the check against `low`, so a caller can use a value below
// `low` to mean "not given".
int option_number(const ParsedArgs& parsed, const std::string& name, int fallback, int low) {
    const auto found = parsed.values.find(name);
    if (found == parsed.values.end()) return fallback;
    const std::string& text = found->second;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: for "70x" from_chars stops at the x, so `end` falls
    // short and the option is refused. An empty text or a value too large for int sets `error`.
    if (error != std::errc{} || end != text.data() + text.size() || value < low) {
        throw UsageError(name + " needs a number");
    }
    return value;
}

std::string frame_name(int ticks_run) {
    char name[32];
    // Zero padding keeps names in tick order when sorted as text, up to six digits: tick 70 gives
    // frame-000070.png.
    std::snprintf(name, sizeof name, "frame-%06d.png", ticks_run);
    return name;
}

void print_end(const SessionEnd& end, std::ostream& out) {
    for (const EndValue& value : end_values(end)) out << value.name << ' ' << value.text << '\n';
}

struct SaveStateRequest {
    std::int64_t tick = 0;
    std::string path;
};

// "--save-state T FILE" takes two values, so it is taken out before the other options are read.
std::optional<SaveStateRequest> take_save_state(CommandArgs& args) {
    std::optional<SaveStateRequest> request;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--save-state") continue;
        if (i + 2 >= args.size()) throw UsageError("--save-state needs a tick and a file");
        const std::string& text = args[i + 1];
        std::int64_t tick = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), tick);
        // The test of `request` refuses a second --save-state, since the first one found has
        // already filled it.
        if (error != std::errc{} || end != text.data() + text.size() || tick < 0 || request) {
            throw UsageError("--save-state needs a tick and a file");
        }
        request = SaveStateRequest{tick, args[i + 2]};
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i + 3));
        // The erase moved the next argument into position i, so the loop must look at i again. At
        // i = 0 the unsigned index wraps round and the loop's ++i brings it back to 0.
        --i;
    }
    return request;
}

// Only the presence of an option counts, not its value. Each forbidden pair needs to stand in just
// one row: --replay with --state is caught by the second.
void check_exclusions(const ParsedArgs& parsed) {
    const auto given = [&](const char* option) { return parsed.values.count(option) != 0; };
    for (const auto& [option, excluded] : std::vector<std::pair<const char*, std::vector<const char*>>>{
             {"--replay", {"--ticks", "--seed", "--input", "--control-panel", "--level"}},
             {"--state", {"--seed", "--replay", "--level"}}}) {
        if (!given(option)) continue;
        for (const char* other : excluded) {
            if (given(other)) throw UsageError(std::string(option) + " excludes " + other);
        }
    }
}

} // namespace

int run_play(const CommandArgs& command_args, std::ostream& out, std::ostream& err) {
    // A copy, because take_save_state erases the three words it consumes.
    CommandArgs args = command_args;
    const std::optional<SaveStateRequest> save_state = take_save_state(args);
    const ParsedArgs parsed = parse_args(args, 1,
                                         {"--ticks", "--seed", "--input", "--frames", "--every", "--wav",
                                          "--control-panel", "--level", "--replay", "--state"},
                                         {"--soft"});
    PlaySettings settings;
    check_exclusions(parsed);
    settings.ticks = option_number(parsed, "--ticks", settings.ticks, 0);
    // Only seeds that repeat: a negative one would mean "from the clock" to the Game.
    settings.seed = option_number(parsed, "--seed", settings.seed, 0);
    // Checked even when --frames is absent, though it is used only there.
    const int every = option_number(parsed, "--every", 70, 1);
    // The fallback 0 lies below the lowest accepted level, so 0 can only mean that --level was not
    // given; play() then does not start at a chosen level.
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
        // `folder` is captured by value because play() calls this after the enclosing block has
        // ended.
        settings.on_frame = [folder](int ticks_run, const Machine& machine) {
            write_file_whole(folder / frame_name(ticks_run),
                             encode_png(displayed_colours(machine), Machine::kScreenWidth, Machine::kScreenHeight));
        };
    }

    gw2::GameData data = gw2::load_game_data(parsed.positional[0]);
    std::optional<ControlPanelCopy> panel;
    std::optional<SessionEnd> recorded_end;
    if (parsed.values.count("--replay") != 0) {
        const gw2::Bytes text = gw2::read_whole_file(parsed.values.at("--replay"));
        const Recording recording = parse_recording(std::string(text.begin(), text.end()));
        check_recording_data(recording, gw2::crc32(data.image));
        // `panel` is declared outside this block so that the copy lives until play() has returned;
        // the settings receive only its path.
        panel.emplace(recording.start.control_panel);
        settings.control_panel_path = panel->path();
        settings.seed = recording.start.seed;
        settings.ticks = recording.ticks();
        settings.input = recording.events;
        // A recording without an end is still played. `recorded_end` then stays empty, so nothing
        // is compared and the status is 0.
        if (!recording.end) err << cut_short_message(recording) << '\n';
        recorded_end = recording.end;
    }
    if (parsed.values.count("--state") != 0) {
        settings.start_state =
            std::make_shared<const SaveState>(gw2::read_whole_file(parsed.values.at("--state")), data);
    }
    if (save_state) {
        settings.save_state_tick = save_state->tick;
        settings.on_save_state = [path = save_state->path](const gw2::Bytes& file) { write_file_whole(path, file); };
    }
    const PlayResult result = play(data, settings);
    if (settings.keep_samples) {
        // Reached only when play() returns normally, so a run that throws writes no sound file.
        write_file_whole(parsed.values.at("--wav"), wav_file(result.samples, SoundSynthesis::kSampleRate));
    }
    // Printed before the comparison, so a replay that differs still shows its own end values; the
    // first difference goes to standard error.
    print_end(result.end, out);
    if (recorded_end) {
        if (const std::optional<std::string> difference = first_difference(*recorded_end, result.end)) {
            err << "replay differs from the recording: " << *difference << '\n';
            return 1;
        }
    }
    return 0;
}

} // namespace keld::tool
