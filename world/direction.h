#pragma once

#include <array>
#include <cstddef>

namespace keld {

// A direction of the controls: 0 up, clockwise to 7 up-left; 8 for none.
inline constexpr int kNoDirection = 8;

// The direction of a step (dx, dy), each −1, 0 or 1 (−1 left, −1 up).
constexpr int direction_of(int dx, int dy) {
    constexpr std::array<int, 9> kByStep = {7, 0, 1, 6, 8, 2, 5, 4, 3};
    return kByStep[static_cast<std::size_t>((dy + 1) * 3 + (dx + 1))];
}

} // namespace keld
