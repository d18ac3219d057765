/*
 * Acts on the keys that work beside normal play: questions, information screens, key and pad
 * setup, and the F12 debugging aids. handle_special_keys picks a case from machine.last_scan and
 * reports whether it acted; a key it did not act on stays in last_scan. Some cases only set state,
 * such as abort_game, frame_step or world.outcome, and return normally, while a confirmed quit
 * leaves by throwing QuitProgram. frame_step_pause is the other half of F12 with L, as it clears
 * frame_step again.
 */
#include "game/game.h"

#include <algorithm>
#include <array>

#include "game/texts.h"
#include "machine/scan_codes.h"

namespace keld {

namespace {

constexpr int kBonusPointsIndex = 5; // the points table's 1600

// Counts the life in play, so at most seven sprites are drawn.
constexpr std::int32_t kMostLivesShown = 8;
constexpr std::size_t kLifeSprite = 1;

} // namespace

bool Game::handle_special_keys() {
    if (machine.last_scan == 0) return false;
    bool acted = true;
    // XT scan codes set bit 7 on release; masking it makes a press and a release choose the same
    // case.
    switch (machine.last_scan & 0x7F) {
    case xt::kEsc:
        if (ask(12, texts::kQuitQuestion) == 'Y') {
            save_control_panel(); // a failed save does not keep the player from leaving
            if (options.on_quit) options.on_quit(std::string());
            throw QuitProgram{};
        }
        break;
    case xt::kTab:
        if (!in_level) return false;
        machine.clear_keyboard();
        show_status();
        break;
    case xt::kF1:
        machine.clear_keyboard();
        show_help();
        break;
    case xt::kF2: {
        const int answer = ask(13, texts::kSoundQuestion);
        if (answer == 'N') machine.sound_on = false;
        if (answer == 'Y') machine.sound_on = true;
        break;
    }
    case xt::kF3:
        machine.clear_keyboard();
        configure_keys();
        break;
    case xt::kF4:
        machine.clear_keyboard();
        choose_pad_buttons();
        break;
    case xt::kF5:
        if (ask(18, texts::kEndGameQuestion) == 'Y') abort_game = true;
        break;
    // F12 needs a second key held down, and the first match in this order wins. U and H count only
    // in a level; elsewhere they end in the last branch and F12 stays unread.
    case xt::kF12:
        if (machine.keys[xt::kJ]) {
            open_window(12, 1);
            // The text names the state about to begin, because the flag flips only after the
            // player has acknowledged it.
            machine.print_centred(text(world.invincible ? texts::kMortalText : texts::kInvincibleText));
            wait_acknowledge();
            world.invincible = !world.invincible;
        } else if (machine.keys[xt::kK]) {
            wait_acknowledge();
        } else if (machine.keys[xt::kL]) {
            frame_step = true;
        } else if (machine.keys[xt::kU] && in_level) {
            open_window(24, 1);
            machine.print(text(texts::kWarpQuestion));
            const int answer = prompt_key();
            // Typing '3' stores level 2, one below the level wanted. Any other character changes
            // nothing, yet the key still counts as handled.
            if (answer >= '1' && answer < '1' + gw2::kLevelCount) {
                // Ends the level as finished; play_game's step to the next level then lands
                // on the number typed.
                level = answer - '1';
                world.outcome = kLevelDone;
            }
        } else if (machine.keys[xt::kH] && in_level) {
            world.award_points(world.player.x, world.player.y, kBonusPointsIndex);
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
    machine.print(text(texts::kStepText));
    prompt_key();
    // The character from prompt_key is dropped; the scan code decides, so Esc ends single
    // stepping.
    if ((machine.last_scan & 0x7F) == xt::kEsc) frame_step = false;
}

void Game::show_status() {
    open_window(14, 14);
    machine.cursor_y += 4;
    machine.print_centred(text(texts::kStatusScore));
    machine.print_centred(number_text(world.score));
    machine.print(text(texts::kStatusAfterScore));
    machine.print_centred(text(texts::kStatusBest));
    machine.print_centred(number_text(control_panel.high_score));
    machine.print(text(texts::kStatusAfterBest));
    machine.print_centred(text(texts::kStatusLives));
    // The spare lives, centred: the one in play is not drawn.
    const std::int32_t n = std::min(world.lives, kMostLivesShown);
    if (data.sprites.size() > kLifeSprite) {
        for (std::int32_t i = 1; i <= n - 1; ++i) {
            // With n = 4 the three sprites stand at x = 132, 148 and 164; with n = 8 the seven run
            // from 100 to 196. The row's middle sprite position stays at 148.
            machine.draw_sprite(data.sprites[kLifeSprite], 164 - 8 * n + 16 * (i - 1), machine.cursor_y, false);
        }
    }
    wait_acknowledge();
}

void Game::show_help() {
    machine.draw_window(30, 22);
    machine.print_centred(text(texts::kHelpTitle));
    machine.print_centred(text(texts::kHelpSubtitle));
    for (const std::uint16_t line : texts::kHelpLines) machine.print(text(line));
    machine.print_centred(text(texts::kHelpFooter));
    prompt_key();
}

} // namespace keld
