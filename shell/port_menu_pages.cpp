/*
 * Builds the menu's pages as plain data whose closures do the work: an action returns its request,
 * a setting changes the shared Settings and reports whether its value moved. Pages refer to each
 * other by position in the returned vector, so the order of assembly matters.
 */
#include "shell/port_menu_pages.h"

#include "settings/settings_file.h"

#include <string>
#include <utility>

namespace keld {
namespace {

MenuItem request_item(std::string label, MenuRequest request) {
    return {std::move(label), nullptr, [request](int) { return request; }};
}

MenuItem setting_item(const gw2::SettingRow& row, Settings& settings) {
    // Both closures hold references, so the row and the Settings must outlive the pages.
    return {std::string(row.label), [&row, &settings] { return gw2::shown_value(row, settings); },
            [&row, &settings](int step) {
                // Compared before and after, so that a step that moves nothing does not report a
                // change.
                const int before = gw2::current_value(row, settings);
                gw2::move_value(row, step, settings);
                return gw2::current_value(row, settings) == before ? MenuRequest::none : MenuRequest::setting_changed;
            }};
}

} // namespace

std::vector<MenuPage> port_menu_pages(Settings& settings, std::vector<MenuItem> state_items,
                                      std::vector<MenuPage> state_pages) {
    MenuPage main{"KeldPort", {request_item("Resume", MenuRequest::resume)}};
    for (MenuItem& item : state_items) main.items.push_back(std::move(item));
    main.items.push_back({"Settings", nullptr, nullptr, static_cast<int>(kSettingsPage)});
    main.items.push_back(request_item("Screenshot", MenuRequest::screenshot));
    main.items.push_back(request_item("Quit", MenuRequest::quit));

    MenuPage settings_page{"Settings", {}};
    for (const gw2::SettingRow& row : gw2::kSettingRows) {
        if (row.in_menu) settings_page.items.push_back(setting_item(row, settings));
    }
    settings_page.items.push_back({"Back", nullptr, nullptr, MenuItem::kBack});
    // The main page must be at 0, where the menu opens, and the settings at 1, which is
    // kSettingsPage.
    std::vector<MenuPage> pages{std::move(main), std::move(settings_page)};
    for (MenuPage& page : state_pages) pages.push_back(std::move(page));
    return pages;
}

} // namespace keld
