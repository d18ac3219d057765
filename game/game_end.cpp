#include "game/game.h"

#include <array>

#include "game/texts.h"
#include "machine/scan_codes.h"
#include "world/object_kinds.h"
#include "world/sounds.h"

namespace keld {

namespace {

// A death shows a run of consecutive bitmaps, chosen by the cause in the level's outcome.
struct DeathAnimation {
    int outcome;
    std::size_t first_bitmap;
    std::size_t count;
};
// The mound's and the hopper's runs lie the other way round in the bitmap list; bitmap 4
// is spare.
constexpr std::array<DeathAnimation, 8> kDeathAnimations = {{
    {death::kEnemyBolt, 0, 4},
    {death::kFlipper, 5, 5},
    {death::kCrawler, 10, 5},
    {death::kSpider, 15, 5},
    {death::kMound, 25, 5},
    {death::kHopper, 20, 5},
    {death::kBossAndBrood, 30, 5},
    {death::kDeadlyTile, 35, 5},
}};
constexpr int kTicksPerDeathBitmap = 20;

constexpr int kGameOverTicks = 120;

constexpr std::size_t kEndingBitmap = 40;
constexpr std::int32_t kEndingX = 56;
constexpr std::int32_t kEndingY = 8;
constexpr int kEndingPictureTicks = 180;

// The ending's message windows: how far down the text starts, then which of the
// ending's lines it shows.
struct EndingMessage {
    std::int32_t offset;
    std::size_t first_line;
    std::size_t count;
};
constexpr std::array<EndingMessage, 5> kEndingMessages = {{
    {0, 0, 4},
    {0, 4, 4},
    {9, 8, 2},
    {4, 10, 3},
    {14, 13, 1},
}};

// The high-score screen's texts, top to bottom.

constexpr std::int32_t kFirstLevelOffered = 3; // a game ended on level 3 offers level 2

} // namespace

void Game::death_sequence() {
    machine.play_sound(sound::kDeath);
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
        if (machine.keys[xt::kEsc]) return;
        wait_ticks(kTicksPerDeathBitmap - 1);
    }
}

void Game::game_over() {
    open_window(17, 3);
    machine.cursor_y += 8;
    machine.print_centred(text(texts::kGameOverText));
    machine.play_sound(sound::kGameOver);
    machine.wait_sound();
    wait_ticks(kGameOverTicks);
}

void Game::ending_story() {
    if (data.bitmaps.size() > kEndingBitmap) machine.draw_picture(data.bitmaps[kEndingBitmap], kEndingX, kEndingY);
    wait_ticks(kEndingPictureTicks);
    for (const EndingMessage& message : kEndingMessages) {
        show_message(message.offset, std::span(texts::kEndingLines).subspan(message.first_line, message.count));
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
        machine.print_centred(text(texts::kRecordTitle));
        machine.cursor_y += 5;
        machine.print_centred(text(texts::kRecordScore));
        machine.print_centred(number_text(world.score));
        machine.print(text(texts::kRecordAfterScore));
        machine.print_centred(text(texts::kRecordOld));
        machine.print_centred(number_text(old_record));
        machine.print(text(texts::kRecordAfterOld));
        machine.cursor_y += 5;
        machine.print_centred(text(texts::kRecordPraise));
        machine.print_centred(text(texts::kRecordPraise2));
        wait_acknowledge();
    }

    // Nothing to continue after the ending, after a game the player ended himself, or
    // before there is a level behind the first one worth going back to.
    if (abort_game || level < kFirstLevelOffered || level > gw2::kLevelCount) return;

    machine.draw_box(7, 20, 32, 23);
    machine.cursor_y += 3;
    machine.print_centred(text(texts::kContinueBefore) + number_text(static_cast<std::uint32_t>(level - 1)) +
                          text(texts::kContinueAfter));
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
