#pragma once

#include <vector>

#include "shell/port_menu.h"
#include "shell/settings.h"

namespace keld {

inline constexpr std::size_t kSettingsPage = 1;

// The pages of the port's menu: Resume, the save-state items (given by the save-state
// feature; none until it is there), Settings, Screenshot and Quit; then the settings.
// The settings' items change `settings` itself.
// The save states' own pages (the slots) come after the settings, from page 2 on.
inline constexpr std::size_t kFirstStatePage = 2;
std::vector<MenuPage> port_menu_pages(Settings& settings, std::vector<MenuItem> state_items,
                                      std::vector<MenuPage> state_pages = {});

} // namespace keld
