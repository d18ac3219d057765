#include "tools/keld_tool/cli.h"

#include <cstdio>

#include "formats/error.h"

namespace keld::tool {

std::vector<std::string> positional_args(const std::vector<std::string>& args, std::size_t count) {
    for (const std::string& arg : args) {
        if (arg.size() > 2 && arg.rfind("--", 0) == 0) throw UsageError("unknown option " + arg);
    }
    if (args.size() != count) throw UsageError("wrong number of arguments");
    return args;
}

void write_file_whole(const std::string& path, const gw2::Bytes& bytes) {
    if (!gw2::write_file_replacing(path, bytes)) throw gw2::Error("cannot write " + path);
}

std::string crc_hex(std::uint32_t crc) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", crc);
    return text;
}

bool ends_with(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace keld::tool
