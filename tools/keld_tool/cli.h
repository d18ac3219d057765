#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/file_io.h"

namespace keld::tool {

// Wrong usage: keld-tool prints the usage text and exits with 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ParsedArgs {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values; // "--ticks" → "700"
    std::set<std::string> flags;               // "--soft"
};

// Options may stand anywhere after the command word. Unknown options, a missing
// value or a positional count other than `positional_count` throw UsageError.
ParsedArgs parse_args(const std::vector<std::string>& args, std::size_t positional_count,
                      const std::set<std::string>& value_options = {}, const std::set<std::string>& flag_options = {});

// Writes the file whole or not at all (a temporary file renamed into place).
// Throws gw2::Error("cannot write " + path).
void write_file_whole(const std::filesystem::path& path, const gw2::Bytes& bytes);

// 8 lower-case hexadecimal digits.
std::string crc_hex(std::uint32_t crc);

bool ends_with(const std::string& text, const std::string& suffix);

} // namespace keld::tool
