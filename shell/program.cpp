#include "shell/program.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <system_error>
#include <utility>

#include "formats/crc32.h"
#include "formats/file_io.h"
#include "recording/game_watch.h"
#include "recording/recorder.h"
#include "shell/desktop.h"
#include "shell/main_loop.h"
#include "shell/video.h"

namespace keld {
namespace {

constexpr const char* kTitle = "Grimwold";
constexpr int kWindowWidth = 960;
constexpr int kWindowHeight = 720;

// The folder of the executable, or else the working folder.
std::filesystem::path find_base_folder(const std::string& program_folder) {
    if (!program_folder.empty()) return gw2::path_from_host(program_folder);
    std::error_code ignored;
    return std::filesystem::current_path(ignored);
}

struct StartedWindow {
    bool ok;
    std::string error;
    bool vsync;
    PresentPath path;
};

StartedWindow open_window_and_video(Platform& platform, const gw2::GameData& data, const Settings& settings,
                                    PresenterSetting presenter) {
    const std::optional<PresentPath> path =
        open_presenting_window(platform, kTitle, kWindowWidth, kWindowHeight, presenter);
    if (!path) return {false, platform.error_text(), false, PresentPath::renderer};
    // Without the texture nothing of the game could be seen, so it ends the run like
    // a missing window does.
    const VideoStart video = set_up_video(platform, data, settings, *path);
    if (!video.texture_made) return {false, platform.error_text(), false, *path};
    std::fputs(presenter_line(*path, platform.renderer_name()).c_str(), stdout);
    std::fflush(stdout);
    return {true, {}, video.vsync, *path};
}

// The launcher is a Windows program; elsewhere the player starts keld itself.
#ifdef _WIN32
constexpr bool kLauncherBuilt = true;
#else
constexpr bool kLauncherBuilt = false;
#endif

// An answer on the standard streams: the text and the exit code. A Windows GUI program
// started from Explorer has no console, so there the answer comes in a box.
int answer(Platform& platform, const std::string& text, int code) {
    if (!platform.connect_text_output()) {
        platform.show_choice_box(code == 0 ? BoxKind::information : BoxKind::error, kTitle, text, {"OK"});
        return code;
    }
    std::fputs(text.c_str(), code == 0 ? stdout : stderr);
    return code;
}

bool exists(const std::string& file) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(gw2::path_from_host(file), ignored));
}

// --help, --version and mistakes on the command line end the run before anything opens.
std::optional<int> answer_without_playing(Platform& platform, const std::vector<std::string>& args, DataLayout layout) {
    const CommandLineRequest request = command_line_request(args);
    switch (request.kind) {
    case CommandLineRequest::play:
        // A recording is never written over: it may be the one a bug report needs.
        if (!request.record.empty() && exists(request.record)) {
            return answer(platform, record_exists_text(request.record), 2);
        }
        return std::nullopt;
    case CommandLineRequest::help: return answer(platform, help_text(layout, platform.base_folder()), 0);
    case CommandLineRequest::version:
        return answer(platform, version_text(platform.backend_name(), platform.library_version()), 0);
    case CommandLineRequest::unknown_option: return answer(platform, unknown_option_text(request.option), 2);
    case CommandLineRequest::missing_file: return answer(platform, missing_file_text(request.option), 2);
    case CommandLineRequest::record_with_playback: return answer(platform, record_with_playback_text(), 2);
    }
    return std::nullopt;
}

// Without a display SDL falls back to a video driver that shows nothing (Debian's SDL2 to
// "offscreen"), and the game would play unseen, with no way to end it. A driver the
// player named is what they asked for. Returns why the run cannot go on, or "".
std::string missing_display(Platform& platform) {
    for (const char* variable : {"SDL_VIDEODRIVER", "SDL_VIDEO_DRIVER"}) {
        const char* named = std::getenv(variable);
        if (named != nullptr && *named != '\0') return {};
    }
    const std::string driver = platform.video_driver();
    if (driver != "offscreen" && driver != "dummy") return {};
    return "no display was found (SDL chose its " + driver + " video driver, which shows no window)";
}

// What the message for an unusable Game folder offers: the launcher where it comes with
// the program, else keld-tool's sample game where keld-tool is installed.
MissingGameHelp missing_game_help(const std::string& program_folder, const std::filesystem::path& data_base) {
    MissingGameHelp help;
    help.launcher = kLauncherBuilt;
    help.keld_tool = find_program("keld-tool", program_folder.empty() ? "" : gw2::path_from_host(program_folder));
    help.sample = data_base / "Sample";
    return help;
}

