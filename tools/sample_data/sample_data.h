#pragma once

#include <string>

#include "formats/file_io.h"

namespace keld::sample {

// Writes VELT.EXE and the 17 data files of our own sample game into `folder`,
// creating it. The same bytes on every run and machine.
void write_sample_data(const std::filesystem::path& folder);

// The packed executable alone.
gw2::Bytes make_velt_exe();

} // namespace keld::sample
