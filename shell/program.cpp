#include "shell/program.h"

#include <cstdio>
#include <exception>
#include <system_error>

#include "formats/file_io.h"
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
    if (!base.empty()) return gw2::utf8_to_path(base);
    std::error_code ignored;
    return std::filesystem::current_path(ignored);
}

struct StartedWindow {
    bool ok;
    std::string error;
    bool vsync;
};

StartedWindow open_window_and_video(Platform& platform, const gw2::GameData& data, const Settings& settings) {
    if (!platform.open_window(kTitle, kWindowWidth, kWindowHeight)) {
        return {false, platform.error_text(), false};
    }
    // Without the texture nothing of the game could be seen, so it ends the run like
    // a missing window does.
    const VideoStart video = set_up_video(platform, data, settings);
    if (!video.texture_made) return {false, platform.error_text(), false};
    return {true, {}, video.vsync};
}

int run(Platform& platform, const std::vector<std::string>& args, const ProgramSteps& steps) {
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
    folders.preference = gw2::utf8_to_path(platform.preference_folder("KeldPort", "KELD"));
    Settings settings;
    if (!folders.preference.empty()) steps.load_settings(folders.preference / "keld.ini", settings);
    apply_command_line(args, settings, folders.data_folder_override);
    const std::filesystem::path base = find_base_folder(platform);
    folders.game = base / "Game";
    folders.assets = base / "Assets";

    // Owned here so that it outlives the Machine and the game thread.
    gw2::GameData data;
    std::string control_panel_path;
    const ShowError show = [&platform](const std::string& text) { show_error(platform, text); };
    if (!steps.prepare_data(folders, data, control_panel_path, show)) return fail();

    const StartedWindow window = open_window_and_video(platform, data, settings);
    if (!window.ok) {
        show_error(platform, "Cannot open a window: " + window.error);
        return fail();
    }
    platform.open_audio(SoundOutput::kSampleRate); // without it the game is silent
    platform.open_first_gamepad();                 // without one the keyboard plays

    Machine machine(data);
    machine.start_game_thread([&data, control_panel_path, run_game = steps.run_game](Machine& game_machine) {
        run_game(game_machine, data, control_panel_path);
    });

    MainLoop loop(platform, machine, settings, window.vsync);
    while (loop.run_pass()) {
    }
    const std::string failure = machine.failure_message();
    if (!failure.empty()) show_error(platform, failure);

    if (!folders.preference.empty()) steps.save_settings(folders.preference / "keld.ini", settings);
    platform.shut_down();
    // Leaving the scope destroys the Machine, which stops and joins the game thread,
    // and only then the data.
    return failure.empty() ? 0 : 1;
}

} // namespace

void show_error(Platform& platform, const std::string& text) {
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
