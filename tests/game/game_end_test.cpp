// Deaths, the ending and the game end, run tick by tick on a game thread: which picture a
// death shows and for how long, where it lands, the high score and the offer to continue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/file_io.h"
#include "machine/scan_codes.h"
#include "tests/game/game_rig.h"
#include "tests/support/test_folders.h"

namespace {

using game_test::GameRig;
using game_test::sample_data;
using game_test::seeded_options;
using game_test::type_key_at;
using keld::Game;
using keld::Machine;

using namespace keld::xt;
constexpr std::uint8_t kUntouched = 255; // no colour: marks pixels nothing drew

// The death bitmap drawn at (x, y) of the page, or -1.
int bitmap_at(const Machine& machine, int x, int y) {
    const auto& bitmaps = sample_data().bitmaps;
    for (std::size_t b = 0; b < bitmaps.size(); ++b) {
        const auto& bitmap = bitmaps[b];
        if (game_test::drawn_on_page(machine, bitmap.pixels, bitmap.width, bitmap.height, x, y)) {
            return static_cast<int>(b);
        }
    }
    return -1;
}

struct Shown {
    int bitmap;
    int ticks;
    bool operator==(const Shown&) const = default;
};

// Runs a death with this outcome and the hero at (x, y) with the camera at (cx, cy); returns
// the bitmaps in the order shown with the ticks each stayed, and the hand-overs it took.
struct DeathRun {
    std::vector<Shown> shown;
    int hand_overs = 0;
};

DeathRun run_death(int outcome, int esc_at = -1) {
    GameRig rig;
    rig.start(seeded_options(), [&](Game& game) {
        game.world.player.x = 0x740;
        game.world.player.y = 0x5A0;
        game.world.player.camera_x = 0x150;
        game.world.player.camera_y = 0x1C0;
        game.world.outcome = outcome;
        game.machine.clear_screen(kUntouched);
        game.death_sequence();
    });
    DeathRun run;
    rig.run(400, [&](int hand_overs, Machine& machine) {
        if (hand_overs > 0) {
            // ((0x740 - 0x100) >> 7) * 8 - 16 = 80; ((0x5A0 - 0x100) >> 4) - 8 = 66
            const int b = bitmap_at(machine, 80, 66);
            if (!run.shown.empty() && run.shown.back().bitmap == b) {
                ++run.shown.back().ticks;
            } else {
                run.shown.push_back({b, 1});
            }
        }
        if (hand_overs == esc_at) machine.key_event(kEsc, true);
    });
    EXPECT_TRUE(rig.finished());
    run.hand_overs = rig.hand_overs();
    return run;
}

TEST(DeathSequence, EachCauseShowsItsRunOfBitmapsTwentyTicksEach) {
    struct Case {
        int outcome;
        std::vector<int> bitmaps;
    };
    const std::vector<Case> cases = {
        {-1, {0, 1, 2, 3}},
        {-2, {5, 6, 7, 8, 9}},
        {-3, {10, 11, 12, 13, 14}},
        {-4, {15, 16, 17, 18, 19}},
        {-5, {25, 26, 27, 28, 29}},
        {-6, {20, 21, 22, 23, 24}},
        {-7, {30, 31, 32, 33, 34}},
        {-8, {35, 36, 37, 38, 39}},
        {-9, {}},
        {1, {}},
    };
    for (const Case& c : cases) {
        const DeathRun run = run_death(c.outcome);
        std::vector<Shown> expected;
        for (const int b : c.bitmaps) expected.push_back({b, 20});
        EXPECT_EQ(run.shown, expected) << "outcome " << c.outcome;
        EXPECT_EQ(run.hand_overs, 20 * static_cast<int>(c.bitmaps.size())) << "outcome " << c.outcome;
    }
}

TEST(DeathSequence, EscStopsItAfterTheFirstTickOfTheNextBitmap) {
    // Held from the start: only the first tick of the first bitmap.
    EXPECT_EQ(run_death(-3, 0).shown, (std::vector<Shown>{{10, 1}}));
    // Pressed while the second bitmap stands: the third one shows for one tick.
    EXPECT_EQ(run_death(-3, 25).shown, (std::vector<Shown>{{10, 20}, {11, 20}, {12, 1}}));
}

TEST(DeathSequence, AHeroLeftOfTheCamerasTileDrawsOffThePage) {
    GameRig rig;
    bool drawn = true;
    rig.start(seeded_options(), [&](Game& game) {
        game.world.player.x = 0x2F0; // 16 pixels left of the camera's tile: wraps far right
        game.world.player.camera_x = 0x300;
        game.world.outcome = -1;
        game.machine.clear_screen(kUntouched);
        game.death_sequence();
        drawn = game.machine.pixels != std::vector<std::uint8_t>(game.machine.pixels.size(), kUntouched);
    });
    rig.run(200);
    EXPECT_TRUE(rig.finished());
    EXPECT_FALSE(drawn);
    EXPECT_EQ(rig.hand_overs(), 80) << "the ticks pass all the same";
}

TEST(EndingStory, ShowsThePictureThenFiveMessagesEachAcknowledged) {
    GameRig rig;
    int picture_shown_at = -1;
    rig.start(seeded_options(), [&](Game& game) {
        game.machine.clear_screen(kUntouched);
        game.ending_story();
    });
    int presses = 0;
    rig.run(3000, [&](int hand_overs, Machine& machine) {
        if (picture_shown_at < 0 && bitmap_at(machine, 56, 8) == 40) picture_shown_at = hand_overs;
        // Each message window takes 14 ticks to open; a key then acknowledges it.
        if (hand_overs >= 200 && hand_overs % 40 == 0) {
            machine.key_event(kN, true);
            ++presses;
        }
    });
    ASSERT_TRUE(rig.finished());
    EXPECT_EQ(picture_shown_at, 1);
    EXPECT_EQ(presses, 5);
}

// One game end: the score and the high score, the level where the game ended, whether the
// player ended it with F5, and the answer typed at each prompt.
struct EndCase {
    const char* name;
    std::uint32_t score;
    std::uint32_t high_score;
    int level;
    bool aborted;
    int answer; // typed every 40 ticks: acknowledges the record and answers the offer
    bool record_screen;
    bool continues;
    int level_after;
};

TEST(GameEnd, RecordOnlyForAHigherScoreAndContinueOnlyFromLevelsThreeToEight) {
    const std::vector<EndCase> cases = {
        {"equal score, level 1", 500, 500, 1, false, kY, false, false, 1},
        {"higher score, level 2", 501, 500, 2, false, kY, true, false, 2},
        {"level 3 offers level 2", 0, 0, 3, false, kY, false, true, 1},
        {"level 8 offers level 7", 0, 0, 8, false, kY, false, true, 6},
        {"declined", 0, 0, 5, false, kN, false, false, 5},
        {"after the ending", 9000, 100, 9, false, kY, true, false, 9},
        {"ended with F5", 9000, 100, 5, true, kY, true, false, 5},
    };
    for (const EndCase& c : cases) {
        const gw2::test::TempFolder folder;
        keld::GameOptions options = seeded_options();
        options.control_panel_path = folder.file("CTLPANEL.GW2");
        GameRig rig;
        bool continues = false;
        int level_after = 0;
        bool keep_level = false;
        rig.start(options, [&](Game& game) {
            game.world.score = c.score;
            game.control_panel.high_score = c.high_score;
            game.level = c.level;
            game.abort_game = c.aborted;
            game.game_end(continues);
            level_after = game.level;
            keep_level = game.keep_level;
        });
        rig.run(400, [&](int hand_overs, Machine& machine) {
            type_key_at(hand_overs - hand_overs % 40 + 30, c.answer, hand_overs, machine);
        });
        ASSERT_TRUE(rig.finished()) << c.name;
        EXPECT_EQ(continues, c.continues) << c.name;
        EXPECT_EQ(keep_level, c.continues) << c.name;
        EXPECT_EQ(level_after, c.level_after) << c.name;
        const bool saved = std::filesystem::exists(folder.path() / "CTLPANEL.GW2");
        EXPECT_EQ(saved, c.record_screen) << c.name;
        if (saved) {
            const gw2::Bytes file = gw2::read_whole_file(options.control_panel_path);
            EXPECT_EQ(gw2::read_u32(file, 10), c.score) << c.name;
        }
        if (!c.record_screen && !c.continues && c.answer == kY) {
            EXPECT_EQ(rig.hand_overs(), 0) << c.name << ": nothing shown, nothing waited for";
        }
    }
}

TEST(GameEnd, TheNewRecordIsSavedBeforeTheOfferIsAnswered) {
    const gw2::test::TempFolder folder;
    keld::GameOptions options = seeded_options();
    options.control_panel_path = folder.file("CTLPANEL.GW2");
    GameRig rig;
    rig.start(options, [](Game& game) {
        game.world.score = 70000;
        game.level = 4;
        bool continues = false;
        game.game_end(continues);
    });
    rig.run(100, [&](int hand_overs, Machine& machine) { type_key_at(30, kN, hand_overs, machine); });
    ASSERT_FALSE(rig.finished()) << "the offer waits for its answer";
    const gw2::Bytes file = gw2::read_whole_file(options.control_panel_path);
    EXPECT_EQ(gw2::read_u32(file, 10), 70000u);
    EXPECT_EQ(rig.game()->control_panel.high_score, 70000u);
    rig.run(100, [&](int hand_overs, Machine& machine) { type_key_at(150, kN, hand_overs, machine); });
    EXPECT_TRUE(rig.finished());
}

// The high score in the control-panel file, or -1 when there is no file.
std::int64_t saved_record(const std::string& path) {
    if (!std::filesystem::exists(path)) return -1;
    return gw2::read_u32(gw2::read_whole_file(path), 10);
}

TEST(PlayGame, ANewRecordIsSavedWhenTheGameIsOverAndSurvivesTheWindowClosingAfterIt) {
    // The game's last level ends with 5000 points against a record of 100; the window closes
    // (the Machine goes) some ticks later, during one of the screens that end the game.
    struct Case {
        const char* name;
        int level;
        int outcome; // how the level ends
        int close_after;
    };
    const Case cases[] = {
        {"during the death animation of the last life", 4, -2, 10},
        {"during the game-over message", 4, -2, 150},
        {"at the high-score screen", 4, -2, 400},
        {"during the ending", 8, keld::kLevelDone, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const gw2::test::TempFolder folder;
        keld::GameOptions options = seeded_options();
        options.control_panel_path = folder.file("CTLPANEL.GW2");
        int playing_from = -1;
        int ended_at = -1;
        {
            GameRig rig;
            rig.start(options, [&](Game& game) {
                game.control_panel.high_score = 100;
                game.keep_level = true;
                game.level = c.level - 1;
                game.play_game();
            });
            const auto play = [&](int hand_overs, Machine& machine) {
                Game* game = rig.game();
                const bool playing = game != nullptr && game->in_level && game->world.outcome == keld::kPlaying;
                if (playing && playing_from < 0) playing_from = hand_overs;
                // Past the level's fade-in: the level ends with the next tick.
                if (ended_at < 0 && playing && hand_overs == playing_from + 40) {
                    EXPECT_EQ(saved_record(options.control_panel_path), -1) << "nothing is saved during play";
                    game->world.lives = 1;
                    game->world.score = 5000;
                    game->world.outcome = c.outcome;
                    ended_at = hand_overs;
                }
                // Ends the introduction's wait; the screens after the level are closed before
                // a key can reach them.
                if (ended_at < 0) type_key_at(hand_overs - hand_overs % 40, kY, hand_overs, machine);
            };
            for (int tick = 0; tick < 3000 && (ended_at < 0 || rig.hand_overs() < ended_at + c.close_after); ++tick) {
                rig.run(1, play);
            }
            ASSERT_GE(ended_at, 0);
            ASSERT_FALSE(rig.finished()) << "the game waits at its last screens";
        }
        EXPECT_EQ(saved_record(options.control_panel_path), 5000);
    }
}

TEST(PlayGame, FinishingLevelEightShowsTheEndingAndOffersNoContinue) {
    GameRig rig;
    int level_after = 0;
    rig.start(seeded_options(), [&](Game& game) {
        game.keep_level = true;
        game.level = 7;
        game.play_game();
        level_after = game.level;
    });
    int ending_at = -1;
    rig.run(5000, [&](int hand_overs, Machine& machine) {
        Game* game = rig.game();
        if (game != nullptr && game->in_level && game->world.outcome == keld::kPlaying) {
            game->world.outcome = keld::kLevelDone; // as the drake's fall ends the level
        }
        if (ending_at < 0 && bitmap_at(machine, 56, 8) == 40) ending_at = hand_overs;
        // Ends the introduction's wait and acknowledges every message; it would also accept
        // an offer to continue, and the game would go on.
        type_key_at(hand_overs - hand_overs % 40, kY, hand_overs, machine);
    });
    ASSERT_TRUE(rig.finished());
    EXPECT_GT(ending_at, 0);
    EXPECT_EQ(level_after, 9);
}

} // namespace
