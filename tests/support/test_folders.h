#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "formats/file_io.h"
#include "tests/support/message_of.h"
#include "tests/support/temp_folder.h"

namespace gw2::test {

// The sample Game folder, written once per process and shared read-only by the tests.
const std::filesystem::path& sample_game_folder();

// A copy of the sample Game folder into `target` (created), for tests that change it.
void copy_sample_game(const std::filesystem::path& target);

void write_bytes(const std::filesystem::path& path, const Bytes& bytes);
void write_text(const std::filesystem::path& path, const std::string& text);
std::string read_text(const std::filesystem::path& path);

} // namespace gw2::test
