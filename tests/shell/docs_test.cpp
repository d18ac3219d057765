// The README and the manual pages are the player's lists of the hotkeys, options and
// commands; --help and keld-tool's usage are the programs'. One added to a program and not to
// the documents leaves a player with something nobody told them about, and the other way
// round with something that does not work.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/help.h"
#include "tests/support/test_folders.h"
#include "tests/support/tool_run.h"

namespace keld {
namespace {

const std::filesystem::path kSourceFolder = std::filesystem::path(KELD_TEST_DATA_DIR) / ".." / "..";

using Lines = std::vector<std::string>;
using Names = std::set<std::string>;

// The lines after a heading line that starts with HEADING, up to the next heading that
// starts with PREFIX ("## " in Markdown, ".SH " in a manual page).
Lines section(const std::filesystem::path& file, const std::string& prefix, const std::string& heading) {
    std::istringstream text(gw2::test::read_text(kSourceFolder / file));
    Lines lines;
    bool inside = false;
    for (std::string line; std::getline(text, line);) {
        if (line.rfind(prefix, 0) == 0) inside = line == prefix + heading;
        else if (inside) lines.push_back(line);
    }
    return lines;
}

std::string joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

// Every match of PATTERN's first group (or the whole match), with roff's "\-" read as "-".
Names matches(std::string text, const std::string& pattern) {
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    Names names;
    const std::regex re(pattern, std::regex::multiline);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
        names.insert((*it)[it->size() > 1 ? 1 : 0].str());
    }
    return names;
}

const std::string kLongOption = "--[a-z][a-z-]*";
// Long and short ones (-h, -?), where a word starts.
const std::string kOption = R"((?:^|[\s`"(\[])(--?[a-z?][a-z-]*))";

std::string help() { return help_text(DataLayout::beside_program, ""); }
std::string help_options() { return help().substr(0, help().find("\nFolders:")); }

// The names of the help's "Hotkeys:" lines, up to the blank line after them: what stands
// before the column of their texts.
Names help_hotkeys() {
    const std::string text = help();
    const std::size_t start = text.find("Hotkeys:\n");
    return matches(text.substr(start, text.find("\n\n", start) - start), R"(^  (\S+(?: \S+)*)  )");
}

// keld-tool's usage: one "  keld-tool COMMAND ..." line a command.
std::string tool_usage() { return gw2::test::keld_tool({}).err; }

TEST(Readme, ListsTheHotkeysAndOptionsOfTheHelp) {
    const Names hotkeys = matches(joined(section("README.md", "## ", "Hotkeys")), R"(^\| ([^|]+) \|)");
    ASSERT_FALSE(hotkeys.empty()) << "no table in the README's section \"Hotkeys\"";
    Names without_header = hotkeys;
    without_header.erase("Key");
    EXPECT_EQ(without_header, help_hotkeys());
    EXPECT_EQ(matches(joined(section("README.md", "## ", "Command line")), kOption), matches(help_options(), kOption));
}

TEST(ManPages, KeldListsTheHotkeysAndOptionsOfTheHelp) {
    const std::filesystem::path page = "packaging/man/keld.6";
    EXPECT_EQ(matches(joined(section(page, ".SH ", "HOTKEYS")), R"(^\.TP\n\.B (.+)$)"), help_hotkeys());
    EXPECT_EQ(matches(joined(section(page, ".SH ", "OPTIONS")), kOption), matches(help_options(), kOption));
    EXPECT_EQ(matches(joined(section(page, ".SH ", "SYNOPSIS")), kOption), matches(help_options(), kOption));
}

TEST(ManPages, KeldToolListsTheCommandsAndPlayOptionsOfItsUsage) {
    const std::filesystem::path page = "packaging/man/keld-tool.6";
    const Names usage_commands = matches(tool_usage(), R"(^  keld-tool ([a-z-]+))");
    ASSERT_FALSE(usage_commands.empty()) << tool_usage();
    EXPECT_EQ(matches(joined(section(page, ".SH ", "COMMANDS")), R"(^\.TP\n\.BI "([a-z-]+) )"), usage_commands);
    EXPECT_EQ(matches(joined(section(page, ".SH ", "PLAY OPTIONS")), R"(^\.TP\n\.BI? (--[a-z-]+))"),
              matches(tool_usage(), kLongOption));
}

} // namespace
} // namespace keld
