/*
 * Passes its one positional argument, the output path, to write_sample_data; failures reach the
 * caller as exceptions.
 */
#include "tools/keld_tool/cli.h"
#include "tools/keld_tool/commands.h"
#include "tools/sample_data/sample_data.h"

namespace keld::tool {

int run_sample_data(const CommandArgs& args, std::ostream&) {
    const ParsedArgs parsed = parse_args(args, 1);
    keld::sample::write_sample_data(parsed.positional[0]);
    return 0;
}

} // namespace keld::tool
