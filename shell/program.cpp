#include "shell/program.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <system_error>
#include <utility>

#include "formats/crc32.h"
#include "formats/file_io.h"
#include "recording/game_watch.h"
#include "recording/recorder.h"
#include "shell/main_loop.h"
#include "shell/video.h"

namespace keld {
namespace {

constexpr const char* kTitle = "Grimwold";
constexpr int kWindowWidth = 960;
constexpr int kWindowHeight = 720;

// The folder of the executable, or else the working folder.
std::filesystem::path find_base_folder(Platform& platform) {
    const std::string base = platform.base_folder();
    if (!base.empty()) return gw2::path_from_host(base);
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

// --help, --version and mistakes on the command line end the run before anything opens.
std::optional<int> answer_without_playing(Platform& platform, const std::vector<std::string>& args, DataLayout layout) {
    const CommandLineRequest request = command_line_request(args);
    switch (request.kind) {
    case CommandLineRequest::play: return std::nullopt;
    case CommandLineRequest::help: std::fputs(help_text(layout, platform.base_folder()).c_str(), stdout); return 0;
    case CommandLineRequest::version: std::fputs(version_text().c_str(), stdout); return 0;
    case CommandLineRequest::unknown_option: std::fputs(unknown_option_text(request.option).c_str(), stderr); return 2;
    case CommandLineRequest::missing_file: std::fputs(missing_file_text(request.option).c_str(), stderr); return 2;
    }
    return std::nullopt;
}

// The folder that holds Game and Assets.
std::filesystem::path data_base_folder(Platform& platform, const DataFolders& folders, DataLayout layout) {
    if (layout == DataLayout::preference_folder && !folders.preference.empty()) return folders.preference;
    return find_base_folder(platform);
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
        GameSetup setup{control_panel_path, seed_, &watch};
        if (panel_) setup.control_panel_path = panel_->path();
        if (!playback_ && !files_.record.empty()) {
            setup.random_seed = clock_seed(); // written down, so that a replay draws the same
            recorder_.emplace(machine, files_.record,
                              recording_start(machine.data, setup.random_seed, control_panel_path));
        }
        return setup;
    }

    Session session() { return {recorder_ ? &*recorder_ : nullptr, playback_ ? &*playback_ : nullptr}; }

    // Completes the recording, whichever way the session ended.
    void finish(const Machine& machine, bool game_ended, const GameWatch& watch) {
        if (recorder_) recorder_->finish(session_end(machine, game_ended, watch));
    }

private:
    SessionFiles files_;
    std::int32_t seed_ = -1;
    std::optional<ControlPanelCopy> panel_;
    std::optional<Playback> playback_;
    std::optional<Recorder> recorder_;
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
    const std::filesystem::path base = data_base_folder(platform, folders, steps.layout);
    folders.game = base / gw2::kGameFolderName;
    folders.assets = base / gw2::kAssetsFolderName;

    // Owned here so that it outlives the Machine and the game thread.
    gw2::GameData data;
    std::filesystem::path control_panel_path;
    const ShowError show = [&platform](const std::string& text) { show_error(platform, text); };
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
    try {
        while (loop.run_pass()) {
        }
    } catch (...) {
        parts.finish(machine, loop.game_ended(), watch);
        throw;
    }
    parts.finish(machine, loop.game_ended(), watch);
    const std::string failure = machine.failure_message();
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

void show_error(Platform& platform, const std::string& text) {
    // A full-screen window that no longer draws could cover the box, with no way to reach it.
    platform.hide_window();
    // Where no box can be shown (no display), the message still reaches a terminal.
    if (!platform.show_error_box(kTitle, text)) std::fprintf(stderr, "%s\n", text.c_str());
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
