// The keys that work at any time: quitting, the status window, the input screens, the
// questions, ending the game and the debugging aids, run on a game thread tick by tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

// Starts the level with a hero and monsters, as play_game does.
void enter_level_1(Game& game) {
    // Level numbers start at 1 while the data set's array starts at 0, so level 1 is levels[0].
    // start_level fills the World directly, without the introduction; in_level must be set as
    // well, because keys such as F12 with H act only when it is true.
    game.level = 1;
    game.world.start_level(sample_data().levels[0], 1);
    game.in_level = true;
}

// Each answer gets its own rig and its own run of the title. Only Y may end the game thread, call
// on_quit and leave a control panel file; N and Enter must leave the title running until the 120
// hand-overs are used up.
TEST(QuitQuestion, YesSavesAndQuitsAnythingElseRestoresTheTitle) {
    struct Case {
        const char* name;
        int answer;
        bool quits;
    };
    const std::vector<Case> cases = {{"y", kY, true}, {"n", kN, false}, {"Enter", kEnter, false}};
    for (const Case& c : cases) {
        // A new folder for each case, so a file found at the end can only come from that case's
        // run and not from the "y" case before it.
        const gw2::test::TempFolder folder;
        keld::GameOptions options = seeded_options();
        options.control_panel_path = folder.file("CTLPANEL.GW2");
        int quit_calls = 0;
        options.on_quit = [&](const std::string& text) {
            EXPECT_EQ(text, "");
            ++quit_calls;
        };
        GameRig rig;
        rig.start(options, [](Game& game) { game.title_sequence(); });
        std::vector<std::uint8_t> before, during, after;
        rig.run(120, [&](int hand_overs, Machine& machine) {
            // The picture is taken before Esc is typed in the same hand-over, and the one at 90
            // likewise before the answer. The title's fades are over after hand-over 48 and its
            // scroll starts some 200 ticks later, so the pictures at 60 and 93 can be compared
            // without the title itself having moved.
            if (hand_overs == 60) before = machine.visible_pixels();
            type_key_at(60, kEsc, hand_overs, machine);
            type_key_at(75, kLeftShift, hand_overs, machine); // no character: no answer
            if (hand_overs == 90) during = machine.visible_pixels();
            type_key_at(90, c.answer, hand_overs, machine);
            if (hand_overs == 93) after = machine.visible_pixels();
        });
        EXPECT_NE(during, before) << c.name << ": the question is on the screen";
        EXPECT_EQ(rig.finished(), c.quits) << c.name;
        EXPECT_EQ(quit_calls, c.quits ? 1 : 0) << c.name;
        EXPECT_EQ(std::filesystem::exists(folder.path() / "CTLPANEL.GW2"), c.quits) << c.name;
        // After Y the game thread ends, so there may be no hand-over 93 and `after` may still be
        // empty. It is compared only where the title goes on.
        if (!c.quits) {
            EXPECT_EQ(after, before) << c.name << ": the title is back as it was";
        }
    }
}

// A question answered: the key that asks it, the answer, and what it changed.
TEST(Questions, OnlyTheirYesOrNoChangesAnything) {
    // sound_on and abort_game are the values expected after the answer. The sound is on at the
    // start, as "sound kept" shows, so of the F2 cases only N makes a visible difference.
    struct Case {
        const char* name;
        int key;
        int answer;
        bool sound_on;
        bool abort_game;
    };
    const std::vector<Case> cases = {
        {"sound off", kF2, kN, false, false},   {"sound on", kF2, kY, true, false},
        {"sound kept", kF2, kQ, true, false},   {"game ended", kF5, kY, true, true},
        {"game goes on", kF5, kN, true, false},
    };
    for (const Case& c : cases) {
        GameRig rig;
        bool result = false;
        int last_scan_after = -1;
        bool abort_game = false;
        rig.start(seeded_options(), [&](Game& game) {
            // The key is pressed on the game thread just before the call, so the first tick is one
            // the question itself takes. The call then waits there until the callback below types
            // the answer at hand-over 40.
            game.machine.key_event(c.key, true);
            result = game.handle_special_keys();
            last_scan_after = game.machine.last_scan;
            abort_game = game.abort_game;
        });
        rig.run(100, [&](int hand_overs, Machine& machine) { type_key_at(40, c.answer, hand_overs, machine); });
        ASSERT_TRUE(rig.finished()) << c.name;
        EXPECT_TRUE(result) << c.name;
        // The answer was itself a key press, so a zero here means that the answer was cleared too,
        // not only the key that asked.
        EXPECT_EQ(last_scan_after, 0) << c.name << ": the keyboard is cleared";
        EXPECT_EQ(rig.machine.sound_on, c.sound_on) << c.name;
        EXPECT_EQ(abort_game, c.abort_game) << c.name;
    }
}

