// The zooming windows, the level introduction's timer and the title's way into a game, run
// tick by tick on a game thread as the game program runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "machine/scan_codes.h"
#include "tests/game/game_rig.h"

namespace {

using game_test::GameRig;
using game_test::seeded_options;
using keld::Game;
using keld::Machine;

struct Drawn {
    int width; // inner cells
    int top;   // cursor row in pixels: the window's inner top
    bool operator==(const Drawn&) const = default;
};

Drawn drawn(const Machine& machine) { return {(machine.window_right - machine.window_left) / 8, machine.cursor_y}; }

// The inner top of a window of height h around the default centre row 11.
int top_of(int h) { return (11 - h / 2) * 8 + 8; }

TEST(OpenWindow, DrawsOneSizeAfterEachTick) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> sizes;
    };
    const std::vector<Case> cases = {
        {12, 3, {{2, 1}, {4, 1}, {6, 1}, {8, 1}, {10, 1}, {12, 3}}},
        {13, 1, {{1, 1}, {3, 1}, {5, 1}, {7, 1}, {9, 1}, {11, 1}, {13, 1}}},
        {2, 2, {{2, 2}}},
        {6, 9, {{2, 1}, {2, 3}, {2, 5}, {4, 7}, {6, 9}}},
    };
    for (const Case& c : cases) {
        GameRig rig;
        rig.start(seeded_options(), [&](Game& game) { game.open_window(c.w, c.h); });
        std::vector<Drawn> seen; // what each tick showed, and what was left at the end
        rig.run(100, [&](int hand_overs, Machine& machine) {
            if (hand_overs >= 2) seen.push_back(drawn(machine));
        });
        ASSERT_TRUE(rig.finished());
        seen.push_back(drawn(rig.machine));
        std::vector<Drawn> expected;
        for (const auto& [w, h] : c.sizes) expected.push_back({w, top_of(h)});
        EXPECT_EQ(rig.hand_overs(), static_cast<int>(c.sizes.size())) << c.w << " x " << c.h;
        EXPECT_EQ(seen, expected) << c.w << " x " << c.h;
    }
}

// Hand-overs that the wait after the introduction takes, with one input event
// (hand-overs counted from the start of the introduction; -1: none).
struct IntroCase {
    const char* name;
    int key_down_at;      // a key press
    int second_down_at;   // the same key again: an auto-repeat
    bool pad_button_held; // from the start
    int expected_wait;
};

TEST(LevelIntro, LastsTwoHundredTicksUnlessAKeyOrAButtonEndsIt) {
    // The introduction itself hands over 24 times, in its fade.
    const std::vector<IntroCase> cases = {
        {"no input", -1, -1, false, 200},
        {"a key during the wait", 24 + 50, -1, false, 50},
        {"a key during the fade is forgotten", 10, -1, false, 200},
        {"a key held since the fade counts from its repeat", 10, 24 + 30, false, 30},
        {"a gamepad button held from before", -1, -1, true, 0},
    };
    for (const IntroCase& c : cases) {
        GameRig rig;
        int intro_end = -1;
        int wait_end = -1;
        bool timer_left = true;
        rig.start(seeded_options(), [&](Game& game) {
            game.level = 1;
            game.level_intro();
            intro_end = rig.hand_overs();
            game.wait_intro();
            wait_end = rig.hand_overs();
            timer_left = static_cast<bool>(game.machine.tick_callback);
        });
        rig.run(1000, [&](int hand_overs, Machine& machine) {
            if (hand_overs == c.key_down_at || hand_overs == c.second_down_at) machine.key_event(keld::xt::kA, true);
            if (c.pad_button_held) {
                machine.pad_present = true;
                machine.pad_button1 = true;
            }
        });
        ASSERT_TRUE(rig.finished()) << c.name;
        EXPECT_EQ(intro_end, 24) << c.name;
        EXPECT_EQ(wait_end - intro_end, c.expected_wait) << c.name;
        EXPECT_FALSE(timer_left) << c.name;
    }
}

