// Damaged and foreign files, made from the sample game: Game folders with a file cut
// short, a byte changed, two files swapped or the executable of another release, and
// Assets folders changed after the extraction. For each, the check gives its message and
// the program's first start ends with it before any level is played; what the check
// finds usable is played instead.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "assets/extract.h"
#include "assets/game_files.h"
#include "formats/file_io.h"
#include "machine/scan_codes.h"
#include "shell/data_preparation.h"
#include "tests/shell/damaged_assets.h"
#include "tests/support/test_folders.h"
#include "tests/support/tool_run.h"

namespace keld {
namespace {

namespace fs = std::filesystem;
using gw2::test::TempFolder;

using Damage = std::function<void(const fs::path& folder)>;

std::uintmax_t size_of(const fs::path& file) { return fs::file_size(file); }

// Every bit of one byte inverted.
void flip(const fs::path& file, std::uintmax_t offset) {
    gw2::Bytes bytes = gw2::read_whole_file(file);
    bytes.at(offset) ^= 0xFF;
    gw2::test::write_bytes(file, bytes);
}

void cut(const fs::path& file, std::uintmax_t size) { fs::resize_file(file, size); }

void swap(const fs::path& a, const fs::path& b) {
    const fs::path between = a.string() + ".swap";
    fs::rename(a, between);
    fs::rename(b, a);
    fs::rename(between, b);
}

// Random keys for a few thousand ticks, Space first to leave the title.
std::string wandering_keys() {
    std::string script = "10 down 0x39\n11 up 0x39\n";
    std::uint32_t chance = 12345;
    const auto next = [&chance] { return chance = chance * 1103515245u + 12345u, chance >> 16; };
    for (int tick = 20; tick < 4000; tick += 7) {
        const int direction = next() % 2 != 0 ? xt::kLeft : xt::kRight;
        script += std::to_string(tick) + " down " + std::to_string(direction) + "\n";
        script += std::to_string(tick + 5) + " up " + std::to_string(xt::kLeft) + "\n";
        script += std::to_string(tick + 5) + " up " + std::to_string(xt::kRight) + "\n";
        if (next() % 3 != 0) {
            script += std::to_string(tick + 1) + " down " + std::to_string(xt::kCtrl) + "\n";
            script += std::to_string(tick + 3) + " up " + std::to_string(xt::kCtrl) + "\n";
        }
    }
    return script;
}

// One start's data preparation, with the messages it showed.
struct FirstStart {
    std::vector<std::string> messages;
    bool ok = false;

    explicit FirstStart(const DataFolders& folders) {
        gw2::GameData data;
        fs::path control_panel;
        ok = prepare_data(folders, data, control_panel,
                          [this](const std::string& text, const fs::path&) { messages.push_back(text); });
    }
};

class DamagedFiles : public ::testing::Test {
protected:
    DamagedFiles() {
        folders_.game = base_.path() / "Game";
        folders_.assets = base_.path() / "Assets";
    }

    // The sample's Assets folder, extracted once for every case.
    static const fs::path& sample_assets() {
        static const TempFolder folder;
        static const fs::path assets = [] {
            gw2::extract_assets(gw2::test::sample_game_folder(), folder.path() / "Assets", {});
            return folder.path() / "Assets";
        }();
        return assets;
    }

