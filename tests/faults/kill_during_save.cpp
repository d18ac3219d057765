// Kills a child process with SIGKILL at random moments while it saves keld.ini or
// CTLPANEL.GW2 over and over with the programs' own save code, turn about two different
// contents, and after every kill looks at the file: it must be one of the two contents,
// whole, never torn and never empty.
//
// Usage: kill_during_save settings FOLDER KILLS          (the game program's save)
//        kill_during_save launcher-settings FOLDER KILLS (the launcher's save)
//        kill_during_save control-panel FOLDER KILLS DATA_FOLDER
// Prints the counts; exits 1 when a file was torn, missing or empty.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "assets/data_set.h"
#include "formats/file_io.h"
#include "formats/game_data.h"
#include "game/game.h"
#include "launcher/settings_file.h"
#include "machine/machine.h"
#include "shell/settings.h"

namespace {

using SaveFn = std::function<void(int which)>;

// Every byte differs between the two, so that a file made of pieces of both is seen.
const keld::Settings kSettings[2] = {{true, false, true}, {false, true, false}};

keld::ControlPanel control_panel(int which) {
    keld::ControlPanel panel;
    if (which == 1) {
        panel.scan_codes = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A};
        panel.high_score = 0xEEDDCCBB;
    } else {
        panel.high_score = 0x01020304;
    }
    return panel;
}

// In the child: saves for ever, telling the parent through `ready` once the first save
// has returned, so that every kill lands in the loop and not in the start of the process.
[[noreturn]] void save_for_ever(const SaveFn& save, int ready, int first) {
    for (long n = 0;; ++n) {
        save(static_cast<int>((n + first) % 2));
        if (n == 0) {
            const char byte = 1;
            if (write(ready, &byte, 1) != 1) std::_Exit(3);
        }
    }
}

struct Counts {
    int kills = 0;
    int torn = 0;
    int leftovers = 0; // kills after which a temporary file lay beside the saved one
};

bool kill_once(const SaveFn& save, std::mt19937& random, int first) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(pipe_ends[0]);
        save_for_ever(save, pipe_ends[1], first);
    }
    close(pipe_ends[1]);
    char byte = 0;
    const bool started = read(pipe_ends[0], &byte, 1) == 1;
    close(pipe_ends[0]);
    // Up to 2 ms: a few to a few dozen saves, so the kill falls anywhere in one.
    if (started) usleep(std::uniform_int_distribution<unsigned>(0, 2000)(random));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return started;
}

int run(const std::filesystem::path& folder, const std::string& name, const std::string expected[2], const SaveFn& save,
        int kills, const char* saver) {
    std::filesystem::create_directories(folder);
    std::set<std::filesystem::path> there_before;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) there_before.insert(entry.path());
    there_before.insert(folder / name);
    const std::string path = folder / name;
    std::mt19937 random(std::random_device{}());
    Counts counts;
    // After the asked number, more kills until one leaves a temporary file behind, so that
    // the later start that follows meets one (a few in a hundred kills do).
    bool leftover = false;
    for (; counts.kills < kills || (!leftover && counts.kills < kills + 1000); ++counts.kills) {
        if (!kill_once(save, random, counts.kills % 2)) {
            std::fprintf(stderr, "the saving child did not start\n");
            return 1;
        }
        std::string text;
        try {
            const gw2::Bytes bytes = gw2::read_whole_file(path);
            text.assign(bytes.begin(), bytes.end());
        } catch (const std::exception& error) {
            std::fprintf(stderr, "after kill %d: %s\n", counts.kills + 1, error.what());
        }
        if (text != expected[0] && text != expected[1]) {
            ++counts.torn;
            std::fprintf(stderr, "after kill %d %s is torn or empty (%zu bytes)\n", counts.kills + 1, name.c_str(),
                         text.size());
        }
        leftover = false;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            leftover = leftover || !there_before.contains(entry.path());
        }
        if (leftover) ++counts.leftovers;
    }
    std::printf("%s by %s: %d kills, torn files: %d, kills that left a temporary file beside it: %d%s\n", name.c_str(),
                saver, counts.kills, counts.torn, counts.leftovers, leftover ? ", the last one among them" : "");
    return counts.torn == 0 ? 0 : 1;
}

std::string panel_bytes(int which) {
    const keld::ControlPanel panel = control_panel(which);
    std::string bytes(panel.scan_codes.begin(), panel.scan_codes.end());
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((panel.high_score >> shift) & 0xFF);
    return bytes;
}

std::string settings_text(const keld::Settings& settings) {
    const auto digit = [](bool on) { return on ? "1\n" : "0\n"; };
    return std::string("fullscreen=") + digit(settings.fullscreen) + "square_pixels=" + digit(settings.square_pixels) +
           "soft_sound=" + digit(settings.soft_sound);
}

} // namespace

int main(int argc, char* argv[]) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (argc == 4 && what == "settings") {
        const std::filesystem::path folder = argv[2];
        const std::string expected[2] = {settings_text(kSettings[0]), settings_text(kSettings[1])};
        const SaveFn save = [&](int which) { keld::save_settings(folder / "keld.ini", kSettings[which]); };
        return run(folder, "keld.ini", expected, save, std::atoi(argv[3]), "the game program");
    }
    if (argc == 4 && what == "launcher-settings") {
        const std::filesystem::path folder = argv[2];
        // The launcher keeps keys it does not know; a longer file than the game's.
        const gw2::SettingsMap maps[2] = {
            {{"fullscreen", "1"}, {"soft_sound", "0"}, {"square_pixels", "1"}, {"zoom", "window of 4"}},
            {{"fullscreen", "0"}, {"soft_sound", "1"}, {"square_pixels", "0"}, {"zoom", "other"}}};
        const std::string expected[2] = {gw2::format_settings_map(maps[0]), gw2::format_settings_map(maps[1])};
        const SaveFn save = [&](int which) { keld::launcher::save_settings_map(folder / "keld.ini", maps[which]); };
        return run(folder, "keld.ini", expected, save, std::atoi(argv[3]), "the launcher");
    }
    if (argc == 5 && what == "control-panel") {
        const std::filesystem::path folder = argv[2];
        gw2::GameData data = gw2::load_game_data(argv[4]);
        keld::Machine machine(data);
        keld::GameOptions options;
        options.control_panel_path = folder / "CTLPANEL.GW2";
        keld::Game game(machine, data, options);
        const std::string expected[2] = {panel_bytes(0), panel_bytes(1)};
        const SaveFn save = [&](int which) {
            game.control_panel = control_panel(which);
            if (!game.save_control_panel()) std::_Exit(4);
        };
        return run(folder, "CTLPANEL.GW2", expected, save, std::atoi(argv[3]), "the game");
    }
    std::fprintf(stderr, "usage: kill_during_save settings|launcher-settings FOLDER KILLS\n"
                         "       kill_during_save control-panel FOLDER KILLS DATA_FOLDER\n");
    return 2;
}
