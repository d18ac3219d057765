/*
 * Connects recordings to a running Machine in both directions. Recorder registers as the Machine's
 * input listener, stamps each input with the current tick count and passes it to its writer;
 * Playback asks its EventFeed to apply the stored events before each tick. Both sides take the
 * number of ticks already run as the index of the tick to come, which makes an event land where it
 * was recorded.
 */
#include "recording/recorder.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <system_error>

#include "formats/crc32.h"
#include "formats/error.h"
#include "formats/file_io.h"

namespace keld {

RecordingStart recording_start(const gw2::GameData& data, std::int32_t seed,
                               const std::filesystem::path& control_panel_path) {
    RecordingStart start;
    start.data_crc = gw2::crc32(data.image);
    start.seed = seed;
    if (control_panel_path.empty()) return start;
    try {
        const gw2::Bytes read = gw2::read_file_start(control_panel_path, kControlPanelBytes);
        ControlPanelBytes bytes{};
        // A shorter file leaves control_panel unset, just as an empty path or a failed read does.
        if (read.size() == bytes.size()) {
            std::copy(read.begin(), read.end(), bytes.begin());
            start.control_panel = bytes;
        }
    } catch (const std::exception&) {
        // none that the Game could read either
    }
    return start;
}

Recorder::Recorder(Machine& machine, const std::filesystem::path& path, const RecordingStart& start)
    : machine_(machine), writer_(path, start) {
    // The Machine now holds a plain pointer to this object, which is why Recorder cannot be copied
    // and why its destructor clears the pointer. The Machine must outlive it.
    machine_.input_listener = this;
}

Recorder::~Recorder() { machine_.input_listener = nullptr; }

InputEvent Recorder::event_now(InputEvent::Kind kind) const {
    InputEvent event;
    // Ticks count from 0, so after ticks 0 to 9 have run the count is 10, and the event belongs
    // before tick 10.
    event.tick = static_cast<int>(machine_.ticks_run());
    event.kind = kind;
    return event;
}

void Recorder::key(int code, bool down) {
    InputEvent event = event_now(down ? InputEvent::Kind::key_down : InputEvent::Kind::key_up);
    event.code = code;
    writer_.add(event);
}

void Recorder::pad(bool present, std::int32_t direction, bool button1, bool button2) {
    InputEvent event = event_now(present ? InputEvent::Kind::pad : InputEvent::Kind::no_pad);
    if (present) {
        event.direction = direction;
        event.button1 = button1;
        event.button2 = button2;
    }
    writer_.add(event);
}

void Recorder::state_loaded(const gw2::Bytes& file) {
    InputEvent event = event_now(InputEvent::Kind::state);
    event.state = file;
    writer_.add(event);
}

void EventFeed::apply_due(Machine& machine) {
    const auto tick = static_cast<int>(machine.ticks_run());
    for (; next_ < events_.size() && events_[next_].tick <= tick; ++next_) {
        // Events of ticks already passed are stepped over without being applied. next_ only moves
        // forward, so each event is considered once, and those sharing a tick keep their order.
        if (events_[next_].tick != tick) continue;
        if (events_[next_].kind == InputEvent::Kind::state) {
            if (load_state_) load_state_(events_[next_].state);
        } else {
            apply_input_event(events_[next_], machine);
        }
    }
}

} // namespace keld

namespace keld {

ControlPanelCopy::ControlPanelCopy(const std::optional<ControlPanelBytes>& bytes) {
    // path_ stays empty, which also tells the destructor that there is nothing to remove.
    if (!bytes) return;
    std::random_device random;
    // The random number keeps sessions running at the same time from sharing one file.
    path_ = std::filesystem::temp_directory_path() / ("keld-control-panel-" + std::to_string(random()) + ".gw2");
    if (!gw2::write_file_replacing(path_, gw2::Bytes(bytes->begin(), bytes->end()))) {
        throw gw2::Error("Cannot write the control-panel copy " + gw2::path_text(path_));
    }
}

ControlPanelCopy::~ControlPanelCopy() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

} // namespace keld

namespace keld {

bool Playback::before_tick(Machine& machine) {
    // A recording of 100 ticks runs ticks 0 to 99. At a count of 100 this returns false before the
    // feed is asked, so events stamped 100 are not applied.
    if (machine.ticks_run() >= static_cast<std::uint64_t>(ticks_)) return false;
    feed_.apply_due(machine);
    return true;
}

} // namespace keld