// The folder that holds Game and Assets.
std::filesystem::path data_base_folder(const std::string& program_folder, const DataFolders& folders,
                                       DataLayout layout) {
    if (layout == DataLayout::preference_folder && !folders.preference.empty()) return folders.preference;
    return find_base_folder(program_folder);
}

// A recording to play, read and checked against the data before any window opens.
std::optional<Recording> read_playback(const std::filesystem::path& path, const gw2::GameData& data) {
    if (path.empty()) return std::nullopt;
    const gw2::Bytes text = gw2::read_whole_file(path);
    Recording recording = parse_recording(std::string(text.begin(), text.end()));
    check_recording_data(recording, gw2::crc32(data.image));
    return recording;
}

// The recording or the playback of a session, around the Machine it listens to or feeds.
class SessionParts {
public:
    SessionParts(const SessionFiles& files, std::optional<Recording> playback) : files_(files) {
        if (!playback) return;
        panel_.emplace(playback->start.control_panel);
        playback_.emplace(*playback);
        seed_ = playback->start.seed;
    }

    // Before the game thread starts; throws gw2::Error when the recording cannot be written.
    GameSetup start(Machine& machine, const std::filesystem::path& control_panel_path, GameWatch& watch) {
        // A played-back session starts from its recording's seed; any other from the clock,
        // written down when recording, so that a replay draws the same.
        GameSetup setup{control_panel_path, playback_ ? seed_ : clock_seed(), &watch};
        if (panel_) setup.control_panel_path = panel_->path();
        if (!playback_ && !files_.record.empty()) {
            recorder_.emplace(machine, files_.record,
                              recording_start(machine.data, setup.random_seed, control_panel_path));
        }
        return setup;
    }

    Session session() { return {recorder_ ? &*recorder_ : nullptr, playback_ ? &*playback_ : nullptr}; }

    // Completes the recording, whichever way the session ended, and says how far a playback
    // got, which otherwise ends without a word. Returns "" or why the recording could not be
    // written to the end.
    std::string finish(const Machine& machine, bool game_ended, const GameWatch& watch) {
        if (playback_) {
            std::fprintf(stderr, "keld: playback ended after %llu of the recording's %d ticks\n",
                         static_cast<unsigned long long>(machine.ticks_run()), playback_->ticks());
        }
        if (!recorder_) return "";
        recorder_->finish(session_end(machine, game_ended, watch));
        return recorder_->failure_message();
    }

private:
    SessionFiles files_;
    std::int32_t seed_ = 0;
    std::optional<ControlPanelCopy> panel_;
    std::optional<Playback> playback_;
    std::optional<Recorder> recorder_;
};

// Saves the settings as soon as a pass has changed them, besides at the end: a run that is
// stopped without reaching its end (a browser's tab closed, a process killed) keeps what
// the player set.
class SettingsKeeper {
public:
    SettingsKeeper(const ProgramSteps& steps, std::filesystem::path file, const Settings& settings)
        : steps_(steps), file_(std::move(file)), saved_(gw2::format_settings(settings)) {}

    void save_if_changed(const Settings& settings) {
        if (file_.empty()) return;
        std::string text = gw2::format_settings(settings);
        if (text == saved_) return;
        steps_.save_settings(file_, settings);
        saved_ = std::move(text);
    }

private:
    const ProgramSteps& steps_;
    std::filesystem::path file_;
    std::string saved_;
};

