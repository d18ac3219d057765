#pragma once

#include <cstdint>
#include <vector>

#include "formats/bytes.h"
#include "formats/game_data.h"
#include "game/game.h"
#include "machine/machine.h"
#include "machine/sound_synthesis.h"

// A save state: everything the rest of a session depends on, taken while the game thread
// waits at the hand-over of a tick of level play. The file is text lines, then the fields in
// binary, packed, then a check line:
//
//   keld-state 1
//   data <crc-32 of the data set's load image>
//   tick <ticks the session had run>
//   game <level> <score> <lives>
//   payload <packed bytes> <unpacked bytes>
//   <the packed fields>
//   check <crc-32 of every byte before this line>
//
// The control-panel file (keys, high score) is not part of it: loading never lowers a record.
namespace keld {

inline constexpr int kStateVersion = 1;

struct StateSummary {
    std::uint64_t tick = 0;
    std::int32_t level = 0;
    std::uint32_t score = 0;
    std::int32_t lives = 0;
};

class SaveState {
public:
    // Checks the whole file, fields included, against the data set it is to be loaded with.
    // Throws gw2::Error with a one-line message for a file that is not a state, one of
    // another version, a damaged or cut one, or one made with another data set.
    SaveState(gw2::Bytes file, const gw2::GameData& data);

    const StateSummary& summary() const { return summary_; }
    const gw2::Bytes& file() const { return file_; }
    // The picture of its moment: the displayed 320 × 200 window as colour indices.
    const std::vector<std::uint8_t>& picture() const { return picture_; }

    // Main thread, while no game thread runs: the Machine's fields and the synthesis.
    void restore_machine(Machine& machine, SoundSynthesis& synthesis) const;
    // Game thread, on a Game just constructed: its fields and the World's; its run then
    // resumes the level loop.
    void restore_game(Game& game) const;

private:
    // The Machine's part of the fields; returns where the Game's part starts.
    std::size_t read_machine(Machine& machine, SoundSynthesis& synthesis) const;

    gw2::Bytes file_;
    gw2::Bytes fields_;
    std::size_t game_fields_ = 0; // where the Game's part of fields_ starts
    StateSummary summary_;
    std::vector<std::uint8_t> picture_;
};

// Main thread, while game.at_tick_boundary(): the state file. data_crc: of the load image.
gw2::Bytes take_state(const Game& game, const Machine& machine, const SoundSynthesis& synthesis,
                      std::uint32_t data_crc);

// Main thread, between ticks: ends the game thread, puts the Machine at the state and starts
// the game thread `run` (which restores the Game and runs it). With count_from_state the tick
// count goes on from the state's; otherwise the session keeps counting its own.
void restart_from_state(Machine& machine, SoundSynthesis& synthesis, const SaveState& state, bool count_from_state,
                        Machine::GameFunction run);

// The packing of the fields: runs of a byte and stretches of literals (PackBits).
gw2::Bytes pack_bytes(const gw2::Bytes& bytes);
// Throws gw2::Error("the save state is damaged") unless exactly `size` bytes come out.
gw2::Bytes unpack_bytes(const gw2::Bytes& packed, std::size_t offset, std::size_t length, std::size_t size);

} // namespace keld
