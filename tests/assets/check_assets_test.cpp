/*
 * Checks the verdict of check_assets on an extracted folder after one change at a time. The sample
 * game is extracted once for the suite, and each row of the table works on a fresh copy of that
 * result, so no change carries over to the next row. A row names its change and the message
 * expected; the changes touch the manifest's header, the files themselves, the manifest's entries
 * and names that point elsewhere.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "assets/extract.h"
#include "tests/support/test_folders.h"

namespace gw2 {
namespace {

using test::read_text;
using test::sample_game_folder;
using test::TempFolder;
using test::write_bytes;
using test::write_text;

constexpr const char* kReady = "Assets ready.";
constexpr const char* kNotExtracted = "Assets have not been extracted yet.";
constexpr const char* kIncomplete = "Assets are incomplete; extract again.";

// Replaces the first occurrence of `from` in the manifest.
void edit_manifest(const std::filesystem::path& assets, const std::string& from, const std::string& to) {
    std::string text = read_text(assets / "MANIFEST.TXT");
    const std::size_t at = text.find(from);
    // A miss is recorded as a failure but leaves only this function: the row still goes on to its
    // check, with the manifest as it was.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    write_text(assets / "MANIFEST.TXT", text);
}

std::string manifest_line(const std::filesystem::path& assets, const std::string& name) {
    const std::string text = read_text(assets / "MANIFEST.TXT");
    // The line break in front and the space behind make the whole name match at the start of a
    // line, not a part of a longer name.
    const std::size_t at = text.find("\n" + name + " ");
    // The length counts from the break before the line, so the result ends with its own line
    // break: with breaks at 17 and 40 it takes 23 characters, 18 to 40.
    return text.substr(at + 1, text.find('\n', at + 1) - at);
}

class CheckAssetsTest : public ::testing::Test {
protected:
    // Extraction is shared by the suite, so tests must copy from this folder and leave it
    // unchanged.
    static void SetUpTestSuite() {
        extracted_ = new TempFolder;
        extract_assets(sample_game_folder(), extracted_->path(), {});
    }
    static void TearDownTestSuite() {
        delete extracted_;
        extracted_ = nullptr;
    }

    static TempFolder* extracted_;
    TempFolder temp_;
    // Must stay below temp_: members are initialised in the order of declaration, and this path is
    // built from it.
    std::filesystem::path assets_ = temp_.path() / "Assets";
};

TempFolder* CheckAssetsTest::extracted_ = nullptr;

TEST_F(CheckAssetsTest, ChangesToTheFolderAndItsManifest) {
    const auto& a = assets_;
    // Lies beside the Assets folder, just where "../PROGPIC.GW2" leads from inside it.
    const std::filesystem::path outside = temp_.path() / "PROGPIC.GW2";
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"untouched", [] {}, kReady},
        {"no manifest", [&] { std::filesystem::remove(a / "MANIFEST.TXT"); }, kNotExtracted},
        {"empty manifest", [&] { write_text(a / "MANIFEST.TXT", ""); }, kNotExtracted},
        {"wrong header", [&] { edit_manifest(a, "KeldPort assets 1", "KeldPort assets 2"); }, kNotExtracted},
        {"short header", [&] { edit_manifest(a, "KeldPort assets 1\n", "KeldPort assets\n"); }, kNotExtracted},
        {"header followed by more text", [&] { edit_manifest(a, "assets 1\n", "assets 1 made on Tuesday\n"); }, kReady},
        {"deleted file", [&] { std::filesystem::remove(a / "PROGPIC.GW2"); },
         "Asset PROGPIC.GW2 is missing; extract again."},
        {"changed byte",
         [&] {
             Bytes bytes = read_whole_file(a / "PROGPIC.GW2");
             // Flips one bit and keeps the length, so the size alone cannot give the change away.
             bytes[bytes.size() / 2] ^= 1;
             write_bytes(a / "PROGPIC.GW2", bytes);
         },
         "Asset PROGPIC.GW2 has changed; extract again."},
        {"longer file",
         [&] {
             Bytes bytes = read_whole_file(a / "LEVEL08.GW2");
             // Here the old bytes all stay as they were and only the length differs.
             bytes.push_back(0);
             write_bytes(a / "LEVEL08.GW2", bytes);
         },
         "Asset LEVEL08.GW2 has changed; extract again."},
        {"duplicated line",
         [&] { edit_manifest(a, "\nTITLE1.GW2", "\n" + manifest_line(a, "TITLE1.GW2") + "TITLE1.GW2"); }, kIncomplete},
        {"missing line", [&] { edit_manifest(a, manifest_line(a, "TITLE1.GW2"), ""); }, kIncomplete},
        {"blank and unparsable lines",
         [&] { edit_manifest(a, "\nLEVEL01.GW2", "\n\n\nnot an entry\nX.GW2 12 zz\nY.GW2 -1 0\nLEVEL01.GW2"); },
         kReady},
        {"CR LF line ends",
         [&] {
             std::string text = read_text(a / "MANIFEST.TXT");
             std::string crlf;
             for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
             write_text(a / "MANIFEST.TXT", crlf);
         },
         kReady},
        // Names that would lead out of the folder are not entries, even when the file they
        // name exists and matches.
        {"relative path out of the folder",
         [&] {
             std::filesystem::copy_file(a / "PROGPIC.GW2", outside);
             // Only the name is replaced; the rest of the line still fits the copy outside. The
             // entry for PROGPIC.GW2 itself is gone, hence the incomplete verdict.
             edit_manifest(a, "\nPROGPIC.GW2", "\n../PROGPIC.GW2");
         },
         kIncomplete},
        {"absolute path",
         [&] {
             std::filesystem::copy_file(a / "PROGPIC.GW2", outside);
             // Joining an absolute path to a folder with std::filesystem gives the absolute path
             // alone, so this name would reach the copy outside.
             edit_manifest(a, "\nPROGPIC.GW2", "\n" + outside.string());
         },
         kIncomplete},
        {"backslash", [&] { edit_manifest(a, "\nPROGPIC.GW2", "\n.\\PROGPIC.GW2"); }, kIncomplete},
        {"drive letter", [&] { edit_manifest(a, "\nPROGPIC.GW2", "\nC:PROGPIC.GW2"); }, kIncomplete},
        {"dot names", [&] { edit_manifest(a, "\nPROGPIC.GW2", "\n.."); }, kIncomplete},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(assets_);
        // copy_file refuses to overwrite by default, so a copy left by an earlier row would make
        // the next one throw.
        std::filesystem::remove(outside);
        std::filesystem::copy(extracted_->path(), assets_, std::filesystem::copy_options::recursive);
        c.change();
        const CheckResult result = check_assets(assets_);
        EXPECT_EQ(result.message, c.message) << c.what;
        // ok must go with the ready message and with no other.
        EXPECT_EQ(result.ok, c.message == kReady) << c.what;
    }
}

} // namespace
} // namespace gw2
