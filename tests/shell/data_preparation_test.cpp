/*
 * Tests how one start gets its game data ready: from an Assets folder already extracted, by
 * extracting from the Game folder, or from a folder named by the player, and what the player is
 * told when that fails. An Install holds the folders and a Preparation runs prepare_data once on
 * them in its constructor, so building a second Preparation on the same Install plays a second
 * start. Tests change files between the two to see what the next start mends, keeps or reports.
 * The last tests go through run_program on a FakePlatform instead and read back the boxes, URLs
 * and files it leaves.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/extract.h"
#include "assets/game_files.h"
#include "formats/crc32.h"
#include "formats/file_io.h"
#include "platform/fake/fake_platform.h"
#include "shell/data_preparation.h"
#include "shell/desktop.h"
#include "shell/program.h"
#include "tests/shell/damaged_assets.h"
#include "tests/support/test_folders.h"

namespace keld {
namespace {

namespace fs = std::filesystem;
using gw2::test::TempFolder;

// One start's data preparation, with the messages it showed.
struct Preparation {
    gw2::GameData data;
    // Starts as a value no test expects, so a test that looks for an empty path proves that
    // prepare_data wrote one.
    std::filesystem::path control_panel_path = "unset";
    std::vector<std::string> messages;
    std::vector<fs::path> folders_offered; // one for each message, empty when none
    bool ok = false;

    explicit Preparation(const DataFolders& folders) {
        // Both lists grow in the same call, so folders_offered[i] always belongs to messages[i].
        ok = prepare_data(folders, data, control_panel_path, [this](const std::string& text, const fs::path& folder) {
            messages.push_back(text);
            folders_offered.push_back(folder);
        });
    }
};

// A base folder as the program finds it beside its executable.
struct Install {
    TempFolder base;
    DataFolders folders;

    // Only names the two folders and creates neither, so each test decides what exists before the
    // start. The preference folder and the data folder override stay unset until a test fills them
    // in.
    Install() {
        folders.game = base.path() / "Game";
        folders.assets = base.path() / "Assets";
    }
    void with_sample_game() const { gw2::test::copy_sample_game(folders.game); }
};

// An Assets folder extracted once for the tests that only need one to play from.
const fs::path& shared_assets() {
    // Shared by several tests in one process, so a test may read from this folder but must not
    // damage it; tests that do damage extract into an Install of their own. The order matters too:
    // install must be built before the initializer of assets uses it.
    static const Install install;
    static const fs::path assets = [] {
        install.with_sample_game();
        // ADD_FAILURE rather than an ASSERT, because a fatal assertion returns without a value and
        // this lambda has to return a path.
        if (!Preparation(install.folders).ok) ADD_FAILURE() << "the sample data did not prepare";
        return install.folders.assets;
    }();
    return assets;
}

// Hides the three-argument function of the same name in keld for plain calls from this unnamed
// namespace. Its single parameter also lets it stand as a function pointer in the table of
// failures below.
std::string missing_game_message(const Install& install) {
    const std::string game = install.folders.game;
    // The reason is asked from check_game_files when this is called, not when the start ran, so
    // call it while the Game folder is still as the start left it. The hint about the sample game
    // is not included: where keld-tool can be found, the real message goes on after this text.
    return "This port needs your own copy of the MS-DOS game.\n\n" + gw2::check_game_files(game).message +
           "\n\nExtract the original game files (VELT.EXE, EGATILES.GW2, LEVEL01.GW2 ...) into:\n" + game +
           (install.folders.missing_game_help.launcher ? "\nthen start KELD Launcher." : "\nthen start keld again.");
}

// The order is needed: is_empty throws for a path that does not exist.
bool is_empty_or_missing(const fs::path& folder) { return !fs::exists(folder) || fs::is_empty(folder); }

TEST(DataPreparation, ExtractsOnTheFirstStartAndNeverAgain) {
    Install install;
    install.with_sample_game();
    fs::create_directory(install.folders.assets); // empty, as the player may make it

    const Preparation first(install.folders);
    ASSERT_TRUE(first.ok) << testing::PrintToString(first.messages);
    EXPECT_TRUE(first.messages.empty());
    EXPECT_EQ(first.data.sprites.size(), 199u);
    // Taken between the two starts; an equal time afterwards shows that the second one did not
    // write the manifest again.
    const auto extracted = fs::last_write_time(install.folders.assets / "MANIFEST.TXT");

    // Without the Game folder a second extraction could not even start.
    fs::remove_all(install.folders.game);
    const Preparation second(install.folders);
    ASSERT_TRUE(second.ok) << testing::PrintToString(second.messages);
    EXPECT_EQ(second.data.sprites.size(), 199u);
    EXPECT_EQ(fs::last_write_time(install.folders.assets / "MANIFEST.TXT"), extracted);
}

TEST(DataPreparation, ANamedDataFolderIsLoadedWithoutChecksOrExtraction) {
    Install install;
    install.folders.data_folder_override = shared_assets();
    // A Game folder that would fail its check: it is not looked at.
    fs::create_directory(install.folders.game);

    const Preparation run(install.folders);

    ASSERT_TRUE(run.ok) << testing::PrintToString(run.messages);
    EXPECT_EQ(run.data.sprites.size(), 199u);
    // The data came from the shared folder alone: this install's own Assets folder was not even
    // created.
    EXPECT_FALSE(fs::exists(install.folders.assets));
}

TEST(DataPreparation, TheMissingGameMessageEndsWithWhatThePlayerCanDoOnTheirSystem) {
    const std::string start = "This port needs your own copy of the MS-DOS game.\n\nVELT.EXE is missing.\n\n"
                              "Extract the original game files (VELT.EXE, EGATILES.GW2, LEVEL01.GW2 ...) into:\n"
                              "/home/p/KELD/Game\n";
    struct Case {
        const char* name;
        MissingGameHelp help;
        std::string end;
    };
    // The help's values are the launcher flag, the keld-tool command and the sample's folder. The
    // flag wins over a named tool, and an empty tool name drops the sample hint. A bare
    // "keld-tool" gives a bare "keld", while "/opt/my games/keld-tool" gives the keld in that same
    // folder, each path quoted for its space.
    const Case cases[] = {
        {"with the launcher", {true, "keld-tool", "/x"}, "then start KELD Launcher."},
        {"without keld-tool", {false, "", "/home/p/KELD/Sample"}, "then start keld again."},
        {"keld-tool on PATH",
         {false, "keld-tool", "/home/p/KELD/Sample"},
         "then start keld again.\n\nTo see KeldPort run without it, make the sample game and play that:\n"
         "keld-tool sample-data /home/p/KELD/Sample\nkeld /home/p/KELD/Sample"},
        {"keld-tool beside keld, in a folder that needs quotes",
         {false, "/opt/my games/keld-tool", "/opt/my games/Sample"},
         "then start keld again.\n\nTo see KeldPort run without it, make the sample game and play that:\n"
         "'/opt/my games/keld-tool' sample-data '/opt/my games/Sample'\n'/opt/my games/keld' '/opt/my games/Sample'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Finds keld's three-argument function only through the type of c.help; with a plain {} in
        // its place the lookup would stop at the one-argument helper above.
        EXPECT_EQ(missing_game_message("VELT.EXE is missing.", "/home/p/KELD/Game", c.help), start + c.end);
    }
}

TEST(DataPreparation, EachFailureShowsItsOwnMessage) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture and must reach
        // everything through the install they are given.
        void (*arrange)(Install& install);
        std::string (*expected)(const Install& install); // the whole message, or its start
        bool whole;                                      // and only then the Game folder is missing
    };
    const Case cases[] = {
        {"no Game folder", [](Install&) {}, missing_game_message, true},
        {"an empty Game folder", [](Install& install) { fs::create_directory(install.folders.game); },
         missing_game_message, true},
        {"the Assets folder cannot be made",
         [](Install& install) {
             install.with_sample_game();
             // A regular file under the folder's name makes the creation fail for every user;
             // taking away permissions would not stop a test run as root.
             gw2::test::write_text(install.folders.assets, "a file in the way");
         },
         [](const Install&) { return std::string("Could not extract the assets: cannot create the Assets folder: "); },
         false},
        {"a named folder without data",
         [](Install& install) {
             fs::create_directory(install.base.path() / "Empty");
             install.folders.data_folder_override = install.base.file("Empty");
         },
         [](const Install&) { return std::string("Cannot load "); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Install install;
        c.arrange(install);

        const Preparation run(install.folders);

        EXPECT_FALSE(run.ok);
        // Fatal, because the checks below index the first message and its folder.
        ASSERT_EQ(run.messages.size(), 1u);
        // Built after the run, since the helper checks the Game folder as it is now.
        const std::string expected = c.expected(install);
        if (c.whole) {
            EXPECT_EQ(run.messages[0], expected);
            EXPECT_TRUE(is_empty_or_missing(install.folders.assets));
            // Made for the player to copy into, and offered to open.
            EXPECT_TRUE(fs::is_directory(install.folders.game) && fs::is_empty(install.folders.game));
            EXPECT_EQ(run.folders_offered[0], install.folders.game);
        } else {
            // An empty path means that the message offers no folder to open.
            EXPECT_EQ(run.folders_offered[0], fs::path());
            EXPECT_EQ(run.messages[0].substr(0, expected.size()), expected) << run.messages[0];
        }
    }
}

using test::damage_level_and_its_manifest_line;

// The helper damages the level and makes its manifest line agree, so check_assets still reports
// the folder as ready and the fault first shows when the level is loaded. The start must then fall
// back to extracting, and does so without a message.
TEST(DataPreparation, AnAssetsFolderThatPassesItsCheckButDoesNotLoadIsExtractedAgain) {
    Install install;
    install.with_sample_game();
    ASSERT_TRUE(Preparation(install.folders).ok);
    // Read before the damage, so the comparison at the end shows that the level's bytes were
    // restored and not merely that something loaded.
    const std::string good_level = gw2::test::read_text(install.folders.assets / "LEVEL04.GW2");
    damage_level_and_its_manifest_line(install.folders.assets);

    const Preparation run(install.folders);

    ASSERT_TRUE(run.ok) << testing::PrintToString(run.messages);
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(gw2::test::read_text(install.folders.assets / "LEVEL04.GW2"), good_level);
}

TEST(DataPreparation, WithoutAGameFolderToMendItTheLoadersMessageIsShown) {
    Install install;
    install.with_sample_game();
    ASSERT_TRUE(Preparation(install.folders).ok);
    damage_level_and_its_manifest_line(install.folders.assets);
    // With nothing left to extract from, the error of the failed load must reach the player, and
    // not the text about missing game files.
    fs::remove_all(install.folders.game);

    const Preparation run(install.folders);

    EXPECT_FALSE(run.ok);
    const std::string expected =
        "Cannot load LEVEL04.GW2 from '" + install.folders.assets.string() + "': unexpected end of data";
    EXPECT_EQ(run.messages, std::vector<std::string>{expected});
}

TEST(DataPreparation, ThePlayersControlPanelFileIsCopiedOnceAndNeverOverwritten) {
    struct Case {
        const char* name;
        const char* in_game_folder; // "" nothing, "dir" a folder, else the file's text
        const char* in_preferences; // "" nothing, else the file's text
        const char* expected;       // what the preference folder then holds; "" nothing
    };
    const Case cases[] = {
        {"copied when missing", "player's keys", "", "player's keys"},
        {"an existing file is kept", "player's keys", "high score 12000", "high score 12000"},
        {"nothing to copy", "", "", ""},
        // A folder copied over would make every later save of the control panel fail.
        {"a folder of that name is not copied", "dir", "", ""},
        // So would a read-only copy of a read-only file.
        {"a read-only file is copied writable", "read-only keys", "", "read-only keys"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Install install;
        TempFolder preference;
        install.folders.preference = preference.path();
        // Ready assets let the start succeed although the Game folder holds at most a control
        // panel file and could not be extracted from.
        install.folders.assets = shared_assets();
        fs::create_directory(install.folders.game);
        const fs::path source = install.folders.game / "CTLPANEL.GW2";
        const fs::path target = preference.path() / "CTLPANEL.GW2";
        if (std::string(c.in_game_folder) == "dir") {
            fs::create_directory(source);
        } else if (*c.in_game_folder != '\0') {
            gw2::test::write_text(source, c.in_game_folder);
            const auto read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
            // The text itself selects this: only the case whose text begins with "read-only" loses
            // its write permission.
            if (std::string(c.in_game_folder).starts_with("read-only")) fs::permissions(source, read_only);
        }
        if (*c.in_preferences != '\0') gw2::test::write_text(target, c.in_preferences);

        const Preparation run(install.folders);

        ASSERT_TRUE(run.ok) << testing::PrintToString(run.messages);
        // The path names the preference folder's file even when nothing was copied there.
        EXPECT_EQ(run.control_panel_path, target);
        if (*c.expected == '\0') {
            // symlink_status does not follow links, so even a dangling link left at the target
            // would count as existing.
            EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
        } else {
            ASSERT_TRUE(fs::is_regular_file(target));
            EXPECT_EQ(gw2::test::read_text(target), c.expected);
            // Checked on the permission bits: a test run as root may write any file.
            EXPECT_NE(fs::status(target).permissions() & fs::perms::owner_write, fs::perms::none);
        }
    }
}

TEST(DataPreparation, WithoutAPreferenceFolderTheControlPanelPathIsEmpty) {
    Install install;
    install.folders.assets = shared_assets();
    install.with_sample_game();
    // There is a file to copy, so the empty path below comes from the unset preference folder and
    // not from a missing source.
    gw2::test::write_text(install.folders.game / "CTLPANEL.GW2", "player's keys");

    const Preparation run(install.folders);

    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.control_panel_path, "");
}

// The program finds the tools it names (keld-tool, xdg-open) on PATH: a folder of the
// test's own, holding what the case gives.
struct ProgramsOnPath {
    TempFolder folder;
    // Copied into a string, because the pointer from getenv may not outlive the setenv below.
    std::string old_path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    explicit ProgramsOnPath(const std::vector<std::string>& names) {
        for (const std::string& name : names) gw2::test::write_text(folder.path() / name, "#!/bin/sh\n");
        // Replaces PATH instead of adding to it, so tools installed on the test machine cannot
        // change the result. This holds for the whole process until the destructor puts the old
        // value back.
        setenv("PATH", folder.path().c_str(), 1);
    }
    ~ProgramsOnPath() { setenv("PATH", old_path.c_str(), 1); }
    // A copy would restore PATH when it is destroyed, while the original still relies on its own
    // folder.
    ProgramsOnPath(const ProgramsOnPath&) = delete;
    ProgramsOnPath& operator=(const ProgramsOnPath&) = delete;
};

TEST(DataPreparation, TheProgramWithAnEmptyGameFolderShowsWhyAndEndsWithCodeOne) {
    Install install;
    // Without keld-tool the message has no sample hint and without xdg-open there is no offer to
    // open the folder, so the text can be compared whole and must come in an error box.
    const ProgramsOnPath path({});
    FakePlatform host;
    host.base = install.base.path();

    testing::internal::CaptureStderr();
    EXPECT_EQ(run_program(host, {}, ProgramSteps{}), 1);
    const std::string err = testing::internal::GetCapturedStderr();

    using Box = std::pair<std::string, std::string>;
    EXPECT_EQ(host.error_boxes, (std::vector<Box>{{"Grimwold", missing_game_message(install)}}));
    EXPECT_EQ(err, missing_game_message(install) + "\n"); // for a player at a terminal
    EXPECT_TRUE(host.choice_boxes.empty());               // nothing here could open the folder
    EXPECT_EQ(host.count("open_window Grimwold 960x720 renderer"), 0);
    EXPECT_TRUE(fs::is_directory(install.folders.game));
    EXPECT_TRUE(is_empty_or_missing(install.folders.assets));
}

TEST(DataPreparation, TheMissingGameBoxOffersToOpenTheGameFolderWhereTheSystemCan) {
    // 0 is the index of "Open the folder" and 1 that of "Close"; -1 matches neither button. Only 0
    // may open something, and the program ends with code 1 after each of them.
    for (const int choice : {0, 1, -1}) {
        SCOPED_TRACE(choice);
        Install install;
        const ProgramsOnPath path({"xdg-open", "keld-tool"});
        FakePlatform host;
        host.base = (install.base.path().string() + "/");
        host.choice = choice;

        testing::internal::CaptureStderr();
        EXPECT_EQ(run_program(host, {}, ProgramSteps{}), 1);
        testing::internal::GetCapturedStderr();

        EXPECT_TRUE(host.error_boxes.empty());
        ASSERT_EQ(host.choice_boxes.size(), 1u);
        const FakePlatform::ChoiceBox& box = host.choice_boxes[0];
        EXPECT_EQ(box.kind, BoxKind::error);
        EXPECT_EQ(box.title, "Grimwold");
        // Only the start is compared, because keld-tool is on PATH here and the sample hint
        // follows.
        EXPECT_TRUE(box.text.starts_with(missing_game_message(install))) << box.text;
        // The commands stand bare since the tool was found on PATH. The folder is expected without
        // quotes, which holds as long as the temporary path has no character that needs them.
        EXPECT_NE(box.text.find("keld-tool sample-data " + (install.base.path().string() + "/") + "Sample\nkeld " +
                                (install.base.path().string() + "/") + "Sample"),
                  std::string::npos)
            << box.text;
        EXPECT_EQ(box.buttons, (std::vector<std::string>{"Open the folder", "Close"}));
        const std::vector<std::string> opened = {file_url(install.folders.game)};
        EXPECT_EQ(host.opened_urls, choice == 0 ? opened : std::vector<std::string>{});
    }
}

#ifndef _WIN32
// A Unix name may hold any bytes but '/': an old archive unpacked with Latin-1 names.
TEST(DataPreparation, FoldersWhoseNamesAreNotUtf8PlayAndKeepTheirSettings) {
    const TempFolder temp;
    // The hex escape ends at the "r" because that is no hex digit; a letter from a to f there
    // would be read as part of the byte.
    const fs::path base = temp.file("\xc4rger");
    const fs::path preference = temp.file("spiele-\xe4") / "KeldPort" / "KELD";
    gw2::test::copy_sample_game(base / "Game");
    fs::create_directories(preference);
    EXPECT_TRUE(gw2::check_game_files(base / "Game").ok);
    FakePlatform host;
    host.base = base.native() + "/";
    host.preference = preference.native() + "/";
    // The first batch brings no events and the second quits, so the program ends by itself with
    // code 0.
    host.event_batches = {{}, {Event{EventKind::quit}}};

    EXPECT_EQ(run_program(host, {"--square-pixels"}, ProgramSteps{}), 0);

    // The streamed part is evaluated only when the check fails, so error_boxes[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(host.error_boxes.empty()) << host.error_boxes[0].second;
    EXPECT_TRUE(gw2::check_assets(base / "Assets").ok);
    // square_pixels=1 comes from the command line option, which shows that this run saved the file
    // in the folder with the odd name.
    EXPECT_EQ(gw2::test::read_text(preference / "keld.ini"), "fullscreen=0\nsquare_pixels=1\nsoft_sound=0\n");
}
#endif

} // namespace
} // namespace keld
