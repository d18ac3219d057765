#include "tools/keld_tool/commands.h"

#include <stdexcept>

namespace keld::tool {

int run_huff(const CommandArgs&, std::ostream&) { throw std::runtime_error("not available yet"); }

int run_level(const CommandArgs&, std::ostream&) { throw std::runtime_error("not available yet"); }

int run_picture(const CommandArgs&, std::ostream&) { throw std::runtime_error("not available yet"); }

int run_tiles(const CommandArgs&, std::ostream&) { throw std::runtime_error("not available yet"); }

} // namespace keld::tool
