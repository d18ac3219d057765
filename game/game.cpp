#include "game/game.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "formats/load_image_layout.h"
#include "machine/scan_codes.h"
#include "world/sounds.h"

namespace keld {

namespace {

constexpr int kTicksPerFadeStep = 6;

constexpr std::int32_t kStartLives = 4;

// The title's scroll: the second picture lies 320 pixels to the right of the first; the
// view slides over at 4 pixels a tick during ticks 201 … 280 and back during 401 … 480.
constexpr int kTitleScrollStep = 4;
constexpr int kTitleCycleEnd = 480;

} // namespace

Game::Game(Machine& machine_ref, const gw2::GameData& data_ref, GameOptions options_value)
    : machine(machine_ref), data(data_ref), options(std::move(options_value)) {
    if (!options.control_panel_path.empty()) load_control_panel(); // a missing file keeps the defaults
    world.reset_random_per_level = false;
    world.random_index = options.random_seed & 0xFF;
}

Game::~Game() {
    // Runs on the game thread while the main thread waits, so the callback is not running.
    machine.tick_callback = nullptr;
}

void Game::run() {
    if (resume_pending) {
        // The Machine already holds the state's screen and fields.
        resume_pending = false;
        play_games(true);
    } else {
        machine.centre_col = 19;
        machine.centre_row = 11;
        if (options.start_at_level) {
            keep_level = true;
            level = options.first_level - 1;
            play_game();
        }
    }
    for (;;) {
        in_level = false;
        title_sequence();
    }
}

void Game::title_sequence() {
    keep_level = false;
    fade_out();
    machine.clear_screen(0);
    machine.origin_y = machine.origin_x = machine.pan_y = machine.pan_x = 0;
    machine.draw_picture(data.title1, 0, 0);
    machine.draw_picture(data.title2, Machine::kScreenWidth, 0);
    const std::vector<std::uint8_t> kept = machine.pixels; // restored after a special key's window
    fade_in();

    int t = 0;
    std::int32_t scroll = 0;
    for (;;) {
        if (t > 200 && t <= 280) scroll += kTitleScrollStep;
        if (t > 400 && t <= kTitleCycleEnd) scroll -= kTitleScrollStep;
        machine.pan_x = scroll;
        // Windows that special keys open land on the visible part.
        machine.origin_x = scroll & ~7;
        on_title = true;
        machine.hand_over_frame();
        on_title = false;
        if (handle_special_keys()) machine.pixels = kept;
        const PlayerInput input = read_controls();
        if (input.jump || input.fire) break;
        if (machine.keys[xt::kSpace]) break;
        t = t <= kTitleCycleEnd ? t + 1 : 1;
    }

    machine.clear_keyboard();
    machine.play_sound(sound::kTitleStart);
    machine.origin_x = 0; // pan_x stays; the level introduction resets it
    play_game();
}

void Game::play_game() { play_games(false); }

// Resuming enters the loops where a save state was taken: in the level loop, just after a
// tick's hand-over; everything before it in these loops was done by the session that took it.
void Game::play_games(bool resuming) {
    if (!resuming && !keep_level) level = 0;
    bool continue_game = false;
    do {
        if (!resuming) {
            abort_game = false;
            world.new_game();
            world.lives = kStartLives;
            continue_game = false;
            level += 1;
        }

        for (;;) {
            if (!resuming) start_level();
            in_level = true;
            play_level(resuming);
            resuming = false;
            in_level = false;

            if (abort_game) break;
            if (world.outcome < 0) {
                const bool last_life = world.lives == 1;
                const bool game_ends = last_life || level >= gw2::kLevelCount + 1;
                if (game_ends) save_record();
                death_sequence();
                world.lives -= 1;
                if (last_life) {
                    game_over();
                    break;
                }
                if (game_ends) break;
                continue; // the same level again
            }
            level += 1;
            machine.play_sound(sound::kLevelDone);
            if (level > gw2::kLevelCount) {
                save_record();
                if (level == gw2::kLevelCount + 1) ending_story();
                break;
            }
        }

        // A continue lowers `level` so that the increment above lands on the level offered.
        game_end(continue_game);
    } while (continue_game);
}

void Game::start_level() {
    fade_out();
    if (!machine.keys[xt::kEsc]) level_intro(); // holding Esc skips the introduction
    machine.clear_keyboard();
    const int n = std::clamp(level, 1, gw2::kLevelCount);
    world.start_level(data.levels[static_cast<std::size_t>(n - 1)], level);
    if (machine.tick_callback) wait_intro();
    fade_out();
    fade_in_pending = true;
}

void Game::play_level(bool resuming) {
    for (;;) {
        if (!resuming) play_tick();
        resuming = false;
        if (fade_in_pending) {
            // The first frame is drawn while the palette is still black and shown brightening.
            fade_in_pending = false;
            fade_in();
        }
        if (frame_step) frame_step_pause();
        if (handle_special_keys()) draw_view(); // the next tick shows the level without the window
        const bool running = world.outcome == kPlaying || world.outcome == kBossDead;
        if (!running || abort_game) return;
    }
}

void Game::play_tick() {
    world.tick(read_controls());
    for (const std::uint32_t sound : world.sounds) {
        // Numbers past the table are ignored by play_sound; so are those that wrap negative.
        machine.play_sound(static_cast<int>(sound));
    }
    world.sounds.clear();
    draw_view();
    // Only this hand-over is a point at which a save state can be taken.
    struct Boundary {
        bool& flag;
        explicit Boundary(bool& f) : flag(f) { flag = true; }
        ~Boundary() { flag = false; }
    } boundary{at_tick_boundary_};
    machine.hand_over_frame();
}

void Game::set_fade_step(int step) {
    for (int i = 0; i < 16; ++i) {
        const auto offset = static_cast<std::uint16_t>(gw2::kFadeTable + gw2::kFadeStepBytes * step + i);
        machine.palette[static_cast<std::size_t>(i)] = gw2::ds_byte(data.image, offset);
    }
    wait_ticks(kTicksPerFadeStep);
}

void Game::fade_in() {
    for (int step = 0; step <= 3; ++step) set_fade_step(step);
}

void Game::fade_out() {
    for (int step = 3; step >= 0; --step) set_fade_step(step);
}

void Game::open_window(std::int32_t w, std::int32_t h) {
    // From the full size down: each smaller size loses 2 from each dimension above 2.
    std::vector<std::pair<std::int32_t, std::int32_t>> sizes{{w, h}};
    while (sizes.back().first > 2 || sizes.back().second > 2) {
        auto [sw, sh] = sizes.back();
        if (sw > 2) sw -= 2;
        if (sh > 2) sh -= 2;
        sizes.emplace_back(sw, sh);
    }
    for (auto it = sizes.rbegin(); it != sizes.rend(); ++it) {
        machine.hand_over_frame();
        machine.draw_window(it->first, it->second);
    }
}

std::string Game::number_text(std::uint32_t n) { return std::to_string(n); }

std::string Game::text(std::uint16_t offset) const { return gw2::ds_string(data.image, offset); }

void Game::wait_ticks(int n) {
    for (int i = 0; i < n; ++i) machine.hand_over_frame();
}

} // namespace keld
