/*
 * Takes states of the running game and restarts the game from them. Slot saves and rewind moments
 * both come from take_state, asked for at a tick boundary. Every load first builds a SaveState
 * from the bytes and only then restarts, so a file that fails to parse leaves the running game
 * alone. load and resume_from share load_file, which also tells the recorder; load_recorded goes
 * round it.
 */
#include "shell/state_control.h"

#include <utility>

#include "formats/crc32.h"
#include "formats/error.h"

namespace keld {

namespace {

constexpr const char* kNotNow = "a state can be saved only while a level is played";
constexpr const char* kNotNowLoad = "a state can be loaded only while a level is played or on the title";

} // namespace

StateControl::StateControl(Machine& machine, const gw2::GameData& data, SoundSynthesis& synthesis,
                           const GameWatch& watch, GameStarter start, StateSlots slots, Recorder* recorder)
    : machine_(machine), data_(data), synthesis_(synthesis), watch_(watch), start_(std::move(start)),
      slots_(std::move(slots)), recorder_(recorder), data_crc_(gw2::crc32(data.image)) {}

void StateControl::after_tick() {
    const Game* game = watch_.game();
    // game may be null, so the function that takes the state may run only when can_save() was
    // true.
    rewind_.after_tick(machine_.ticks_run(), can_save(),
                       [&] { return take_state(*game, machine_, synthesis_, data_crc_); });
}

bool StateControl::can_save() const {
    const Game* game = watch_.game();
    return game != nullptr && game->at_tick_boundary();
}

bool StateControl::can_load() const {
    const Game* game = watch_.game();
    return game != nullptr && (game->at_tick_boundary() || game->on_title);
}

std::string StateControl::save(int slot) {
    if (!can_save()) return kNotNow;
    // Forgotten before the write, so that slot() reads the file again even after a failed save.
    described_.erase(slot);
    return slots_.save(slot, take_state(*watch_.game(), machine_, synthesis_, data_crc_));
}

const StateSlots::Slot& StateControl::slot(int number) {
    const auto found = described_.find(number);
    if (found != described_.end()) return found->second;
    // The reference stays valid until a save into the same slot erases the entry.
    return described_.emplace(number, slots_.describe(number, data_)).first->second;
}

std::string StateControl::load(int slot) {
    if (!can_load()) return kNotNowLoad;
    try {
        const std::string message = load_file(gw2::read_whole_file(slots_.file(slot)));
        if (message.empty()) rewind_.clear();
        return message;
    } catch (const std::exception& error) {
        // describe tells a slot without a file from one whose file does not load.
        return slots_.describe(slot, data_).used ? error.what() : "the slot is empty";
    }
}

std::string StateControl::resume_from(std::size_t index) {
    if (index >= rewind_.size()) return "nothing to rewind to";
    const std::string message = load_file(rewind_.at(index).state);
    // Moments are dropped only after a successful load; a failure keeps them all.
    if (message.empty()) rewind_.keep_up_to(index);
    return message;
}

std::string StateControl::load_file(const gw2::Bytes& file) {
    std::shared_ptr<const SaveState> state;
    try {
        state = std::make_shared<const SaveState>(file, data_);
    } catch (const std::exception& error) {
        return error.what();
    }
    // Told once the file has parsed, so a refused state is not recorded.
    if (recorder_ != nullptr) recorder_->state_loaded(file);
    restart(state);
    // Keys held when the state was taken would stay down with nobody holding them.
    machine_.release_all_keys();
    return "";
}

void StateControl::load_recorded(const gw2::Bytes& file) {
    // A state that does not parse throws to the caller here, with nothing restarted yet.
    restart(std::make_shared<const SaveState>(file, data_));
    rewind_.clear();
}

void StateControl::restart(const std::shared_ptr<const SaveState>& state) {
    restart_from_state(machine_, synthesis_, *state, false, start_(state));
}

} // namespace keld
