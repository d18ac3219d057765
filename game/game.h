#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "formats/game_data.h"
#include "machine/machine.h"
#include "world/world.h"

// The program flow of the game: titles, the course of a game, the per-tick level loop,
// the controls and the control-panel file, the special keys and the screens between the
// levels. It runs on the game thread and treats the Machine as its hardware; every text it
// shows is the game executable's own, read from the data segment by offset.
namespace keld {

// The key assignment and the high score, as the control-panel file keeps them.
struct ControlPanel {
    // Ten scan codes, one byte each, then the high score as a little-endian 32-bit word.
    static constexpr std::size_t kFileSize = 14;

    // Entries 0 … 7: the keys of the directions 0 (up) … 7 (up-left), clockwise; entry 8
    // jumps, entry 9 fires. The defaults are the keypad, Ctrl and Alt.
    std::array<std::uint8_t, 10> scan_codes = {0x48, 0x49, 0x4D, 0x51, 0x50, 0x4F, 0x4B, 0x47, 0x1D, 0x38};
    std::uint32_t high_score = 0;

    bool operator==(const ControlPanel&) const = default;
};

// What the program shell hands the Game; the game program sets only the control-panel path.
struct GameOptions {
    std::filesystem::path control_panel_path; // empty: the file is neither read nor written
    bool alternate_keys = true;               // Space and Z jump, X fires, unless assigned otherwise
    std::int32_t random_seed = 0; // its low 8 bits start the random index (the shell's comes from the clock)
    bool start_at_level = false;  // run starts a game at first_level before the titles
    std::int32_t first_level = 1;
    std::function<void(const std::string&)> on_quit; // called when the player quits with Esc
};

class Game {
public:
    // Nothing is drawn and no tick passes. The game tables must be installed (the World's
    // hero needs his states).
    Game(Machine& machine, const gw2::GameData& data, GameOptions options);
    // Removes the introduction timer: it refers to the Game.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Titles and games for ever; leaves only by an exception (QuitProgram).
    [[noreturn]] void run();

    // The course of the game.
    void title_sequence();
    void play_game();
    // The level loop: one tick of play and its hand-over, then the special keys. Resuming
    // from a save state starts it after the hand-over.
    void play_level(bool resuming = false);
    // Main thread, between ticks: the game thread waits at the hand-over of a tick of
    // level play, the one point at which a save state holds everything the session needs.
    bool at_tick_boundary() const { return at_tick_boundary_; }

    // Screen operations every screen shares.
    void fade_out(); // 24 ticks
    void fade_in();  // 24 ticks
    // Zooms a window of w × h inner cells open, one size per tick, ending with the cursor
    // at its inner top-left.
    void open_window(std::int32_t w, std::int32_t h);
    static std::string number_text(std::uint32_t n);

    // Controls and the control-panel file.
    bool load_control_panel();
    bool save_control_panel();
    // Once a game's last score is known: a new record goes to the file at once, before the
    // screens that end the game, so that closing the window during them keeps it. The
    // high score in memory stays the old one until the high-score screen has shown it.
    bool save_record();
    PlayerInput read_controls() const;
    void wait_acknowledge();
    int prompt_key();
    int ask(std::int32_t width, std::uint16_t text_offset);
    void configure_keys();
    void print_key_name(int scan_code);
    void choose_pad_buttons();

    // Special keys, status and help.
    bool handle_special_keys();
    void show_status();
    void show_help();
    void frame_step_pause();

    // Level introduction and level view.
    void level_intro();
    void wait_intro();
    void draw_view();

    // Deaths, game over, the ending and the game end.
    void death_sequence();
    void game_over();
    void ending_story();
    void show_message(std::int32_t offset, std::span<const std::uint16_t> texts);
    void game_end(bool& continue_game);

    // The game executable's text at a data-segment offset.
    std::string text(std::uint16_t offset) const;
    // n hand-overs.
    void wait_ticks(int n);

    World world;
    ControlPanel control_panel;
    std::int32_t level = 0; // being played or about to be, 1 … 8 in play
    bool in_level = false;  // play_level runs
    Machine& machine;
    const gw2::GameData& data;
    GameOptions options;
    bool abort_game = false;        // the player chose to end the game
    bool frame_step = false;        // single-tick debug mode
    bool fade_in_pending = false;   // play_level fades in after its first tick
    bool keep_level = false;        // play_game starts at `level`, not at level 1
    std::int32_t intro_ticks = 0;   // sound ticks counted by the introduction timer
    std::int32_t intro_units = 0;   // units of 20 sound ticks
    bool pad_buttons_normal = true; // south button jumps, east or west fires
    bool resume_pending = false;    // run resumes the level loop of a restored save state
    bool on_title = false;          // waits at a hand-over of the title: loading a state drops nothing

private:
    void play_games(bool resuming);
    void start_level();
    void play_tick();
    void set_fade_step(int step);
    bool write_control_panel(const ControlPanel& panel) const;

    bool at_tick_boundary_ = false;
};

} // namespace keld
