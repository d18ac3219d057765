/*
 * Runs the program from its start to its exit code against a fake platform and checks what it did.
 * ScriptedRun holds the fake host and the replaceable settings, data and game steps. A test sets
 * the host's events, times and failures, replaces steps where needed, then calls the run and reads
 * the records. Events come in batches, one for a pass of the main loop, and the default clock step
 * gives a pass one tick, so counts of ticks and pictures are exact. Tests with several cases build
 * a fresh run for each, so that no record carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "assets/data_set.h"
#include "formats/file_io.h"
#include "game/game.h"
#include "machine/tick_clock.h"
#include "platform/fake/fake_platform.h"
#include "platform/scan_codes.h"
#include "shell/program.h"
#include "tests/support/kept_variables.h"
#include "tests/support/test_folders.h"

namespace keld {
namespace {

// Slightly more than one tick period, so that every pass runs exactly one tick.
constexpr std::uint64_t kOneTickNs = 14'268'200;

// A run on the scripted host, with the settings and data steps recorded.
struct ScriptedRun {
    FakePlatform host;
    ProgramSteps steps;
    // The default steps add one entry to their vectors at each call, so a size counts the calls
    // and an empty vector means that the step was not reached. A test that replaces a step loses
    // its recording unless the replacement pushes the entry itself.
    std::vector<std::string> loaded;
    std::vector<std::string> saved;
    std::vector<Settings> saved_settings;
    std::vector<DataFolders> prepared;
    std::vector<std::string> control_panel_paths;
    // The game step counts here while the program goes on handling events and presenting; atomic
    // so that a present callback can read it while the game is still inside its loop.
    std::atomic<int> ticks{0};

    // The steps capture `this`, so a run has to stay where it was built. The atomic member already
    // rules out copying and moving it.
    ScriptedRun() {
        host.step_ns = kOneTickNs;
        // Leaves the settings it is given untouched, so a run with this step starts from whatever
        // defaults the program passes in.
        steps.load_settings = [this](const std::filesystem::path& path, Settings&) {
            loaded.push_back(path.generic_string());
        };
        steps.save_settings = [this](const std::filesystem::path& path, const Settings& settings) {
            saved.push_back(path.generic_string());
            saved_settings.push_back(settings);
        };
        // Stands for a successful search for the game's files. The path it hands back is what the
        // game step later receives as its control panel path, "panel" or nothing, which lets tests
        // follow it from one step to the other.
        steps.prepare_data = [this](const DataFolders& folders, gw2::GameData&, std::filesystem::path& path,
                                    const ShowError&) {
            prepared.push_back(folders);
            path = folders.preference.empty() ? "" : "panel";
            return true;
        };
        game_ticks_forever();
    }

    // The loop has no exit of its own: the run can end only because a call on the machine does not
    // come back once the program is quitting. Tests of a game that returns or throws put their own
    // run_game in its place.
    void game_ticks_forever() {
        steps.run_game = [this](Machine& machine, const gw2::GameData&, const GameSetup& setup) {
            // Recorded before the loop, so there is one entry for each game started, however many
            // ticks it runs.
            control_panel_paths.push_back(setup.control_panel_path);
            for (;;) {
                // A new picture every tick, as while playing.
                machine.clear_screen(static_cast<std::uint8_t>(++ticks % 16));
                machine.hand_over_frame();
            }
        };
    }

    // `args` are the arguments without the program's name; the result is the exit code.
    int operator()(std::vector<std::string> args = {}) { return run_program(host, args, steps); }

    // The recorded calls from the first one equal to `from` on.
    std::vector<std::string> calls_from(const std::string& from) const {
        // If `from` was not recorded, the search gives the end and the result is empty, so callers
        // have to check for that before they look inside.
        const auto start = std::find(host.calls.begin(), host.calls.end(), from);
        return {start, host.calls.end()};
    }
};

TEST(Program, StartsUpInOrderAndEndsAfterThePassInWhichTheWindowCloses) {
    ScriptedRun run;
    // Three passes: two without events, then one that sees the window close.
    run.host.event_batches = {{}, {}, {Event{EventKind::quit}}};

    EXPECT_EQ(run(), 0);

    const std::vector<std::string> start_up = {"init",
                                               "preference_folder KeldPort KELD",
                                               "base_folder",
                                               "open_window Grimwold 960x720 renderer",
                                               "show_window",
                                               "minimum_window_size 320x240",
                                               "vsync on",
                                               "fullscreen off",
                                               "hide_cursor",
                                               "texture 320x200",
                                               "open_audio 44100",
                                               "open_first_gamepad"};
    // std::equal below reads as many recorded calls as start_up has entries, so a shorter record
    // has to stop the test here. Only the beginning is compared; the calls of the passes follow
    // it.
    ASSERT_GE(run.host.calls.size(), start_up.size());
    EXPECT_TRUE(std::equal(start_up.begin(), start_up.end(), run.host.calls.begin()));

    // Two passes ran a tick each and showed its picture; the pass that saw the quit ran
    // none, had nothing new to show and waited for the next tick before the end.
    EXPECT_EQ(run.ticks, 2);
    EXPECT_EQ(run.host.uploads.size(), 2u);
    EXPECT_EQ(run.host.presents.size(), 2u);
    EXPECT_EQ(run.host.calls.back(), "shut_down");
    ASSERT_GE(run.host.calls.size(), 3u);
    EXPECT_EQ(*(run.host.calls.end() - 3), "present");
    // rfind with position 0 tests for a beginning: the call must be a delay, while its length is
    // left open.
    EXPECT_EQ(run.host.calls.end()[-2].rfind("delay ", 0), 0u);

    ASSERT_FALSE(run.host.uploads.empty());
    // 256,000 in all: four for each of the 64,000 pixels of a 320x200 picture.
    EXPECT_EQ(run.host.uploads.front().size(), 320u * 200u * 4u);
    ASSERT_FALSE(run.host.presents.empty());
    EXPECT_EQ(run.host.presents.front().h, 720.0f); // the 200 rows stretched to 4:3 in 960×720
}

TEST(Program, WithoutAPreferenceFolderNoSettingsAreReadOrWritten) {
    ScriptedRun run;
    // The host's preference folder is left as it is by default, which the default data step sees
    // as empty and answers with an empty control panel path.
    run.host.event_batches = {{}, {Event{EventKind::quit}}};

    EXPECT_EQ(run(), 0);

    EXPECT_TRUE(run.loaded.empty());
    EXPECT_TRUE(run.saved.empty());
    // The missing folder does not stop the run: one game is still started, with no path to keep
    // its records in.
    ASSERT_EQ(run.control_panel_paths.size(), 1u);
    EXPECT_EQ(run.control_panel_paths.front(), "");
}

TEST(Program, ReadsSettingsAtStartAndSavesThemWithTheCommandLineApplied) {
    ScriptedRun run;
    run.host.preference = "/home/player/.local/share/KeldPort/KELD/";
    run.host.base = "/opt/keld/";
    run.host.event_batches = {{}, {Event{EventKind::quit}}};
    // Both values are set so that the checks can tell the sources apart: --window has to override
    // the loaded full screen, while soft sound, which no argument here mentions, has to come
    // through to the saved settings. As this replaces the recording step, it records the path
    // itself.
    run.steps.load_settings = [&run](const std::filesystem::path& path, Settings& settings) {
        run.loaded.push_back(path.generic_string());
        settings.fullscreen = true;
        settings.soft_sound = true;
    };

    // Of two folders on the command line the later one wins, as the check of data_folder_override
    // shows.
    EXPECT_EQ(run({"--window", "--square-pixels", "first", "/data/second"}), 0);

    const std::string ini = "/home/player/.local/share/KeldPort/KELD/keld.ini";
    EXPECT_EQ(run.loaded, std::vector<std::string>{ini});
    // No hotkey changes a setting in this run, so the save at the end is the only one.
    EXPECT_EQ(run.saved, std::vector<std::string>{ini});
    ASSERT_EQ(run.saved_settings.size(), 1u);
    EXPECT_FALSE(run.saved_settings[0].fullscreen);
    EXPECT_TRUE(run.saved_settings[0].square_pixels);
    EXPECT_TRUE(run.saved_settings[0].soft_sound);
    EXPECT_EQ(run.host.count("fullscreen off"), 1);
    ASSERT_FALSE(run.host.presents.empty());
    // The factor is the largest whole one that fits 960x720: 960 / 320 is 3 and 720 / 200 is 3.6,
    // so 3.
    EXPECT_EQ(run.host.presents.front().h, 600.0f); // square pixels: three times 200

    ASSERT_EQ(run.prepared.size(), 1u);
    EXPECT_EQ(run.prepared[0].data_folder_override, "/data/second");
    // With the default layout both folders are found from the base folder, even though a
    // preference folder is set too.
    EXPECT_EQ(run.prepared[0].game.generic_string(), "/opt/keld/Game");
    EXPECT_EQ(run.prepared[0].assets.generic_string(), "/opt/keld/Assets");
    EXPECT_EQ(run.control_panel_paths, std::vector<std::string>{"panel"});
}

TEST(Program, TheInstalledLayoutKeepsGameAndAssetsInThePreferenceFolder) {
    struct Case {
        const char* name;
        std::string preference;
        std::string game;
    };
    const Case cases[] = {
        {"preference folder", "/home/player/.local/share/KeldPort/KELD/",
         "/home/player/.local/share/KeldPort/KELD/Game"},
        // Without one there is nowhere else to look than beside the program.
        {"no preference folder", "", "/usr/bin/Game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRun run;
        // Has to be set before the run starts, since the folders given to the data step are worked
        // out from it.
        run.steps.layout = DataLayout::preference_folder;
        run.host.preference = c.preference;
        run.host.base = "/usr/bin/";
        run.host.event_batches = {{}, {Event{EventKind::quit}}};

        EXPECT_EQ(run(), 0);

        ASSERT_EQ(run.prepared.size(), 1u);
        EXPECT_EQ(run.prepared[0].game.generic_string(), c.game);
        // Comparing the parents ties Assets to wherever Game is expected, so the table needs one
        // folder per case.
        EXPECT_EQ(run.prepared[0].assets.parent_path(), run.prepared[0].game.parent_path());
    }
}

TEST(Program, HelpVersionAndUnknownOptionsPrintAndEndBeforeAnythingOpens) {
    struct Case {
        std::vector<std::string> args;
        DataLayout layout;
        int code;
        // Pieces that must occur somewhere in standard output, so the rest of the help can change
        // freely. `err`, by contrast, is compared whole.
        std::vector<std::string> out_has;
        std::string err;
    };
    // The cases also cover position: --help works after a folder, a valid --window does not hide
    // the misspelt option after it, and --playback as the last argument has no file to take.
    const Case cases[] = {
        {{"--help"},
         DataLayout::beside_program,
         0,
         {"Usage: keld", "--square-pixels", "--record FILE", "--playback FILE",
          "beside\n            the program: /opt/keld/", "Print Screen      save a screenshot", "keld.ini",
          "KeldPort/KELD"},
         ""},
        {{"folder", "--help"}, DataLayout::preference_folder, 0, {"the Game folder of the preference folder"}, ""},
        {{"--version"},
         DataLayout::beside_program,
         0,
         {"keld (KeldPort) ", "\nFake backend, running on SDL 1.2.3\n"},
         ""},
        {{"-v"}, DataLayout::beside_program, 0, {"keld (KeldPort) "}, ""},
        {{"-h"}, DataLayout::beside_program, 0, {"Usage: keld", "-h, --help", "-v, --version"}, ""},
        {{"--record", "a.txt", "--playback", "b.txt"},
         DataLayout::beside_program,
         2,
         {},
         "keld: --record and --playback cannot be used together (keld --help lists the options)\n"},
        {{"--window", "--fulscreen"},
         DataLayout::beside_program,
         2,
         {},
         "keld: unknown option --fulscreen (keld --help lists the options)\n"},
        {{"folder", "--playback"},
         DataLayout::beside_program,
         2,
         {},
         "keld: --playback needs a file (keld --help lists the options)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        ScriptedRun run;
        run.steps.layout = c.layout;
        run.host.base = "/opt/keld/";

        // GoogleTest prints its failures to standard output, so both captures are ended before the
        // first check; otherwise a failure's text would land in the captured output.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = run(c.args);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_EQ(code, c.code);
        for (const std::string& part : c.out_has) {
            EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;
        }
        // A refused command line leaves standard output empty, so that a script reading it never
        // takes an error for an answer.
        if (c.code != 0) {
            EXPECT_EQ(out, "");
        }
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(run.host.count("init"), 0);
        EXPECT_EQ(run.host.count("preference_folder KeldPort KELD"), 0); // nothing is created
        EXPECT_TRUE(run.prepared.empty());
    }
}

// A Windows GUI program started from Explorer has no console: the answer comes in a box.
TEST(Program, WithoutAConsoleTheAnswerComesInABox) {
    struct Case {
        std::vector<std::string> args;
        int code;
        BoxKind kind;
        // Only the beginning is compared, because the help and version texts go on with parts that
        // this test does not fix.
        std::string text_start;
    };
    const Case cases[] = {
        {{"--help"}, 0, BoxKind::information, "Usage: keld"},
        {{"-v"}, 0, BoxKind::information, "keld (KeldPort) "},
        {{"--bogus"}, 2, BoxKind::error, "keld: unknown option --bogus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        ScriptedRun run;
        // Makes the host report that there is no console to write to, which is what sends the text
        // to a box instead.
        run.host.text_output_connects = false;

        testing::internal::CaptureStdout();
        EXPECT_EQ(run(c.args), c.code);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

        // Stops the case here if there is no box, since the checks below index the first one.
        ASSERT_EQ(run.host.choice_boxes.size(), 1u);
        EXPECT_EQ(run.host.choice_boxes[0].kind, c.kind);
        EXPECT_EQ(run.host.choice_boxes[0].title, "Grimwold");
        EXPECT_TRUE(run.host.choice_boxes[0].text.starts_with(c.text_start)) << run.host.choice_boxes[0].text;
        EXPECT_EQ(run.host.choice_boxes[0].buttons, std::vector<std::string>{"OK"});
        // The box has to appear without the host being started: the answer still comes before
        // anything opens.
        EXPECT_EQ(run.host.count("init"), 0);
    }
}

TEST(Program, ARecordingIsNeverWrittenOverAndNothingOpens) {
    gw2::test::TempFolder folder;
    const std::string existing = folder.file("minute of play.txt").string();
    gw2::test::write_text(existing, "keld-recording 1\n...");
    // A link whose target does not exist. A plain exists() follows the link and answers false, yet
    // opening it for writing would create the target, so the program has to notice the link
    // itself.
    std::filesystem::create_symlink(folder.path() / "nowhere", folder.path() / "dangling");
    for (const std::string& file : {existing, folder.file("dangling").string()}) {
        SCOPED_TRACE(file);
        ScriptedRun run;

        testing::internal::CaptureStderr();
        // Code 2, the same as for a malformed command line, and not the 1 of a failed start.
        EXPECT_EQ(run({"--record", file}), 2);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "keld: " + file + " exists; give another name\n");
        EXPECT_EQ(run.host.count("init"), 0);
    }
    // Read back after the runs: a file opened for writing and then refused would have been
    // emptied.
    EXPECT_EQ(gw2::test::read_text(existing), "keld-recording 1\n...");
}

// Without a display, SDL picks a video driver that shows nothing; unless the player named
// it, the run ends at once as a failed start of SDL.
TEST(Program, AVideoDriverWithoutAWindowEndsTheStartUnlessThePlayerNamedIt) {
    // The cases change the environment of the whole test process, which outlasts this test, so
    // `kept` is made before the first change and lives until the loop is done.
    const gw2::test::KeptVariables kept({"SDL_VIDEODRIVER", "SDL_VIDEO_DRIVER"});
    struct Case {
        std::string driver;
        const char* named; // SDL_VIDEODRIVER, or none
        int code;
    };
    // The last case sets the variable to an empty text, which counts as naming no driver. Real
    // drivers such as x11 pass without being named.
    const Case cases[] = {
        {"offscreen", nullptr, 1}, {"dummy", nullptr, 1},   {"offscreen", "offscreen", 0}, {"dummy", "dummy", 0},
        {"x11", nullptr, 0},       {"wayland", nullptr, 0}, {"offscreen", "", 1},
    };
    for (const Case& c : cases) {
        // `named` may be null, and appending a null pointer to a string is undefined, hence the
        // substitute text.
        SCOPED_TRACE(c.driver + " named " + (c.named ? c.named : "(none)"));
        if (c.named != nullptr) {
            // The 1 overwrites the value that an earlier case left behind.
            setenv("SDL_VIDEODRIVER", c.named, 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
        // Cleared in every case, so that a value from the surrounding environment cannot count as
        // the player's choice.
        unsetenv("SDL_VIDEO_DRIVER");
        ScriptedRun run;
        run.host.driver = c.driver;

        testing::internal::CaptureStderr();
        EXPECT_EQ(run(), c.code);
        const std::string err = testing::internal::GetCapturedStderr();

        if (c.code == 1) {
            EXPECT_EQ(err, "SDL_Init failed: no display was found (SDL chose its " + c.driver +
                               " video driver, which shows no window)\n");
            EXPECT_EQ(run.host.count("open_window Grimwold 960x720"), 0);
            EXPECT_TRUE(run.host.error_boxes.empty());
            EXPECT_TRUE(run.prepared.empty());
            // The driver is known only once the host has started, so this refusal, unlike a bad
            // option, still has to shut the host down.
            EXPECT_EQ(run.host.calls.back(), "shut_down");
        } else {
            EXPECT_EQ(err, "");
        }
    }
}

TEST(Program, SettingsChangedByTheHotkeysAreTheOnesSaved) {
    ScriptedRun run;
    run.host.preference = "/prefs/";
    // Fields not named here keep their defaults, so a press is without Alt unless asked for.
    const auto press = [](int scancode, bool alt = false) {
        return Event{.kind = EventKind::key_down, .scancode = scancode, .alt = alt};
    };
    using host::kReturn, host::kF8, host::kF9, host::kF11;
    // Full screen on by F11 and off again by Alt+Enter, then on by F11; F9; F8.
    run.host.event_batches = {
        {press(kF11)}, {press(kReturn, true), press(kF9)}, {press(kF11), press(kF8)}, {Event{EventKind::quit}}};

    EXPECT_EQ(run(), 0);

    // Saved after each pass that changed them, and once more at the end.
    const std::vector<std::string> saved = {
        "fullscreen=1\nsquare_pixels=0\nsoft_sound=0\n", "fullscreen=0\nsquare_pixels=1\nsoft_sound=0\n",
        "fullscreen=1\nsquare_pixels=1\nsoft_sound=1\n", "fullscreen=1\nsquare_pixels=1\nsoft_sound=1\n"};
    // As text, one comparison covers all three settings and their order, and a failure is
    // readable. The second entry holds two changes, Alt+Enter and F9: keys pressed in the same
    // pass share one save.
    std::vector<std::string> saved_texts;
    for (const Settings& settings : run.saved_settings) saved_texts.push_back(gw2::format_settings(settings));
    EXPECT_EQ(saved_texts, saved);
    // The F11 presses of the first and third pass; Alt+Enter in between switched it off.
    EXPECT_EQ(run.host.count("fullscreen on"), 2);
    // From the pass of the F9 on, the frame fills the whole integer-scaled area.
    ASSERT_GE(run.host.presents.size(), 3u);
    // The first picture is shown in full screen and the second in the window, yet the fake host's
    // area stays 960x720, so the drop from 720 to 600 comes from F9 alone.
    EXPECT_EQ(run.host.presents[0].h, 720.0f);
    EXPECT_EQ(run.host.presents[1].h, 600.0f);
}

TEST(Program, ASdlInitFailureIsReportedOnStandardErrorOnly) {
    ScriptedRun run;
    run.host.init_fails = true;
    // Stands for the host's last error text, which the program puts after "SDL_Init failed: ".
    run.host.error = "No available video device";

    testing::internal::CaptureStderr();
    const int code = run();
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(code, 1);
    EXPECT_EQ(err, "SDL_Init failed: No available video device\n");
    EXPECT_TRUE(run.host.error_boxes.empty());
    EXPECT_EQ(run.host.count("open_window Grimwold 960x720 renderer"), 0);
    EXPECT_TRUE(run.prepared.empty());
}

TEST(Program, FailuresBeforeTheGameStartsShowOneBoxAndEndWithCodeOne) {
    struct Case {
        const char* name;
        bool window_fails;
        bool texture_fails;
        bool data_fails;
        std::string message;
    };
    // A missing texture is reported in the same words as a missing window: to the player both mean
    // that there is no window to play in.
    const Case cases[] = {
        {"no window", true, false, false, "Cannot open a window: no display"},
        {"no texture", false, true, false, "Cannot open a window: no display"},
        {"no data", false, false, true, "The game files are missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRun run;
        run.host.error = "no display";
        run.host.window_fails = c.window_fails;
        run.host.texture_fails = c.texture_fails;
        if (c.data_fails) {
            // A data step that fails shows its own message and returns false. The program must
            // then end without a box of its own, which the comparison of the whole list of boxes
            // below checks.
            run.steps.prepare_data = [](const DataFolders&, gw2::GameData&, std::filesystem::path&,
                                        const ShowError& show) {
                show("The game files are missing", {});
                return false;
            };
        }

        EXPECT_EQ(run(), 1);

        using Box = std::pair<std::string, std::string>;
        EXPECT_EQ(run.host.error_boxes, (std::vector<Box>{{"Grimwold", c.message}}));
        // The default game step records its path before its first tick, so an empty list means
        // that it was never entered.
        EXPECT_TRUE(run.control_panel_paths.empty()); // no game ran
        EXPECT_TRUE(run.host.presents.empty());
        EXPECT_TRUE(run.saved.empty());
        EXPECT_EQ(run.host.calls.back(), "shut_down");
    }
}

TEST(Program, AfterAStallTheNextPassRunsAtMostEightTicks) {
    ScriptedRun run;
    run.host.event_batches = {{}, {}, {Event{EventKind::quit}}};
    // Start, then a pass two seconds later, then one a tick later.
    run.host.scripted_times = {0, 2'000'000'000, 2'000'000'000 + kOneTickNs};
    std::vector<int> ticks_at_present;
    // Notes the count at the moment a picture is shown, which gives the total after each pass that
    // had something new.
    run.host.on_present = [&run, &ticks_at_present] { ticks_at_present.push_back(run.ticks); };

    EXPECT_EQ(run(), 0);

    EXPECT_EQ(ticks_at_present, (std::vector<int>{8, 9})); // the last pass ran none
}

TEST(Program, TheGameEndingByItselfEndsTheRunNormally) {
    struct Case {
        const char* name;
        bool throws_quit;
    };
    for (const Case c : {Case{"returns", false}, Case{"throws QuitProgram", true}}) {
        SCOPED_TRACE(c.name);
        ScriptedRun run;
        run.host.preference = "/prefs/";
        // With no events scripted and this off, nothing but the end of the game can finish the
        // run; a program that missed it would not return.
        run.host.quit_when_script_ends = false;
        run.steps.run_game = [&run, c](Machine& machine, const gw2::GameData&, const GameSetup&) {
            for (int i = 0; i < 3; ++i) {
                machine.clear_screen(static_cast<std::uint8_t>(++run.ticks));
                machine.hand_over_frame();
            }
            // Thrown after the third frame was handed over, so both cases have the same ticks,
            // presents and single save to show.
            if (c.throws_quit) throw QuitProgram{};
        };

        EXPECT_EQ(run(), 0);

        EXPECT_EQ(run.ticks, 3);
        EXPECT_TRUE(run.host.error_boxes.empty());
        EXPECT_EQ(run.saved, std::vector<std::string>{"/prefs/keld.ini"});
        // A present for each tick's picture; the pass in which the game ended has none.
        EXPECT_EQ(run.host.presents.size(), 3u);
        EXPECT_EQ(run.host.calls.back(), "shut_down");
    }
}

TEST(Program, ClosingTheWindowAtTheHighScoreScreenKeepsTheNewRecord) {
    const gw2::test::TempFolder preference;
    ScriptedRun run;
    run.host.preference = preference.path().string() + "/";
    // This test runs the real Game, so it needs real data from the sample folder and a path in a
    // folder that can be written to.
    run.steps.prepare_data = [&preference](const DataFolders&, gw2::GameData& data, std::filesystem::path& path,
                                           const ShowError&) {
        data = gw2::load_game_data(gw2::test::sample_game_folder());
        path = preference.file("CTLPANEL.GW2");
        return true;
    };
    // A game over on level 5 with a record; the player closes the window at the screen
    // that shows it, before acknowledging it.
    std::atomic<bool> acknowledged{false};
    run.steps.run_game = [&acknowledged](Machine& machine, const gw2::GameData& data, const GameSetup& setup) {
        GameOptions options;
        options.control_panel_path = setup.control_panel_path;
        Game game(machine, data, options);
        game.world.score = 5000;
        game.level = 5;
        bool continues = false;
        // Shows the screen and waits there for the player. When the window closes it does not
        // return, so the line after it is not reached.
        game.game_end(continues);
        acknowledged = true;
    };
    // Eighty empty passes, about 1.1 seconds at one tick each, give the game time to reach the
    // high score screen before the quit in pass 81.
    run.host.event_batches.resize(80);
    run.host.event_batches.push_back({Event{EventKind::quit}});

    EXPECT_EQ(run(), 0);

    EXPECT_FALSE(acknowledged) << "the window closed while the screen was up";
    const std::filesystem::path file = preference.path() / "CTLPANEL.GW2";
    ASSERT_TRUE(std::filesystem::exists(file));
    // The file is read after the run has returned, so the record must be on disk by then although
    // game_end was cut short.
    EXPECT_EQ(gw2::read_u32(gw2::read_whole_file(file), 10), 5000u);
}

TEST(Program, AGameThatFailsShowsItsMessageAndEndsWithCodeOne) {
    ScriptedRun run;
    run.host.preference = "/prefs/";
    run.host.quit_when_script_ends = false;
    run.steps.run_game = [](Machine& machine, const gw2::GameData&, const GameSetup&) {
        // One frame first, so that the failure comes from a game already under way and not from
        // its start.
        machine.hand_over_frame();
        throw std::runtime_error("Sprite 12 is missing");
    };

    EXPECT_EQ(run(), 1);

    using Box = std::pair<std::string, std::string>;
    EXPECT_EQ(run.host.error_boxes, (std::vector<Box>{{"Grimwold", "Sprite 12 is missing"}}));
    // A failed game does not cost the player the settings: they are saved once, as after a normal
    // end.
    EXPECT_EQ(run.saved.size(), 1u);
    EXPECT_EQ(run.host.calls.back(), "shut_down");
}

TEST(Program, TheWindowIsHiddenBeforeEachFatalBoxSoThatTheBoxCannotHideBehindIt) {
    struct Case {
        const char* name;
        bool texture_fails;
        bool game_fails;
        bool main_thread_throws;
    };
    const Case cases[] = {
        {"no texture", true, false, false},
        {"the game fails", false, true, false},
        {"the main thread throws", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRun run;
        // Without a preference folder the settings would not be read, and the full screen set
        // below would never take effect.
        run.host.preference = "/prefs/";
        run.host.quit_when_script_ends = false;
        // Full screen is switched on before the texture is made, so the call "fullscreen on" is
        // recorded in all three cases and can mark where the search for the box begins.
        run.steps.load_settings = [](const std::filesystem::path&, Settings& settings) { settings.fullscreen = true; };
        run.host.texture_fails = c.texture_fails;
        if (c.game_fails) {
            run.steps.run_game = [](Machine& machine, const gw2::GameData&, const GameSetup&) {
                machine.hand_over_frame();
                throw std::runtime_error("Sprite 12 is missing");
            };
        }
        // The present callback is called from the program's own loop, not from the game. The
        // default game is still ticking at that point, so the program also has to stop it before
        // it can return.
        if (c.main_thread_throws) run.host.on_present = [] { throw std::runtime_error("out of memory"); };

        EXPECT_EQ(run(), 1);

        ASSERT_EQ(run.host.error_boxes.size(), 1u);
        const std::vector<std::string> end = run.calls_from("fullscreen on");
        ASSERT_FALSE(end.empty()); // the window was full screen
        const auto box = std::find(end.begin(), end.end(), "error_box");
        ASSERT_NE(box, end.end());
        // Stepping back one is valid: the list begins with "fullscreen on", so the box cannot be
        // its first entry. The hiding has to be the call directly before the box, with nothing in
        // between.
        EXPECT_EQ(*(box - 1), "hide_window");
    }
}

} // namespace
} // namespace keld
