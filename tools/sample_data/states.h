#pragma once

#include <vector>

#include "world/tables/game_tables.h"

namespace keld::sample {

// All 138 states of the state table in id order (ids 2236, 2256, … 4976).
std::vector<gw2::ActorState> make_states();

} // namespace keld::sample
