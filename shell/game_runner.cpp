#include "shell/game_runner.h"

#include <cstddef>
#include <cstdint>

namespace keld {

// Until the game itself runs here, a pattern of diagonal colour bands that moves one
// pixel per tick shows that frames are handed over and presented.
void run_game(Machine& machine, const gw2::GameData&, const std::string&) {
    for (std::uint32_t tick = 0;; ++tick) {
        for (int y = 0; y < Machine::kScreenHeight; ++y) {
            for (int x = 0; x < Machine::kScreenWidth; ++x) {
                const auto band = (static_cast<std::uint32_t>(x + y) + tick) / 16;
                machine.pixels[static_cast<std::size_t>(y * Machine::kPageWidth + x)] =
                    static_cast<std::uint8_t>(band % 16);
            }
        }
        machine.hand_over_frame();
    }
}

} // namespace keld