    TempFolder base_;
    DataFolders folders_;
};

TEST_F(DamagedFiles, AGameFolderThatIsNotUsableEndsTheFirstStartWithTheChecksMessage) {
    const std::string usable = "Grimwold (Vantorel, version 1.12) found.";
    const std::string not_usable = "The game files are not usable: ";
    const std::string unsupported = "unsupported VELT.EXE (expected the Vantorel release, version 1.12)";
    struct Case {
        const char* name;
        Damage damage;
        std::string message; // of the check
    };
    const Case cases[] = {
        {"exe-half", [](const fs::path& g) { cut(g / "VELT.EXE", size_of(g / "VELT.EXE") / 2); },
         not_usable + "read past end of executable image"},
        {"exe-empty", [](const fs::path& g) { cut(g / "VELT.EXE", 0); }, not_usable + unsupported},
        {"exe-flipped", [](const fs::path& g) { flip(g / "VELT.EXE", size_of(g / "VELT.EXE") / 2); },
         not_usable + unsupported},
        {"exe-header-flipped", [](const fs::path& g) { flip(g / "VELT.EXE", 30); },
         not_usable + "not an LZEXE 0.91 executable"},
        // Unpacks and looks right, but is not this release: the sample's load image with
        // one byte of its data changed.
        {"exe-other-release",
         [](const fs::path& g) {
             fs::copy_file(sample_assets() / "VELTDATA.BIN", g / "VELT.EXE", fs::copy_options::overwrite_existing);
             flip(g / "VELT.EXE", 200000);
         },
         not_usable + unsupported},
        {"tiles-short", [](const fs::path& g) { cut(g / "EGATILES.GW2", size_of(g / "EGATILES.GW2") - 1); },
         not_usable + "EGATILES size is not a multiple of 128"},
        {"tiles-empty", [](const fs::path& g) { cut(g / "EGATILES.GW2", 0); },
         not_usable + "EGATILES size is not a multiple of 128"},
        {"level-half", [](const fs::path& g) { cut(g / "LEVEL03.GW2", size_of(g / "LEVEL03.GW2") / 2); },
         not_usable + "unexpected end of data"},
        {"level-header-flipped", [](const fs::path& g) { flip(g / "LEVEL05.GW2", 2); },
         not_usable + "unexpected end of data"},
        {"level-body-flipped", [](const fs::path& g) { flip(g / "LEVEL05.GW2", size_of(g / "LEVEL05.GW2") - 3); },
         not_usable + "RLEW run overruns expected length"},
        {"picture-short", [](const fs::path& g) { cut(g / "TITLE1.GW2", 100); }, not_usable + "PIC data truncated"},
        {"picture-flipped", [](const fs::path& g) { flip(g / "PROGPIC.GW2", 0); }, not_usable + "not a PIC image: "},
        {"sprites-short", [](const fs::path& g) { cut(g / "S_FRANK.GW2", size_of(g / "S_FRANK.GW2") - 1); },
         not_usable + "HUFF stream truncated"},
        // A byte inside the packed sprite pixels changes a picture, not the file's shape.
        {"sprites-flipped", [](const fs::path& g) { flip(g / "S_VELT.GW2", size_of(g / "S_VELT.GW2") / 2); }, usable},
        {"swap-level-title", [](const fs::path& g) { swap(g / "LEVEL01.GW2", g / "TITLE1.GW2"); },
         not_usable + "unexpected end of data"},
        {"swap-sprites", [](const fs::path& g) { swap(g / "S_VELT.GW2", g / "S_CHUNK1.GW2"); },
         not_usable + "sprite sizes do not fill plane: S_VELT"},
        {"swap-tiles-picture", [](const fs::path& g) { swap(g / "EGATILES.GW2", g / "PROGPIC.GW2"); },
         not_usable + "EGATILES size is not a multiple of 128"},
        {"swap-levels", [](const fs::path& g) { swap(g / "LEVEL02.GW2", g / "LEVEL07.GW2"); }, usable},
    };
    const fs::path keys = base_.path() / "keys.txt";
    gw2::test::write_text(keys, wandering_keys());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folders_.game);
        fs::remove_all(folders_.assets);
        gw2::test::copy_sample_game(folders_.game);
        c.damage(folders_.game);

        const gw2::CheckResult check = gw2::check_game_files(folders_.game);
        if (c.message.ends_with(": ")) { // the message ends with the file's path
            EXPECT_TRUE(check.message.starts_with(c.message)) << check.message;
        } else {
            EXPECT_EQ(check.message, c.message);
        }

        const FirstStart start(folders_);
        if (check.ok) {
            // Played to the end of the input, by keld-tool and after the program's start.
            EXPECT_TRUE(start.ok) << testing::PrintToString(start.messages);
            const gw2::test::ToolRun play = gw2::test::keld_tool(
                {"play", gw2::path_text(folders_.game), "--ticks", "4000", "--input", gw2::path_text(keys)});
            EXPECT_EQ(play.status, 0) << play.err;
        } else {
            EXPECT_FALSE(start.ok);
            EXPECT_EQ(start.messages, std::vector<std::string>{missing_game_message(check.message, folders_.game, {})});
            EXPECT_FALSE(fs::exists(folders_.assets)) << "nothing is written into the Assets folder";
        }
    }
}

