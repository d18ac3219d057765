#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/state_control.h"

namespace keld {

// Stepping back and forth through the rewind buffer's moments while the game waits: the
// picture of the moment chosen and how far back it lies, until the player resumes from it
// or leaves the game as it was.
class RewindView {
public:
    // Starts at the newest moment; empty when there is none.
    explicit RewindView(const StateControl& states);

    bool empty() const { return count_ == 0; }
    // −1 one moment back, +1 one forward; stops at either end.
    void step(int direction);
    std::size_t position() const { return position_; }
    // The moment's picture: 320 × 200 EGA colour indices.
    const std::vector<std::uint8_t>& picture() const { return picture_; }
    // "-12.4 s", measured from the newest moment.
    std::string label() const;

private:
    void show();

    const StateControl& states_;
    std::size_t count_ = 0;
    std::size_t position_ = 0;
    std::vector<std::uint8_t> picture_;
};

// One line for a slot of the menu: "Slot 1: level 3, 1200 pts, 3 lives, 01-03 14:05",
// "Slot 2: empty" or the reason its file does not load.
std::string slot_line(const StateSlots::Slot& slot);

} // namespace keld
