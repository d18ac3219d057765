#pragma once

#include "formats/file_io.h"

namespace keld::sample {

// The sample game's load image, 215,360 bytes, with the checksum of the supported release.
gw2::Bytes build_load_image();

} // namespace keld::sample
