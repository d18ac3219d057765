#pragma once

#include <functional>
#include <string>
#include <vector>

namespace keld {

// What the player asks of the menu, from the keys or the gamepad.
enum class MenuCommand { up, down, left, right, choose, back };

// What a menu command asks of the main loop beyond what the item did itself.
enum class MenuRequest { none, resume, screenshot, quit, setting_changed };

struct MenuItem {
    std::string label;
    // A setting's value as shown beside its label; none for an action or a page.
    std::function<std::string()> value;
    // Chosen (step +1), or stepped left (-1) or right (+1) through a setting's values.
    // None for an item that opens a page.
    std::function<MenuRequest(int step)> act;
    int page = -1;     // the page this item opens, kBack for the page before, or -1
    bool steps = true; // its value changes with left and right (shown between arrows)

    static constexpr int kBack = -2;
};

struct MenuPage {
    std::string title;
    std::vector<MenuItem> items;
};

// The port's menu over the game: pages of items, the first page first. It only keeps
// the place; what an item does is the item's own.
class PortMenu {
public:
    explicit PortMenu(std::vector<MenuPage> pages);

    bool is_open() const { return open_; }
    // Opens at the first item of the first page.
    void open();
    void close() { open_ = false; }
    // Moves, chooses or goes back. Back on the first page closes the menu and resumes.
    MenuRequest command(MenuCommand command);

    const MenuPage& page() const { return pages_[static_cast<std::size_t>(page_)]; }
    const std::vector<MenuPage>& pages() const { return pages_; }
    int selected() const { return selected_; }

private:
    bool is_setting() const;
    MenuRequest choose(int step);
    MenuRequest back();
    void go_to(int page, int selected);

    std::vector<MenuPage> pages_;
    bool open_ = false;
    int page_ = 0;
    int selected_ = 0;
    std::vector<std::pair<int, int>> trail_; // the pages and items that led to this page
};

} // namespace keld
