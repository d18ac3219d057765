/*
 * Sorts a command's arguments into positionals, valued options and flags by exact match against
 * the sets the caller passes, and holds the small helpers the commands share for writing files and
 * printing checksums.
 */
#include "tools/keld_tool/cli.h"

#include <cstdio>

#include "formats/error.h"

namespace keld::tool {

ParsedArgs parse_args(const std::vector<std::string>& args, std::size_t positional_count,
                      const std::set<std::string>& value_options, const std::set<std::string>& flag_options) {
    ParsedArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (value_options.count(arg) != 0) {
            if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
            // The next argument is taken as the value whatever it looks like, so "--ticks --soft"
            // stores "--soft". A repeated option keeps its last value.
            parsed.values[arg] = args[++i];
        } else if (flag_options.count(arg) != 0) {
            parsed.flags.insert(arg);
        } else if (arg.size() > 2 && arg.rfind("--", 0) == 0) {
            // A lone "--" or a single-dash word such as "-x" does not match here and becomes a
            // positional.
            throw UsageError("unknown option " + arg);
        } else {
            parsed.positional.push_back(arg);
        }
    }
    if (parsed.positional.size() != positional_count) throw UsageError("wrong number of arguments");
    return parsed;
}

void write_file_whole(const std::filesystem::path& path, const gw2::Bytes& bytes) {
    if (!gw2::write_file_replacing(path, bytes)) throw gw2::Error("cannot write " + gw2::path_text(path));
}

std::string crc_hex(std::uint32_t crc) {
    char text[9];
    // Eight digits and the terminating zero fill the nine bytes exactly.
    std::snprintf(text, sizeof text, "%08x", crc);
    return text;
}

bool ends_with(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace keld::tool
