#include "game/game.h"

#include <algorithm>
#include <array>

namespace keld {

namespace {

constexpr int kEsc = 1;
constexpr int kTab = 15;
constexpr int kF1 = 59;
constexpr int kF2 = 60;
constexpr int kF3 = 61;
constexpr int kF4 = 62;
constexpr int kF5 = 63;
constexpr int kF12 = 88;

// The letters held with F12 for the debugging aids.
constexpr int kKeyJ = 0x24; // invincibility on and off
constexpr int kKeyK = 0x25; // a pause
constexpr int kKeyL = 0x26; // single-tick mode
constexpr int kKeyU = 0x16; // go to a level
constexpr int kKeyH = 0x23; // a handful of points

constexpr std::uint16_t kQuitQuestion = 761;
constexpr std::uint16_t kSoundQuestion = 730;
constexpr std::uint16_t kEndGameQuestion = 743;
constexpr std::uint16_t kMortalText = 679;
constexpr std::uint16_t kInvincibleText = 692;
constexpr std::uint16_t kWarpQuestion = 704;
constexpr int kBonusPoints = 5; // the points table's 1600

constexpr std::uint16_t kStepText = 2075;

constexpr std::uint16_t kStatusScore = 774;
constexpr std::uint16_t kStatusAfterScore = 781;
constexpr std::uint16_t kStatusBest = 784;
constexpr std::uint16_t kStatusAfterBest = 796;
constexpr std::uint16_t kStatusLives = 799;
constexpr std::int32_t kMostLivesShown = 8;
constexpr std::size_t kLifeSprite = 1;

constexpr std::uint16_t kHelpTitle = 314;
constexpr std::uint16_t kHelpSubtitle = 339;
constexpr std::array<std::uint16_t, 11> kHelpLines = {365, 387, 417, 438, 456, 468, 490, 513, 540, 563, 584};
constexpr std::uint16_t kHelpFooter = 606;

} // namespace

bool Game::handle_special_keys() {
    if (machine.last_scan == 0) return false;
    bool acted = true;
    switch (machine.last_scan & 0x7F) {
    case kEsc:
        if (ask(12, kQuitQuestion) == 'Y') {
            save_control_panel(); // a failed save does not keep the player from leaving
            if (options.on_quit) options.on_quit(std::string());
            throw QuitProgram{};
        }
        break;
    case kTab:
        if (!in_level) return false;
        machine.clear_keyboard();
        show_status();
        break;
    case kF1:
        machine.clear_keyboard();
        show_help();
        break;
    case kF2: {
        const int answer = ask(13, kSoundQuestion);
        if (answer == 'N') machine.sound_on = false;
        if (answer == 'Y') machine.sound_on = true;
        break;
    }
    case kF3:
        machine.clear_keyboard();
        configure_keys();
        break;
    case kF4:
        machine.clear_keyboard();
        choose_pad_buttons();
        break;
    case kF5:
        if (ask(18, kEndGameQuestion) == 'Y') abort_game = true;
        break;
    case kF12:
        if (machine.keys[kKeyJ]) {
            open_window(12, 1);
            machine.print_centred(text(world.invincible ? kMortalText : kInvincibleText));
            wait_acknowledge();
            world.invincible = !world.invincible;
        } else if (machine.keys[kKeyK]) {
            wait_acknowledge();
        } else if (machine.keys[kKeyL]) {
            frame_step = true;
        } else if (machine.keys[kKeyU] && in_level) {
            open_window(24, 1);
            machine.print(text(kWarpQuestion));
            const int answer = prompt_key();
            if (answer >= '1' && answer <= '8') {
                // Ends the level as finished; play_game's step to the next level then lands
                // on the number typed.
                level = answer - '1';
                world.outcome = kLevelDone;
            }
        } else if (machine.keys[kKeyH] && in_level) {
            world.award_points(world.player.x, world.player.y, kBonusPoints);
        } else {
            acted = false;
        }
        break;
    default: acted = false; break;
    }
    // When nothing happened the key stays unread for whoever looks next.
    if (acted) machine.clear_keyboard();
    return acted;
}

void Game::frame_step_pause() {
    machine.draw_box(15, 0, 24, 2);
    machine.print("1");
    machine.print(text(kStepText));
    prompt_key();
    if ((machine.last_scan & 0x7F) == kEsc) frame_step = false;
}

void Game::show_status() {
    open_window(14, 14);
    machine.cursor_y += 4;
    machine.print_centred(text(kStatusScore));
    machine.print_centred(number_text(world.score));
    machine.print(text(kStatusAfterScore));
    machine.print_centred(text(kStatusBest));
    machine.print_centred(number_text(control_panel.high_score));
    machine.print(text(kStatusAfterBest));
    machine.print_centred(text(kStatusLives));
    // The spare lives, centred: the one in play is not drawn.
    const std::int32_t n = std::min(world.lives, kMostLivesShown);
    if (data.sprites.size() > kLifeSprite) {
        for (std::int32_t i = 1; i <= n - 1; ++i) {
            machine.draw_sprite(data.sprites[kLifeSprite], 164 - 8 * n + 16 * (i - 1), machine.cursor_y, false);
        }
    }
    wait_acknowledge();
}

void Game::show_help() {
    machine.draw_window(30, 22);
    machine.print_centred(text(kHelpTitle));
    machine.print_centred(text(kHelpSubtitle));
    for (const std::uint16_t line : kHelpLines) machine.print(text(line));
    machine.print_centred(text(kHelpFooter));
    prompt_key();
}

} // namespace keld
