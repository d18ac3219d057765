#include "shell/game_runner.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace keld {

namespace {

// A few of the game's sprites: the hero first.
constexpr std::array<std::size_t, 4> kShownSprites = {1, 40, 80, 120};
constexpr std::int32_t kSpriteGap = 12; // pixels

// The title picture with a framed window over it that holds a few lines of text and a
// row of sprites, drawn once with the drawing primitives.
void draw_still_screen(Machine& machine, const gw2::GameData& data) {
    machine.clear_screen(0);
    machine.draw_picture(data.title1, 0, 0);

    // Text is XORed onto the window's white inside: colour 15 ("P") shows black and
    // colour 14 ("O") dark blue.
    constexpr std::array<std::string_view, 3> kLines = {
        "\x7fPGrimwold", "\x7fOThe window, the frame and the", "\x7fOsprites are drawn by this port."};
    // Below the picture's title, above its ground.
    constexpr std::int32_t kInnerWidth = 32;
    constexpr std::int32_t kInnerHeight = 9;
    machine.centre_row = 13;
    machine.draw_window(kInnerWidth, kInnerHeight);
    const std::int32_t inside_bottom = machine.cursor_y + kInnerHeight * 8;
    machine.cursor_y += 2;
    for (const std::string_view line : kLines) {
        machine.print_centred(line);
        machine.cursor_y += 10;
    }

    std::int32_t width = 0;
    for (const std::size_t index : kShownSprites) {
        if (index < data.sprites.size()) width += data.sprites[index].width + kSpriteGap;
    }
    std::int32_t x = (machine.window_left + machine.window_right - width + kSpriteGap) / 2;
    for (const std::size_t index : kShownSprites) {
        if (index >= data.sprites.size()) continue;
        const gw2::Sprite& sprite = data.sprites[index];
        machine.draw_sprite(sprite, x, inside_bottom - 4 - sprite.height, false);
        x += sprite.width + kSpriteGap;
    }
}

} // namespace

// Until the game itself runs here, a still screen shows that the data was loaded and
// that frames are drawn, handed over and presented.
void run_game(Machine& machine, const gw2::GameData& data, const std::string&) {
    draw_still_screen(machine, data);
    for (;;) machine.hand_over_frame();
}

} // namespace keld
