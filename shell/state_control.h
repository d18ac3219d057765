#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "formats/game_data.h"
#include "game/save_state.h"
#include "machine/machine.h"
#include "machine/sound_synthesis.h"
#include "recording/game_watch.h"
#include "recording/recorder.h"
#include "shell/rewind.h"
#include "shell/state_slots.h"

namespace keld {

// Save states in the game program, on the main thread between ticks: saving into the slots,
// loading from them, and the rewind buffer. Loading ends the game thread and starts another
// on the state; a recorded session gets the state as a line of its recording.
class StateControl {
public:
    // The game thread's function for a Game restored from the state (none: a fresh start).
    using GameStarter = std::function<Machine::GameFunction(std::shared_ptr<const SaveState> state)>;

    StateControl(Machine& machine, const gw2::GameData& data, SoundSynthesis& synthesis, const GameWatch& watch,
                 GameStarter start, StateSlots slots, Recorder* recorder = nullptr);

    // After every tick: the rewind buffer takes its moments.
    void after_tick();

    // The game is at a point where a state holds everything: a tick of level play.
    bool can_save() const;
    // Level play or the title: loading leaves nothing half-done behind.
    bool can_load() const;
    // Empty on success, else a one-line message; nothing changes then.
    std::string save(int slot);
    std::string load(int slot);

    const RewindBuffer& rewind() const { return rewind_; }
    // Resumes from the rewind buffer's moment `index`; the moments after it are dropped.
    std::string resume_from(std::size_t index);
    // A recording's playback: its state lines load here, and are not recorded again.
    void load_recorded(const gw2::Bytes& file);

    const StateSlots& slots() const { return slots_; }
    // The slot as the menu shows it, read once and again after each save into it.
    const StateSlots::Slot& slot(int number);
    const gw2::GameData& data() const { return data_; }

private:
    std::string load_file(const gw2::Bytes& file);
    void restart(const std::shared_ptr<const SaveState>& state);

    Machine& machine_;
    const gw2::GameData& data_;
    SoundSynthesis& synthesis_;
    const GameWatch& watch_;
    GameStarter start_;
    StateSlots slots_;
    Recorder* recorder_;
    RewindBuffer rewind_;
    std::map<int, StateSlots::Slot> described_;
    std::uint32_t data_crc_;
};

} // namespace keld
