#pragma once

#include "formats/file_io.h"

namespace gw2 {

// The load image of an LZEXE 0.91 packed MS-DOS program.
Bytes lzexe_unpack(const Bytes& file);

} // namespace gw2
