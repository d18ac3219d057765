#pragma once

#include <vector>

#include "shell/port_menu.h"
#include "shell/settings.h"

namespace keld {

inline constexpr std::size_t kSettingsPage = 1;

// The pages of the port's menu: Resume, the save-state items (given by the save-state
// feature; none until it is there), Settings, Screenshot and Quit; then the settings.
// The settings' items change `settings` itself.
std::vector<MenuPage> port_menu_pages(Settings& settings, std::vector<MenuItem> state_items);

} // namespace keld
