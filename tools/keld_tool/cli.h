#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/file_io.h"

namespace keld::tool {

// Wrong usage: keld-tool prints the usage text and exits with 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The arguments after the command word, which take no options: an argument that looks
// like one ("--x") or a count other than `count` throws UsageError.
std::vector<std::string> positional_args(const std::vector<std::string>& args, std::size_t count);

// Writes the file whole or not at all (a temporary file renamed into place).
// Throws gw2::Error("cannot write " + path).
void write_file_whole(const std::string& path, const gw2::Bytes& bytes);

// 8 lower-case hexadecimal digits.
std::string crc_hex(std::uint32_t crc);

bool ends_with(const std::string& text, const std::string& suffix);

} // namespace keld::tool