// Edits the manifest's text: `edit` turns it into the damaged one.
Damage edit_manifest(std::function<void(std::string&)> edit) {
    return [edit](const fs::path& assets) {
        std::string manifest = gw2::test::read_text(assets / "MANIFEST.TXT");
        edit(manifest);
        gw2::test::write_text(assets / "MANIFEST.TXT", manifest);
    };
}

// The manifest's line of `name`, line end included.
std::string manifest_line(const std::string& manifest, const std::string& name) {
    const std::size_t at = manifest.find("\n" + name + " ") + 1;
    return manifest.substr(at, manifest.find('\n', at) + 1 - at);
}

void replace_line(std::string& manifest, const std::string& name, const std::string& by) {
    const std::string line = manifest_line(manifest, name);
    manifest.replace(manifest.find(line), line.size(), by);
}

TEST_F(DamagedFiles, AnAssetsFolderChangedAfterItsExtractionIsExtractedAgainFromTheGameFolder) {
    struct Case {
        const char* name;
        Damage damage;
        std::string message; // of check_assets, which the launcher shows
    };
    const Case cases[] = {
        {"asset-changed", [](const fs::path& a) { flip(a / "LEVEL02.GW2", 40); },
         "Asset LEVEL02.GW2 has changed; extract again."},
        {"asset-removed", [](const fs::path& a) { fs::remove(a / "PROGPIC.GW2"); },
         "Asset PROGPIC.GW2 is missing; extract again."},
        {"asset-short", [](const fs::path& a) { cut(a / "VELTDATA.BIN", size_of(a / "VELTDATA.BIN") - 1); },
         "Asset VELTDATA.BIN has changed; extract again."},
        {"manifest-crc-edited", edit_manifest([](std::string& m) {
             const std::string line = manifest_line(m, "TITLE2.GW2");
             replace_line(m, "TITLE2.GW2", line.substr(0, line.rfind(' ') + 1) + "00000000\n");
         }),
         "Asset TITLE2.GW2 has changed; extract again."},
        {"manifest-line-removed", edit_manifest([](std::string& m) { replace_line(m, "S_FRANK.GW2", ""); }),
         "Assets are incomplete; extract again."},
        {"manifest-line-doubled", edit_manifest([](std::string& m) { m += manifest_line(m, "LEVEL01.GW2"); }),
         "Assets are incomplete; extract again."},
        {"manifest-outside-name", edit_manifest([](std::string& m) {
             replace_line(m, "LEVEL08.GW2", "../Game/" + manifest_line(m, "LEVEL08.GW2"));
         }),
         "Assets are incomplete; extract again."},
        {"manifest-header-edited",
         edit_manifest([](std::string& m) { m.replace(0, m.find('\n'), "KeldPort assets 0"); }),
         "Assets have not been extracted yet."},
        {"manifest-empty", edit_manifest([](std::string& m) { m.clear(); }), "Assets have not been extracted yet."},
        {"manifest-removed", [](const fs::path& a) { fs::remove(a / "MANIFEST.TXT"); },
         "Assets have not been extracted yet."},
        {"manifest-matches-damage", test::damage_level_and_its_manifest_line, "Assets ready."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folders_.game);
        fs::remove_all(folders_.assets);
        fs::copy(sample_assets(), folders_.assets);
        c.damage(folders_.assets);
        EXPECT_EQ(gw2::check_assets(folders_.assets).message, c.message);

        // Without a Game folder to extract from, the program says where the game's files
        // belong; a folder that passes its check but does not load gives the loader's message.
        const FirstStart without_game(folders_);
        EXPECT_FALSE(without_game.ok);
        const std::string expected =
            std::string(c.name) == "manifest-matches-damage"
                ? "Cannot load LEVEL04.GW2 from '" + gw2::path_text(folders_.assets) + "': unexpected end of data"
                : missing_game_message("No game files in the Game folder yet.", folders_.game, {});
        EXPECT_EQ(without_game.messages, std::vector<std::string>{expected});

        // With one it extracts again and plays.
        gw2::test::copy_sample_game(folders_.game);
        const FirstStart with_game(folders_);
        EXPECT_TRUE(with_game.ok) << testing::PrintToString(with_game.messages);
        EXPECT_EQ(gw2::check_assets(folders_.assets).message, "Assets ready.");
    }
}

} // namespace
} // namespace keld