int run(Platform& platform, const std::vector<std::string>& args, const ProgramSteps& steps) {
    if (const std::optional<int> code = answer_without_playing(platform, args, steps.layout)) {
        std::fflush(stdout);
        return *code;
    }
    if (!platform.init()) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", platform.error_text().c_str());
        platform.shut_down();
        return 1;
    }
    if (const std::string reason = missing_display(platform); !reason.empty()) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", reason.c_str());
        platform.shut_down();
        return 1;
    }
    const auto fail = [&platform] {
        platform.shut_down();
        return 1;
    };

    DataFolders folders;
    folders.preference = gw2::path_from_host(platform.preference_folder(gw2::kOrganisationName, gw2::kApplicationName));
    Settings settings;
    if (!folders.preference.empty()) steps.load_settings(folders.preference / gw2::kSettingsFileName, settings);
    SessionFiles files;
    apply_command_line(args, settings, folders.data_folder_override, files);
    const std::string program_folder = platform.base_folder();
    const std::filesystem::path base = data_base_folder(program_folder, folders, steps.layout);
    folders.game = base / gw2::kGameFolderName;
    folders.assets = base / gw2::kAssetsFolderName;
    folders.missing_game_help = missing_game_help(program_folder, base);

    // Owned here so that it outlives the Machine and the game thread.
    gw2::GameData data;
    std::filesystem::path control_panel_path;
    const ShowError show = [&platform](const std::string& text, const std::filesystem::path& folder) {
        show_error(platform, text, folder);
    };
    if (!steps.prepare_data(folders, data, control_panel_path, show)) return fail();
    std::optional<Recording> playback;
    try {
        playback = read_playback(files.playback, data);
    } catch (const std::exception& error) {
        show_error(platform, error.what());
        return fail();
    }

    const StartedWindow window =
        open_window_and_video(platform, data, settings, static_cast<PresenterSetting>(settings.presenter));
    if (!window.ok) {
        show_error(platform, "Cannot open a window: " + window.error);
        return fail();
    }
    platform.open_audio(SoundOutput::kSampleRate); // without it the game is silent
    platform.open_first_gamepad();                 // without one the keyboard plays

    GameWatch watch; // outlives the game thread, which writes to it as it unwinds
    Machine machine(data);
    // Destroyed before the Machine: the recorder listens to it.
    SessionParts parts(files, std::move(playback));
    const GameSetup setup = parts.start(machine, control_panel_path, watch);
    machine.start_game_thread(
        [&data, setup, run_game = steps.run_game](Machine& game_machine) { run_game(game_machine, data, setup); });

    const std::filesystem::path screenshots = folders.preference.empty() ? "" : folders.preference / "screenshots";
    MainLoop loop(platform, machine, settings, window.vsync, parts.session(), screenshots, window.path);
    // A state loaded starts the game thread again, with the same setup and the state.
    const StateControl::GameStarter start_from = [&data, setup,
                                                  run_game = steps.run_game](std::shared_ptr<const SaveState> state) {
        GameSetup from_state = setup;
        from_state.state = std::move(state);
        return [&data, from_state, run_game](Machine& game_machine) { run_game(game_machine, data, from_state); };
    };
    StateControl states(machine, data, loop.synthesis(), watch, start_from,
                        StateSlots(folders.preference.empty() ? "" : folders.preference / "states"),
                        parts.session().recorder);
    loop.set_states(&states);
    SettingsKeeper keeper(steps, folders.preference.empty() ? "" : folders.preference / gw2::kSettingsFileName,
                          settings);
    try {
        while (loop.run_pass()) keeper.save_if_changed(settings);
    } catch (...) {
        parts.finish(machine, loop.game_ended(), watch);
        throw;
    }
    const std::string recording_failure = parts.finish(machine, loop.game_ended(), watch);
    std::string failure = machine.failure_message();
    // The player counts on the recording for a bug report: one that broke off is said.
    if (failure.empty()) failure = recording_failure;
    if (!failure.empty()) show_error(platform, failure);

    if (!folders.preference.empty()) steps.save_settings(folders.preference / gw2::kSettingsFileName, settings);
    platform.shut_down();
    // Leaving the scope destroys the Machine, which stops and joins the game thread,
    // and only then the data.
    return failure.empty() ? 0 : 1;
}

} // namespace

DataLayout built_data_layout() {
#ifdef KELD_PACKAGED_BUILD
    return DataLayout::preference_folder;
#else
    return DataLayout::beside_program;
#endif
}

void show_error(Platform& platform, const std::string& text, const std::filesystem::path& folder_to_open) {
    // A player who started the program from a terminal, or over SSH, reads it there.
    platform.connect_text_output();
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    // A full-screen window that no longer draws could cover the box, with no way to reach it.
    platform.hide_window();
    if (folder_to_open.empty() || !can_open_folders()) {
        platform.show_error_box(kTitle, text);
        return;
    }
    constexpr int kOpen = 0;
    if (platform.show_choice_box(BoxKind::error, kTitle, text, {"Open the folder", "Close"}) != kOpen) return;
    if (!platform.open_url(file_url(folder_to_open))) {
        std::fprintf(stderr, "keld: could not open %s: %s\n", gw2::path_text(folder_to_open).c_str(),
                     platform.error_text().c_str());
    }
}

int run_program(Platform& platform, const std::vector<std::string>& args, const ProgramSteps& steps) {
    try {
        return run(platform, args, steps);
    } catch (const std::exception& error) {
        show_error(platform, error.what());
        platform.shut_down();
        return 1;
    }
}

} // namespace keld
