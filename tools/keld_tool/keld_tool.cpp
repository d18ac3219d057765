/*
 * Finds the command named by the first word in a fixed table, runs it and turns the outcome into
 * an exit status. A command's own return value passes through unchanged, UsageError and an unknown
 * or absent command give 2, and other standard exceptions give 1. The table's usage text serves
 * both the full list and the single line shown after wrong usage.
 */
#include <exception>
#include <utility>

#include "tools/keld_tool/cli.h"
#include "tools/keld_tool/commands.h"

namespace keld::tool {

namespace {

using Runner = int (*)(const CommandArgs&, std::ostream& out, std::ostream& err);

// Most commands have nothing to say on standard error but their failure.
template <int (*run)(const CommandArgs&, std::ostream&)>
int out_only(const CommandArgs& args, std::ostream& out, std::ostream&) {
    // `run` is a template argument, so each two-stream command gets a plain function of the Runner
    // type without any stored state.
    return run(args, out);
}

struct Command {
    const char* name;
    Runner run;
    const char* usage;
};

constexpr Command kCommands[] = {
    {"huff", out_only<run_huff>, "huff IN OUT"},
    {"level", out_only<run_level>, "level IN OUT"},
    {"picture", out_only<run_picture>, "picture IN OUT[.png]"},
    {"tiles", out_only<run_tiles>, "tiles IN OUT[.png]"},
    {"unpack", out_only<run_unpack>, "unpack IN OUT"},
    {"exe", out_only<run_exe>, "exe IN"},
    {"sprites", out_only<run_sprites>, "sprites FOLDER"},
    {"info", out_only<run_info>, "info FOLDER"},
    {"check-game", out_only<run_check_game>, "check-game FOLDER"},
    {"check-assets", out_only<run_check_assets>, "check-assets FOLDER"},
    {"extract", out_only<run_extract>, "extract GAME ASSETS"},
    {"sample-data", out_only<run_sample_data>, "sample-data OUT"},
    {"play", run_play,
     "play FOLDER [--ticks N] [--seed S] [--input FILE] [--frames DIR] [--every K] [--wav FILE] [--soft] "
     "[--control-panel FILE] [--level N] [--replay FILE] [--save-state T FILE] [--state FILE]"},
};

void print_usage(std::ostream& err) {
    err << "usage: keld-tool COMMAND ARGUMENTS\ncommands:\n";
    for (const Command& command : kCommands) err << "  keld-tool " << command.usage << '\n';
}

} // namespace

int run_keld_tool(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    if (argv.empty()) {
        print_usage(err);
        return 2;
    }
    for (const Command& command : kCommands) {
        if (argv[0] != command.name) continue;
        // With the command word alone this is an empty list, which the command itself has to
        // judge.
        const CommandArgs args(argv.begin() + 1, argv.end());
        try {
            // The handler for UsageError must stay ahead of the general one: it derives from
            // std::runtime_error, so in the other order wrong usage would end with 1.
            return command.run(args, out, err);
        } catch (const UsageError& error) {
            err << error.what() << "\nusage: keld-tool " << command.usage << '\n';
            return 2;
        } catch (const std::exception& error) {
            // Pushes out what the command has already printed, so that it comes before the error
            // when both streams share a terminal.
            out.flush();
            err << error.what() << '\n';
            return 1;
        }
    }
    err << "unknown command " << argv[0] << '\n';
    print_usage(err);
    return 2;
}

} // namespace keld::tool