// Keys that act without any tick passing, or do nothing at all.
TEST(HandleSpecialKeys, KeysThatDoNothingKeepTheirScanCode) {
    struct Case {
        const char* name;
        bool in_level;
        int key;
        int held; // 0: none
        bool acts;
    };
    const std::vector<Case> cases = {
        {"Tab in the title", false, kTab, 0, false},
        {"an ordinary letter", true, kA, 0, false},
        {"F12 alone", true, kF12, 0, false},
        {"F12 with A", true, kF12, kA, false},
        {"F12 with U in the title", false, kF12, kU, false},
        {"F12 with H in the title", false, kF12, kH, false},
        {"F12 with H in a level", true, kF12, kH, true},
        {"F12 with L", false, kF12, kL, true},
    };
    for (const Case& c : cases) {
        GameRig rig;
        // Starts as the opposite of what the case expects, so the check fails if the body never
        // sets it.
        bool result = !c.acts;
        int last_scan = 0;
        std::uint32_t score = 0;
        bool frame_step = false;
        rig.start(seeded_options(), [&](Game& game) {
            if (c.in_level) enter_level_1(game);
            // The held key goes down first, so that c.key is the last press and the one last_scan
            // holds when the special keys are looked at.
            if (c.held != 0) game.machine.key_event(c.held, true);
            game.machine.key_event(c.key, true);
            result = game.handle_special_keys();
            last_scan = game.machine.last_scan;
            score = game.world.score;
            frame_step = game.frame_step;
        });
        rig.run(10);
        ASSERT_TRUE(rig.finished()) << c.name;
        // No hand-over at all: these keys are dealt with inside the call, without a window or a
        // wait.
        EXPECT_EQ(rig.hand_overs(), 0) << c.name;
        EXPECT_EQ(result, c.acts) << c.name;
        // A press is kept in last_scan with bit 7 set, and a key that does nothing leaves it there
        // for others to read: Tab, 0x0F, stays as 0x8F. A key that acted leaves 0.
        EXPECT_EQ(last_scan, c.acts ? 0 : (c.key | 0x80)) << c.name;
        // Only H in a level scores. L, by contrast, must switch single ticks on even with in_level
        // false, which the next check covers.
        EXPECT_EQ(score, c.held == kH && c.acts ? 1600u : 0u) << c.name;
        EXPECT_EQ(frame_step, c.held == kL) << c.name;
    }
}

