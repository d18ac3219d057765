/*
 * Moves a cursor through linked pages and runs the act of the item chosen. The place is page_ and
 * selected_; opening a page pushes the old place on trail_, and back pops it, so the player
 * returns to the item that led there. With trail_ empty, back closes the menu instead.
 */
#include "shell/port_menu.h"

#include <utility>

namespace keld {

PortMenu::PortMenu(std::vector<MenuPage> pages) : pages_(std::move(pages)) {
    // page() indexes without a check, so there has to be a first page, even a blank one.
    if (pages_.empty()) pages_.push_back({"", {}});
}

void PortMenu::open() {
    open_ = true;
    trail_.clear();
    go_to(0, 0);
}

MenuRequest PortMenu::command(MenuCommand command) {
    if (!open_) return MenuRequest::none;
    const int count = static_cast<int>(page().items.size());
    switch (command) {
    case MenuCommand::up:
        // Adding count keeps the remainder from going negative: from item 0 of 5, (0 + 5 - 1) % 5
        // wraps to 4.
        if (count > 0) selected_ = (selected_ + count - 1) % count;
        return MenuRequest::none;
    case MenuCommand::down:
        if (count > 0) selected_ = (selected_ + 1) % count;
        return MenuRequest::none;
    case MenuCommand::left: return is_setting() ? choose(-1) : MenuRequest::none;
    case MenuCommand::right: return is_setting() ? choose(1) : MenuRequest::none;
    case MenuCommand::choose: return choose(1);
    case MenuCommand::back: return back();
    }
    return MenuRequest::none;
}

bool PortMenu::is_setting() const {
    return !page().items.empty() && page().items[static_cast<std::size_t>(selected_)].value != nullptr;
}

MenuRequest PortMenu::back() {
    if (trail_.empty()) {
        close();
        return MenuRequest::resume;
    }
    go_to(trail_.back().first, trail_.back().second);
    trail_.pop_back();
    return MenuRequest::none;
}

MenuRequest PortMenu::choose(int step) {
    if (page().items.empty()) return MenuRequest::none;
    const MenuItem& item = page().items[static_cast<std::size_t>(selected_)];
    if (item.page == MenuItem::kBack) return back();
    if (item.page >= 0 && item.page < static_cast<int>(pages_.size())) {
        trail_.emplace_back(page_, selected_);
        go_to(item.page, 0);
        return MenuRequest::none;
    }
    // An item whose page is -1 gets here: an action or a setting, which act tells apart by itself.
    if (!item.act) return MenuRequest::none;
    const MenuRequest request = item.act(step);
    if (request == MenuRequest::resume) close();
    return request;
}

void PortMenu::go_to(int page, int selected) {
    page_ = page;
    selected_ = selected;
}

} // namespace keld
