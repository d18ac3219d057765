#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/bytes.h"
#include "formats/game_data.h"
#include "game/save_state.h"

namespace keld {

// The save states the player keeps, in the folder "states" of the preference folder: the
// quick slot (quick save and quick load) and the menu's numbered slots, one file each.
class StateSlots {
public:
    static constexpr int kQuickSlot = 0;
    static constexpr int kSlotCount = 5; // numbered 1 … 5
    // The picture of a slot: the moment's 320 × 200 colour indices, a quarter each way.
    static constexpr int kThumbnailWidth = 80;
    static constexpr int kThumbnailHeight = 50;

    struct Slot {
        int number = 0;
        bool used = false;                   // a file is there
        std::string problem;                 // a file that does not load: its one-line message
        StateSummary summary;                // of a file that loads
        std::string date;                    // when the file was written, local time, "2027-01-03 14:05"
        std::vector<std::uint8_t> thumbnail; // kThumbnailWidth × kThumbnailHeight EGA colour indices
    };

    // folder: the states folder; empty when there is no preference folder (nothing is kept).
    explicit StateSlots(std::filesystem::path folder) : folder_(std::move(folder)) {}

    bool available() const { return !folder_.empty(); }
    std::filesystem::path file(int slot) const;
    // Writes the state whole or not at all, making the folder; empty, or the message.
    std::string save(int slot, const gw2::Bytes& state) const;
    // The slot's state, checked; throws gw2::Error with a one-line message.
    SaveState load(int slot, const gw2::GameData& data) const;
    Slot describe(int slot, const gw2::GameData& data) const;

private:
    std::filesystem::path folder_;
};

// A quarter of the picture each way: the top-left pixel of every 4 × 4 block.
std::vector<std::uint8_t> state_thumbnail(const std::vector<std::uint8_t>& picture);

} // namespace keld
