// The command lines of both programs: the game program's switches and data folder, and
// keld-tool's option parsing with the options of play. Arguments are the input's bytes
// split at zero bytes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <stdexcept>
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
    // A model of the rules: after "--" every argument names the folder; before it, one that
    // does not start with "--" does; --record and --playback take the next argument as their
    // file, whatever it looks like, and without one the command line is refused.
    std::string expected_folder = "unchanged";
    keld::SessionFiles expected_session;
    bool options_ended = false;
    bool missing_file = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options_ended || !arg.starts_with("--")) {
            expected_folder = arg;
        } else if (arg == "--") {
            options_ended = true;
        } else if (arg == "--record" || arg == "--playback") {
            if (i + 1 == args.size()) {
                missing_file = true;
                break;
            }
            (arg == "--record" ? expected_session.record : expected_session.playback) = args[++i];
        }
    }

    keld::Settings settings{false, false, true};
    std::filesystem::path folder = "unchanged";
    keld::SessionFiles session;
    try {
        keld::apply_command_line(args, settings, folder, session);
    } catch (const std::invalid_argument&) {
        FUZZ_CHECK(missing_file);
        return;
    }
    FUZZ_CHECK(!missing_file);
    // Byte for byte: a path's own comparison would pass "a//b" for "a/b".
    FUZZ_CHECK(folder.native() == expected_folder);
    FUZZ_CHECK(session.record.native() == expected_session.record.native());
    FUZZ_CHECK(session.playback.native() == expected_session.playback.native());
    FUZZ_CHECK(settings.soft_sound); // soft sound has no switch
    FUZZ_CHECK(keld::command_line_request(args).kind != keld::CommandLineRequest::missing_file);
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
