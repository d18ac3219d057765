#pragma once

#include <filesystem>
#include <string>

#include "formats/exe_data.h"

namespace gw2 {

// Reads VELT.EXE (unpacked first when it starts with "MZ") or VELTDATA.BIN, checks the
// release and decodes graphics, font and sounds. The game tables are read from the
// image by whoever installs them.
ExeData analyse_exe(const std::filesystem::path& path);

} // namespace gw2
