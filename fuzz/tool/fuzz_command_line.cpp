// The command lines of both programs: the game program's switches and data folder, and
// keld-tool's option parsing with the options of play. Arguments are the input's bytes
// split at zero bytes.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz/formats/fuzz_check.h"
#include "shell/settings.h"
#include "tools/keld_tool/cli.h"

namespace {

std::vector<std::string> split_arguments(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) args.emplace_back();
        else args.back().push_back(static_cast<char>(data[i]));
    }
    return args;
}

void check_game_program(const std::vector<std::string>& args) {
    keld::Settings settings{false, false, true};
    std::string folder = "unchanged";
    keld::apply_command_line(args, settings, folder);
    // The last argument that is no switch names the folder; soft sound has no switch.
    std::string expected_folder = "unchanged";
    for (const std::string& arg : args) {
        if (arg != "--window" && arg != "--fullscreen" && arg != "--square-pixels") expected_folder = arg;
    }
    FUZZ_CHECK(folder == expected_folder);
    FUZZ_CHECK(settings.soft_sound);
}

void check_keld_tool(const std::vector<std::string>& args) {
    const std::set<std::string> values = {"--ticks", "--seed", "--input",         "--frames",
                                          "--every", "--wav",  "--control-panel", "--level"};
    const std::set<std::string> flags = {"--soft"};
    try {
        const keld::tool::ParsedArgs parsed = keld::tool::parse_args(args, 1, values, flags);
        FUZZ_CHECK(parsed.positional.size() == 1);
        for (const auto& entry : parsed.values) FUZZ_CHECK(values.count(entry.first) == 1);
        for (const std::string& name : parsed.flags) FUZZ_CHECK(flags.count(name) == 1);
    } catch (const keld::tool::UsageError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> args = split_arguments(data, size);
    check_game_program(args);
    check_keld_tool(args);
    return 0;
}
