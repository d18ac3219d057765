/*
 * Checks how the settings are read from and written to keld.ini, how the command line changes
 * them, and what the help text says about them. Most tests are tables of cases that start from
 * given flags, so that a value which is set, cleared or left alone can be told apart. Two
 * functions read the arguments: command_line_request decides whether to play at all, and
 * apply_command_line carries the switches out. One test runs the whole program on a fake host to
 * check the order of file, command line and final save.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "shell/help.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "tests/support/test_folders.h"

namespace keld {
namespace {

using gw2::test::read_text;
using gw2::test::TempFolder;
using gw2::test::write_text;

// The three switches under test, in the order in which the tests list them when they build a
// Settings.
struct Flags {
    bool fullscreen;
    bool square_pixels;
    bool soft_sound;
};

// Compares field by field, so a failure names the setting that is wrong. Other fields of Settings
// are not looked at.
void expect_flags(const Settings& settings, const Flags& expected) {
    EXPECT_EQ(settings.fullscreen, expected.fullscreen);
    EXPECT_EQ(settings.square_pixels, expected.square_pixels);
    EXPECT_EQ(settings.soft_sound, expected.soft_sound);
}

TEST(LoadSettings, ReadsOnlyExactLinesOfTheThreeKeys) {
    struct Case {
        const char* name;
        std::string text;
        // What the settings hold before loading. Starting from true shows that a line really
        // clears a flag, as with "fullscreen==1", whose value "=1" is not "1" and so turns full
        // screen off.
        Flags start;
        Flags expected;
    };
    // A key must match exactly, so "fullscreen " with a blank is another key and is ignored. For a
    // known key only the value "1" means on: "1 " and "true" both switch it off. The CR of a CR LF
    // line end has to be removed first, or "1\r" would count as off too.
    const Case cases[] = {
        {"three lines", "fullscreen=1\nsquare_pixels=1\nsoft_sound=0\n", {false, false, true}, {true, true, false}},
        {"CR LF line ends",
         "fullscreen=1\r\nsquare_pixels=0\r\nsoft_sound=1\r\n",
         {false, true, false},
         {true, false, true}},
        {"no line end at the end", "soft_sound=1", {false, false, false}, {false, false, true}},
        {"blanks around the equals sign",
         "fullscreen = 1\nsoft_sound =1\n",
         {false, false, false},
         {false, false, false}},
        {"a trailing blank and the word true",
         "fullscreen=1 \nsquare_pixels=true\n",
         {true, true, false},
         {false, false, false}},
        {"a capital letter in the key", "Fullscreen=1\nSOFT_SOUND=1\n", {false, false, false}, {false, false, false}},
        {"a later line wins",
         "fullscreen=1\nsquare_pixels=1\nfullscreen=0\n",
         {false, false, false},
         {false, true, false}},
        {"the value is everything after the first equals sign",
         "fullscreen==1\n",
         {true, false, false},
         {false, false, false}},
        {"empty lines, lines without equals and other keys",
         "\n\nsoft_sound\nvolume=1\n=1\nsoft_sound=1\n",
         {false, false, false},
         {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no file is left over from the one before.
        TempFolder folder;
        write_text(folder.path() / "keld.ini", c.text);
        Settings settings{c.start.fullscreen, c.start.square_pixels, c.start.soft_sound};
        load_settings(folder.path() / "keld.ini", settings);
        expect_flags(settings, c.expected);
    }
}

TEST(LoadSettings, AMissingFileOrAFolderInItsPlaceChangesNothing) {
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "folder.ini");
    for (const char* name : {"missing.ini", "folder.ini"}) {
        // Mixed values, so that clearing all the flags or setting all of them would be noticed.
        Settings settings{true, false, true};
        load_settings(folder.path() / name, settings);
        expect_flags(settings, {true, false, true});
    }
}

// The file is replaced as a whole, not edited: the comment line, the unknown key and the old order
// of the lines are gone afterwards.
TEST(SaveSettings, WritesExactlyTheThreeLinesOverWhateverWasThere) {
    TempFolder folder;
    const auto ini = folder.path() / "keld.ini";
    write_text(ini, "# mine\nsoft_sound=1\nvolume=3\nfullscreen=0\n");

    save_settings(ini, Settings{true, false, true});

    EXPECT_EQ(read_text(ini), "fullscreen=1\nsquare_pixels=0\nsoft_sound=1\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator{}),
              1); // no temporary file is left beside it
    Settings read_back;
    load_settings(ini, read_back);
    expect_flags(read_back, {true, false, true});
}

// save_settings writes a temporary file beside keld.ini and puts it in place only once it is
// complete. Each case spoils that temporary file and expects the old text to survive, with no
// exception leaving save_settings.
TEST(SaveSettings, AFailedWriteLeavesTheOldFileWhole) {
    struct Case {
        const char* name;
        // True for the case that relies on /dev/full, a Linux device on which each write fails as
        // if the disk were full.
        bool needs_dev_full;
        // Makes the temporary file beside keld.ini impossible to write.
        void (*spoil)(const std::filesystem::path& temporary);
    };
    const Case cases[] = {
        {"the temporary file cannot be made", false,
         [](const std::filesystem::path& temporary) { std::filesystem::create_directory(temporary); }},
        {"the disk is full", true,
         [](const std::filesystem::path& temporary) { std::filesystem::create_symlink("/dev/full", temporary); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needs_dev_full && !std::filesystem::exists("/dev/full")) continue; // not on Windows
        TempFolder folder;
        const auto ini = folder.path() / "keld.ini";
        // All three settings are on here, while a default Settings has square pixels off, so a
        // write that went through would change the text.
        const std::string old = "fullscreen=1\nsquare_pixels=1\nsoft_sound=1\n";
        write_text(ini, old);
        // A folder of that name cannot be opened as a file; the link can be opened, but writing
        // through it fails. The path comes from the same function the saving uses, so the obstacle
        // lies in the right place.
        c.spoil(gw2::temporary_path_for(ini));

        save_settings(ini, Settings{});

        EXPECT_EQ(read_text(ini), old);
    }
}

TEST(CommandLine, SwitchesChangeTheSettingsAndAnyOtherArgumentNamesTheDataFolder) {
    struct Case {
        std::vector<std::string> args;
        Flags start;
        Flags expected;
        // The folder starts as "before", so that value means no argument named one. If several do,
        // the last wins.
        std::string data_folder;
        // Left out in most cases, which then expect both file names to stay empty.
        SessionFiles session = {};
    };
    // Switches apply from left to right, so of --window and --fullscreen the later one counts. An
    // empty argument also names a folder and replaces "first" with an empty path.
    const Case cases[] = {
        {{"--fullscreen", "--window"}, {false, false, false}, {false, false, false}, "before"},
        // A session's file is the argument after its option, even one that looks like a switch.
        {{"--record", "--window", "game"}, {true, false, false}, {true, false, false}, "game", {"--window", ""}},
        {{"--playback", "a.txt", "--record", "b.txt"}, {}, {}, "before", {"b.txt", "a.txt"}},
        {{"--window", "--fullscreen"}, {false, false, false}, {true, false, false}, "before"},
        {{"--square-pixels"}, {true, false, true}, {true, true, true}, "before"},
        // Nothing clears square pixels or sets soft sound; unknown options are no folders.
        {{"--window", "--soft-sound"}, {true, true, false}, {false, true, false}, "before"},
        {{"--Window", "-w"}, {true, false, false}, {true, false, false}, "-w"},
        // After "--" every argument is a folder; a second "--" too.
        {{"--", "--window"}, {true, false, false}, {true, false, false}, "--window"},
        {{"--", "--"}, {true, false, false}, {true, false, false}, "--"},
        {{"--", "--record", "a.txt"}, {true, false, false}, {true, false, false}, "a.txt"},
        {{"first", "D:\\Spiele\\Grimwold", "--window"},
         {true, false, false},
         {false, false, false},
         "D:\\Spiele\\Grimwold"},
        {{"first", ""}, {false, false, false}, {false, false, false}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Settings settings{c.start.fullscreen, c.start.square_pixels, c.start.soft_sound};
        std::filesystem::path data_folder = "before";
        SessionFiles session;
        apply_command_line(c.args, settings, data_folder, session);
        expect_flags(settings, c.expected);
        EXPECT_EQ(data_folder, c.data_folder);
        EXPECT_EQ(session.record, c.session.record);
        EXPECT_EQ(session.playback, c.session.playback);
    }
}

TEST(CommandLine, HelpVersionAndUnknownOptionsAreAskedForByTheFirstOfThem) {
    struct Case {
        std::vector<std::string> args;
        CommandLineRequest::Kind kind;
        // The argument at fault, filled in for unknown_option and missing_file and empty for the
        // other kinds.
        std::string option;
    };
    // Arguments are read from the left and the first that calls for something other than playing
    // decides: "--fulscreen" is reported although --help follows it. Recording together with
    // playback is refused in either order.
    const Case cases[] = {
        {{}, CommandLineRequest::play, ""},
        {{"--window", "folder", "--square-pixels", ""}, CommandLineRequest::play, ""},
        {{"--help"}, CommandLineRequest::help, ""},
        {{"--window", "--version", "--help"}, CommandLineRequest::version, ""},
        {{"--fulscreen", "--help"}, CommandLineRequest::unknown_option, "--fulscreen"},
        {{"folder", "--Help"}, CommandLineRequest::unknown_option, "--Help"},
        {{"-h"}, CommandLineRequest::help, ""},
        {{"folder", "-?"}, CommandLineRequest::help, ""},
        {{"-v", "-h"}, CommandLineRequest::version, ""},
        {{"-x", "-", "/?", "-help"}, CommandLineRequest::play, ""}, // other single dashes name folders
        {{"--", "--help", "--bogus"}, CommandLineRequest::play, ""},
        // A session's file is no option, whatever it looks like; a missing one ends the run.
        {{"--record", "--help", "--playback", "--bogus"}, CommandLineRequest::record_with_playback, ""},
        {{"--playback", "a.txt", "--window", "--record", "b.txt"}, CommandLineRequest::record_with_playback, ""},
        {{"--window", "--playback"}, CommandLineRequest::missing_file, "--playback"},
        {{"--record", "a.txt", "--record"}, CommandLineRequest::missing_file, "--record"},
        {{"--record", "--version"}, CommandLineRequest::play, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const CommandLineRequest request = command_line_request(c.args);
        EXPECT_EQ(request.kind, c.kind);
        EXPECT_EQ(request.option, c.option);
    }
    // To play, the request names the file to record into, for the program to check first.
    EXPECT_EQ(command_line_request({"--record", "a.txt", "--record", "b.txt"}).record, "b.txt");
}

// command_line_request reports the same mistake as missing_file; applying such a line all the same
// throws.
TEST(CommandLine, ASessionOptionWithoutItsFileIsAnError) {
    Settings settings;
    std::filesystem::path data_folder;
    SessionFiles session;
    EXPECT_THROW(apply_command_line({"game", "--record"}, settings, data_folder, session), std::invalid_argument);
}

// The file turns full screen on and --window turns it off again, which shows that the file is read
// before the arguments are applied.
TEST(SettingsOverARun, TheCommandLineWinsOverTheFileAndIsSavedAtTheEnd) {
    TempFolder preference;
    const auto ini = preference.path() / "keld.ini";
    write_text(ini, "fullscreen=1\r\nsquare_pixels=0\r\nsoft_sound=1\r\nbrightness=3\r\n");
    FakePlatform host;
    host.preference = preference.path().string() + "/";
    // The first pass has no events, so a picture is presented before the quit arrives.
    host.event_batches = {{}, {Event{EventKind::quit}}};
    ProgramSteps steps; // the real settings file and game function, on an empty data set
    steps.prepare_data = [](const DataFolders&, gw2::GameData&, std::filesystem::path&, const ShowError&) {
        return true;
    };

    EXPECT_EQ(run_program(host, {"--window", "--square-pixels"}, steps), 0);

    EXPECT_EQ(host.count("fullscreen off"), 1);
    ASSERT_FALSE(host.presents.empty());
    EXPECT_EQ(host.presents.front().h, 600.0f); // square pixels: three times 200 rows
    // Saved from the final settings: the brightness line is dropped, the line ends become plain
    // LF, and soft_sound keeps the value it had in the file.
    EXPECT_EQ(read_text(ini), "fullscreen=0\nsquare_pixels=1\nsoft_sound=1\n");
}

// The settings' switches and hotkeys come from their rows, in the columns of the rest.
TEST(Help, ListsTheSettingsSwitchesAndHotkeysInTheirRowsOrder) {
    const std::string help = help_text(DataLayout::beside_program, "");
    // Searching for one block of text fixes the order, the columns and the lack of lines in
    // between. It stops at the column after --record FILE, so that option's description may change
    // freely.
    EXPECT_NE(help.find("Options:\n"
                        "  --window          play in a window\n"
                        "  --fullscreen      play full screen\n"
                        "  --square-pixels   square pixels with whole-number scaling\n"
                        "  --record FILE     "),
              std::string::npos)
        << help;
    EXPECT_NE(help.find("Hotkeys:\n"
                        "  F11 or Alt+Enter  full screen on and off\n"
                        "  F9                square pixels on and off\n"
                        "  F8                soft speaker sound on and off\n"),
              std::string::npos)
        << help;
}

} // namespace
} // namespace keld