TEST(TitleSequence, ScrollsBetweenTheTwoPicturesInCyclesOf481Ticks) {
    GameRig rig;
    rig.start(seeded_options(), [](Game& game) { game.title_sequence(); });
    std::vector<int> pans;
    rig.run(48 + 2 * 481, [&](int hand_overs, Machine& machine) {
        if (hand_overs > 48) pans.push_back(machine.pan_x); // after the fades
    });
    ASSERT_EQ(pans.size(), 2u * 481 - 1);
    EXPECT_EQ(*std::max_element(pans.begin(), pans.end()), 320);
    EXPECT_EQ(pans[200], 0);
    EXPECT_EQ(pans[201], 4);   // the scroll starts after 200 ticks
    EXPECT_EQ(pans[280], 320); // and has reached the second picture 80 ticks later
    EXPECT_EQ(pans[400], 320);
    EXPECT_EQ(pans[480], 0); // back at the first
    for (std::size_t i = 0; i + 481 < pans.size(); ++i) ASSERT_EQ(pans[i], pans[i + 481]) << "tick " << i;
    EXPECT_EQ(rig.game()->level, 0) << "no game without input";
}

TEST(TitleSequence, SpaceOrAJumpOrFireKeyOrButtonStartsAGame) {
    struct Case {
        const char* name;
        bool alternate_keys;
        int key; // 0: none
        bool pad_button2;
        int pad_direction;
        bool starts;
    };
    const std::vector<Case> cases = {
        {"Space, alternate keys off", false, 0x39, false, 8, true},
        {"Ctrl jumps", true, 0x1D, false, 8, true},
        {"X fires", true, 0x2D, false, 8, true},
        {"Z with alternate keys", true, 0x2C, false, 8, true},
        {"Z without alternate keys", false, 0x2C, false, 8, false},
        {"a direction key", true, 0x4D, false, 8, false},
        {"the pad's second button", true, 0, true, 8, true},
        {"the pad's stick", true, 0, false, 2, false},
    };
    for (const Case& c : cases) {
        GameRig rig;
        keld::GameOptions options = seeded_options();
        options.alternate_keys = c.alternate_keys;
        rig.start(options, [](Game& game) { game.title_sequence(); });
        rig.run(120, [&](int hand_overs, Machine& machine) {
            if (hand_overs != 60) return;
            if (c.key != 0) machine.key_event(c.key, true);
            machine.pad_present = true;
            machine.pad_direction = c.pad_direction;
            machine.pad_button2 = c.pad_button2;
        });
        ASSERT_NE(rig.game(), nullptr);
        EXPECT_EQ(rig.game()->level, c.starts ? 1 : 0) << c.name;
    }
}

} // namespace

namespace play_game_test {

struct GamePlayed {
    std::vector<int> levels; // in the order they were played
    bool ended = false;      // play_game returned
    int level = -1;          // when it returned
    int lives = -1;
};

// Plays a game whose levels end as scripted: 1 finished, a negative value a death.
GamePlayed play_scripted_game(const std::vector<int>& outcomes) {
    GamePlayed result;
    GameRig rig;
    rig.start(seeded_options(), [&](Game& game) {
        game.play_game();
        result.level = game.level;
        result.lives = game.world.lives;
    });
    rig.run(20000, [&](int hand_overs, Machine& machine) {
        if (rig.game() == nullptr) return; // before the first tick
        Game& game = *rig.game();
        if (game.in_level && game.world.outcome == 0 && result.levels.size() < outcomes.size()) {
            result.levels.push_back(game.level);
            game.world.outcome = outcomes[result.levels.size() - 1];
        }
        // Any screen between the levels that waits for a key gets one.
        if (!game.in_level && hand_overs % 7 == 0) machine.key_event(keld::xt::kSpace, true);
    });
    result.ended = rig.finished();
    return result;
}

TEST(PlayGame, LevelsFollowEachOtherAndADeathRepeatsTheLevel) {
    struct Case {
        const char* name;
        std::vector<int> outcomes;
        std::vector<int> played;
        int final_level;
        int final_lives;
    };
    const std::vector<Case> cases = {
        {"four deaths end the game", {-3, -1, -8, -2}, {1, 1, 1, 1}, 1, 0},
        {"eight levels finished", {1, 1, 1, 1, 1, 1, 1, 1}, {1, 2, 3, 4, 5, 6, 7, 8}, 9, 4},
        {"a death on level 3", {1, 1, -5, 1, 1, 1, 1, 1, 1}, {1, 2, 3, 3, 4, 5, 6, 7, 8}, 9, 3},
        {"a death on level 8 with lives left", {1, 1, 1, 1, 1, 1, 1, -4, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 8}, 9, 3},
    };
    for (const Case& c : cases) {
        const GamePlayed game = play_scripted_game(c.outcomes);
        ASSERT_TRUE(game.ended) << c.name << ": the game did not end";
        EXPECT_EQ(game.levels, c.played) << c.name;
        EXPECT_EQ(game.level, c.final_level) << c.name;
        EXPECT_EQ(game.lives, c.final_lives) << c.name;
    }
}

} // namespace play_game_test
