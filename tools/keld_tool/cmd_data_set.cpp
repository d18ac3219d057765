#include "tools/keld_tool/commands.h"

#include <stdexcept>

namespace keld::tool {

int run_sprites(const CommandArgs&, std::ostream&) { throw std::runtime_error("not available yet"); }

int run_info(const CommandArgs&, std::ostream&) { throw std::runtime_error("not available yet"); }

int run_check_game(const CommandArgs&, std::ostream&) { throw std::runtime_error("not available yet"); }

int run_check_assets(const CommandArgs&, std::ostream&) { throw std::runtime_error("not available yet"); }

int run_extract(const CommandArgs&, std::ostream&) { throw std::runtime_error("not available yet"); }

} // namespace keld::tool
