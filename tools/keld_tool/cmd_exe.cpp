#include "tools/keld_tool/commands.h"

#include <stdexcept>

namespace keld::tool {

int run_unpack(const CommandArgs&, std::ostream&) { throw std::runtime_error("not available yet"); }

int run_exe(const CommandArgs&, std::ostream&) { throw std::runtime_error("not available yet"); }

} // namespace keld::tool
