#pragma once

#include <string>

#include "formats/file_io.h"

namespace keld::tool {

// Encodes colour indices (0 to 15; 255 transparent) in the 16 default EGA colours as PNG.
gw2::Bytes encode_png(const gw2::Bytes& indices, int width, int height);

} // namespace keld::tool
