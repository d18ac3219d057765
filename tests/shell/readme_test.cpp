// The README is the player's list of the hotkeys and options; --help is the program's. A key
// or an option added to one and not the other leaves a player with a key that nobody told
// them about, or one that does nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/help.h"
#include "tests/support/test_folders.h"

namespace keld {
namespace {

const std::filesystem::path kReadme = std::filesystem::path(KELD_TEST_DATA_DIR) / ".." / ".." / "README.md";

// The lines of the README's section TITLE ("## TITLE" up to the next "## ").
std::vector<std::string> readme_section(const std::string& title) {
    std::istringstream text(gw2::test::read_text(kReadme));
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(text, line);) {
        if (line.rfind("## ", 0) == 0) inside = line == "## " + title;
        else if (inside) lines.push_back(line);
    }
    return lines;
}

// The first cells of a section's table, without its header.
std::set<std::string> first_cells(const std::vector<std::string>& lines) {
    std::set<std::string> cells;
    bool header = true;
    for (const std::string& line : lines) {
        if (line.rfind("| ", 0) != 0) continue;
        if (!header) cells.insert(line.substr(2, line.find(" |", 2) - 2));
        header = false;
    }
    return cells;
}

// The names of the help's "Hotkeys:" lines: what stands before the column of their texts.
std::set<std::string> help_hotkeys(const std::string& help) {
    std::set<std::string> names;
    std::istringstream text(help.substr(help.find("Hotkeys:\n")));
    std::string line;
    std::getline(text, line);
    while (std::getline(text, line) && line.rfind("  ", 0) == 0) {
        const std::string name = line.substr(2, line.find("  ", 2) - 2);
        if (!name.empty()) names.insert(name);
    }
    return names;
}

std::set<std::string> long_options(const std::string& text) {
    std::set<std::string> options;
    const std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it) {
        options.insert(it->str());
    }
    return options;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

TEST(Readme, ListsTheHotkeysOfTheHelp) {
    const std::set<std::string> in_readme = first_cells(readme_section("Hotkeys"));
    ASSERT_FALSE(in_readme.empty()) << "no table in the README's section \"Hotkeys\"";
    EXPECT_EQ(in_readme, help_hotkeys(help_text(DataLayout::beside_program, "")));
}

TEST(Readme, ListsTheOptionsOfTheHelp) {
    const std::string help = help_text(DataLayout::beside_program, "");
    const std::string options = help.substr(0, help.find("\nFolders:"));
    EXPECT_EQ(long_options(joined(readme_section("Command line"))), long_options(options));
}

} // namespace
} // namespace keld
