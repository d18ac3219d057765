#include "tools/keld_tool/png_writer.h"

#include <stdexcept>

namespace keld::tool {

gw2::Bytes encode_png(const gw2::Bytes&, int, int) { throw std::runtime_error("not available yet"); }

} // namespace keld::tool
