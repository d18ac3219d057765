#include "game/game.h"

#include <array>

namespace keld {

namespace {

constexpr int kEscKey = 0x01;

constexpr int kDeathSound = 10;
constexpr int kGameOverSound = 9;

// A death shows a run of consecutive bitmaps, chosen by the cause in the level's outcome.
struct DeathAnimation {
    int outcome;
    std::size_t first_bitmap;
    std::size_t count;
};
// The kind-6 and kind-7 runs lie the other way round in the bitmap list; bitmap 4 is spare.
constexpr std::array<DeathAnimation, 8> kDeathAnimations = {{
    {-1, 0, 4},
    {-2, 5, 5},
    {-3, 10, 5},
    {-4, 15, 5},
    {-5, 25, 5},
    {-6, 20, 5},
    {-7, 30, 5},
    {-8, 35, 5},
}};
constexpr int kTicksPerDeathBitmap = 20;

constexpr std::uint16_t kGameOverText = 2081;
constexpr int kGameOverTicks = 120;

constexpr std::size_t kEndingBitmap = 40;
constexpr std::int32_t kEndingX = 56;
constexpr std::int32_t kEndingY = 8;
constexpr int kEndingPictureTicks = 180;

// The ending's message windows: how far down the text starts, then its lines.
struct EndingMessage {
    std::int32_t offset;
    std::array<std::uint16_t, 4> texts;
    std::size_t count;
};
constexpr std::array<EndingMessage, 5> kEndingMessages = {{
    {0, {1033, 1051, 1080, 1101}, 4},
    {0, {1117, 1140, 1167, 1189}, 4},
    {9, {1211, 1239}, 2},
    {4, {1269, 1297, 1322}, 3},
    {14, {1343}, 1},
}};

// The high-score screen's texts, top to bottom.
constexpr std::uint16_t kRecordTitle = 2099;
constexpr std::uint16_t kRecordScore = 2116;
constexpr std::uint16_t kRecordAfterScore = 2123;
constexpr std::uint16_t kRecordOld = 2126;
constexpr std::uint16_t kRecordAfterOld = 2131;
constexpr std::uint16_t kRecordPraise = 2133;
constexpr std::uint16_t kRecordPraise2 = 2151;

constexpr std::uint16_t kContinueBefore = 2152; // then the level number
constexpr std::uint16_t kContinueAfter = 2173;
constexpr std::int32_t kFirstLevelOffered = 3; // a game ended on level 3 offers level 2
constexpr std::int32_t kLastLevel = 8;

} // namespace

void Game::death_sequence() {
    machine.play_sound(kDeathSound);
    const DeathAnimation* animation = nullptr;
    for (const DeathAnimation& candidate : kDeathAnimations) {
        if (candidate.outcome == world.outcome) animation = &candidate;
    }
    if (animation == nullptr) return;

    // Over the hero, on the view as the last tick left it; the left edge on a byte of the
    // planar screen. The arithmetic is unsigned so that a hero left of the camera's tile
    // wraps as the masks expect instead of shifting in sign bits.
    const auto hero_x = static_cast<std::uint32_t>(world.player.x);
    const auto hero_y = static_cast<std::uint32_t>(world.player.y);
    const auto camera_x = static_cast<std::uint32_t>(world.player.camera_x) & 0xFF00u;
    const auto camera_y = static_cast<std::uint32_t>(world.player.camera_y) & 0xFF00u;
    const auto x = static_cast<std::int32_t>((((hero_x - camera_x) >> 7) & 0x1FFu) * 8) - 16;
    const auto y = static_cast<std::int32_t>(((hero_y - camera_y) >> 4) & 0xFFFu) - 8;

    for (std::size_t i = 0; i < animation->count; ++i) {
        const std::size_t b = animation->first_bitmap + i;
        if (b < data.bitmaps.size()) machine.draw_picture(data.bitmaps[b], x, y); // a missing one still takes its time
        machine.hand_over_frame();
        if (machine.keys[kEscKey]) return;
        wait_ticks(kTicksPerDeathBitmap - 1);
    }
}

void Game::game_over() {
    open_window(17, 3);
    machine.cursor_y += 8;
    machine.print_centred(text(kGameOverText));
    machine.play_sound(kGameOverSound);
    machine.wait_sound();
    wait_ticks(kGameOverTicks);
}

void Game::ending_story() {
    if (data.bitmaps.size() > kEndingBitmap) machine.draw_picture(data.bitmaps[kEndingBitmap], kEndingX, kEndingY);
    wait_ticks(kEndingPictureTicks);
    for (const EndingMessage& message : kEndingMessages) {
        show_message(message.offset, std::span(message.texts).first(message.count));
    }
}

void Game::show_message(std::int32_t offset, std::span<const std::uint16_t> texts) {
    open_window(28, 5);
    machine.cursor_y += offset;
    // Each text starts where the previous one left the cursor; the texts carry their own
    // line breaks.
    for (const std::uint16_t line : texts) machine.print_centred(text(line));
    machine.clear_keyboard();
    wait_acknowledge();
}

void Game::game_end(bool& continue_game) {
    continue_game = false;

    // Only a better score is a record: an equal one leaves the old holder's. It is kept
    // and saved before the screen that shows it: a window closed there keeps the record.
    if (world.score > control_panel.high_score) {
        const std::uint32_t old_record = control_panel.high_score;
        control_panel.high_score = world.score;
        save_control_panel();
        open_window(18, 11);
        machine.cursor_y += 3;
        machine.print_centred(text(kRecordTitle));
        machine.cursor_y += 5;
        machine.print_centred(text(kRecordScore));
        machine.print_centred(number_text(world.score));
        machine.print(text(kRecordAfterScore));
        machine.print_centred(text(kRecordOld));
        machine.print_centred(number_text(old_record));
        machine.print(text(kRecordAfterOld));
        machine.cursor_y += 5;
        machine.print_centred(text(kRecordPraise));
        machine.print_centred(text(kRecordPraise2));
        wait_acknowledge();
    }

    // Nothing to continue after the ending, after a game the player ended himself, or
    // before there is a level behind the first one worth going back to.
    if (abort_game || level < kFirstLevelOffered || level > kLastLevel) return;

    machine.draw_box(7, 20, 32, 23);
    machine.cursor_y += 3;
    machine.print_centred(text(kContinueBefore) + number_text(static_cast<std::uint32_t>(level - 1)) +
                          text(kContinueAfter));
    machine.clear_keyboard();
    int answer = prompt_key();
    if (answer >= 'a' && answer <= 'z') answer -= 32;
    if (answer == 'Y') {
        // play_game adds one as it starts the new game: the level shown in the offer.
        level -= 2;
        keep_level = true;
        continue_game = true;
    }
}

} // namespace keld