// Each pass of the loop stops at a message until a key comes: N at 30 ends the first and N at 70
// the second. N does not refuse anything here; the setting flips whatever the key, from off to on
// and back to off.
TEST(DebugKeys, JTogglesInvincibilityAfterItsMessage) {
    GameRig rig;
    std::vector<bool> seen;
    rig.start(seeded_options(), [&](Game& game) {
        for (int i = 0; i < 2; ++i) {
            game.machine.key_event(kJ, true);
            game.machine.key_event(kF12, true);
            game.handle_special_keys();
            seen.push_back(game.world.invincible);
        }
    });
    rig.run(200, [&](int hand_overs, Machine& machine) {
        type_key_at(30, kN, hand_overs, machine);
        type_key_at(70, kN, hand_overs, machine);
    });
    ASSERT_TRUE(rig.finished());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(DebugKeys, TheWarpTakesOneToEightAndIgnoresOtherAnswers) {
    struct Case {
        int answer;
        int level;
        int outcome;
    };
    // The warp stores the level before the chosen one and marks the current one as done, since a
    // finished level is followed by the next number. Answer 3 gives level 2, from which play goes
    // on to 3, and answer 1 gives 0. For 9 and Q, level 1 stays and is still being played.
    for (const Case& c : {Case{k3, 2, keld::kLevelDone}, Case{k1, 0, keld::kLevelDone}, Case{k9, 1, keld::kPlaying},
                          Case{kQ, 1, keld::kPlaying}}) {
        GameRig rig;
        int level = -1;
        int outcome = -1;
        rig.start(seeded_options(), [&](Game& game) {
            enter_level_1(game);
            game.machine.key_event(kU, true);
            game.machine.key_event(kF12, true);
            // The call reports the key as handled even when the answer is ignored.
            EXPECT_TRUE(game.handle_special_keys());
            level = game.level;
            outcome = game.world.outcome;
        });
        rig.run(100, [&](int hand_overs, Machine& machine) { type_key_at(30, c.answer, hand_overs, machine); });
        ASSERT_TRUE(rig.finished());
        EXPECT_EQ(level, c.level) << "answer " << c.answer;
        EXPECT_EQ(outcome, c.outcome) << "answer " << c.answer;
    }
}

TEST(KeyboardSetup, AssignsThePressedKeyButNeverLeftShiftAndSavesIt) {
    const gw2::test::TempFolder folder;
    keld::GameOptions options = seeded_options();
    options.control_panel_path = folder.file("CTLPANEL.GW2");
    GameRig rig;
    rig.start(options, [](Game& game) {
        game.machine.key_event(kF3, true);
        game.handle_special_keys();
    });
    std::uint8_t while_shift_held = 0;
    rig.run(200, [&](int hand_overs, Machine& machine) {
        type_key_at(30, k1, hand_overs, machine); // change the up key
        // Shift goes down and is not released. The screen must still be waiting for a key at 60,
        // where the up key's code is read before Q is typed in the same hand-over.
        if (hand_overs == 40) machine.key_event(kLeftShift, true);
        if (hand_overs == 60) while_shift_held = rig.game()->control_panel.scan_codes[0];
        type_key_at(60, kQ, hand_overs, machine); // Shift is still held: Q is taken
        type_key_at(90, kEnter, hand_overs, machine);
    });
    ASSERT_TRUE(rig.finished());
    EXPECT_EQ(while_shift_held, 0x48) << "left Shift is not taken";
    const gw2::Bytes file = gw2::read_whole_file(options.control_panel_path);
    // The file begins with the scan codes in the order of control_panel.scan_codes: byte 0 is the
    // up key just changed and byte 2 the right key, still at its default.
    ASSERT_EQ(file.size(), 14u);
    EXPECT_EQ(file[0], kQ);
    EXPECT_EQ(file[2], 0x4D) << "the other keys stay";
}

TEST(PadButtons, ASwapsThemAnyOtherAnswerRestoresThem) {
    GameRig rig;
    std::vector<std::pair<bool, bool>> jump_fire; // with the south button held
    rig.start(seeded_options(), [&](Game& game) {
        game.machine.pad_present = true;
        // Three questions, answered A, A and B at hand-overs 40, 100 and 160. The second A gives
        // the same result as the first, so A sets the swapped order and does not toggle it; B
        // brings back south as jump.
        for (int i = 0; i < 3; ++i) {
            game.machine.key_event(kF4, true);
            game.handle_special_keys();
            // The button is down only while the controls are read, so that it is not held when the
            // next question opens.
            game.machine.pad_button1 = true;
            const keld::PlayerInput input = game.read_controls();
            game.machine.pad_button1 = false;
            jump_fire.emplace_back(input.jump, input.fire);
        }
    });
    rig.run(300, [&](int hand_overs, Machine& machine) {
        type_key_at(40, kA, hand_overs, machine);
        type_key_at(100, kA, hand_overs, machine);
        type_key_at(160, kB, hand_overs, machine);
    });
    ASSERT_TRUE(rig.finished());
    using P = std::pair<bool, bool>;
    EXPECT_EQ(jump_fire, (std::vector<P>{P{false, true}, P{false, true}, P{true, false}}));
}

// What the World looks like: every object's place and state and the ticks spent in it. Any
// tick of the level changes it.
std::vector<int> world_fingerprint(const Game& game) {
    // The tick counters are included so that a tick shows even when nothing moves or changes
    // state.
    std::vector<int> print = {game.world.player.x, game.world.player.y, game.world.player.ticks};
    for (const auto& object : game.world.objects) {
        print.insert(print.end(), {object.x, object.y, object.state.id, object.ticks});
    }
    return print;
}

TEST(SingleTickMode, EachKeyRunsOneTickAndEscLeavesItForTheQuitQuestion) {
    GameRig rig;
    rig.start(seeded_options(), [](Game& game) {
        enter_level_1(game);
        game.play_level();
    });
    std::vector<int> changed_at; // hand-overs at which the World had moved since the last one
    std::vector<int> last;
    bool step_mode_after_esc = true;
    rig.run(400, [&](int hand_overs, Machine& machine) {
        Game* game = rig.game();
        if (game == nullptr) return;
        const std::vector<int> now = world_fingerprint(*game);
        // The first fingerprint has nothing to be compared with and only fills `last`.
        if (!last.empty() && now != last) changed_at.push_back(hand_overs);
        last = now;
        if (hand_overs == 10) machine.key_event(kL, true);
        type_key_at(10, kF12, hand_overs, machine);
        type_key_at(100, kA, hand_overs, machine);
        type_key_at(150, kA, hand_overs, machine);
        type_key_at(200, kEsc, hand_overs, machine);
        // Read between Esc at 200 and the answer at 260, so it is Esc that must have ended the
        // mode, not the answer.
        if (hand_overs == 240) step_mode_after_esc = game->frame_step;
        type_key_at(260, kN, hand_overs, machine); // the quit question is open: the level goes on
    });
    EXPECT_FALSE(step_mode_after_esc);
    // The prompt looks for the answer between blinks, so a tick follows each key within
    // a few hand-overs; none follows Esc, none passes while the quit question waits, and
    // once it is answered the level runs on by itself.
    const auto changes_in = [&](int from, int to) {
        // The range leaves out `from` and takes in `to`, so neighbouring ranges never count the
        // same hand-over twice.
        return std::count_if(changed_at.begin(), changed_at.end(), [&](int at) { return at > from && at <= to; });
    };
    EXPECT_EQ(changes_in(20, 100), 0);
    EXPECT_EQ(changes_in(100, 110), 1);
    EXPECT_EQ(changes_in(110, 150), 0);
    EXPECT_EQ(changes_in(150, 160), 1);
    EXPECT_EQ(changes_in(160, 260), 0);
    const auto first_after = std::find_if(changed_at.begin(), changed_at.end(), [](int at) { return at > 260; });
    ASSERT_NE(first_after, changed_at.end());
    EXPECT_LE(*first_after, 270);
    // One change at each hand-over from the first to 399, both included: if the first came at 262,
    // that would be 399 - 262 + 1 = 138.
    EXPECT_EQ(changes_in(260, 399), 399 - *first_after + 1) << "every tick after the answer";
}

// The x of every place on the screen's row y where the sprite's opaque pixels are drawn.
std::vector<int> sprite_columns(const Machine& machine, const gw2::Sprite& sprite, int y) {
    std::vector<int> columns;
    // Tries each left edge at which the whole sprite still fits on the screen, so the columns come
    // out in ascending order.
    for (int x = 0; x + sprite.width <= Machine::kScreenWidth; ++x) {
        if (game_test::drawn_on_page(machine, sprite.pixels, sprite.width, sprite.height, x, y,
                                     gw2::Sprite::kTransparent)) {
            columns.push_back(x);
        }
    }
    return columns;
}

TEST(StatusWindow, ShowsOneIconForEachSpareLifeUpToSeven) {
    struct Case {
        int lives;
        std::vector<int> icon_x;
    };
    // One life is the one being played, so 4 lives show 3 icons, and 9 would show 8 but stop at 7.
    // Icons are 16 pixels apart and centred on x 148: seven of them start at 148 - 3 * 16 = 100.
    const std::vector<Case> cases = {
        {0, {}},
        {1, {}},
        {4, {132, 148, 164}},
        {9, {100, 116, 132, 148, 164, 180, 196}},
    };
    for (const Case& c : cases) {
        GameRig rig;
        rig.start(seeded_options(), [&](Game& game) {
            enter_level_1(game);
            game.world.lives = c.lives;
            game.machine.key_event(kTab, true);
            EXPECT_TRUE(game.handle_special_keys());
        });
        std::vector<int> icons;
        rig.run(100, [&](int hand_overs, Machine& machine) {
            // Looked at while the window still waits for its key, which comes at 50. The cursor
            // then stands on the icons' row, so its y says where to search.
            if (hand_overs == 40) icons = sprite_columns(machine, sample_data().sprites[1], machine.cursor_y);
            type_key_at(50, kN, hand_overs, machine);
        });
        ASSERT_TRUE(rig.finished()) << c.lives << " lives";
        EXPECT_EQ(icons, c.icon_x) << c.lives << " lives";
    }
}

} // namespace
