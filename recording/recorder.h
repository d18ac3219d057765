#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "formats/game_data.h"
#include "machine/machine.h"
#include "recording/recording.h"

namespace keld {

// What a session starts from: the data set's CRC, the seed, and the control-panel file's
// first 14 bytes as the Game will read them (none when it has fewer or cannot be read).
RecordingStart recording_start(const gw2::GameData& data, std::int32_t seed,
                               const std::filesystem::path& control_panel_path);

// Listens to the Machine's input while it lives and writes each event at the tick it
// precedes.
class Recorder final : public InputListener {
public:
    Recorder(Machine& machine, const std::filesystem::path& path, const RecordingStart& start);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void key(int code, bool down) override;
    void pad(bool present, std::int32_t direction, bool button1, bool button2) override;
    // A save state loaded (or a rewind taken) before the tick the Machine runs next.
    void state_loaded(const gw2::Bytes& file);

    void flush_if_due(std::uint64_t now_ns) { writer_.flush_if_due(now_ns); }
    void finish(const SessionEnd& end) { writer_.finish(end); }
    bool finished() const { return writer_.finished(); }
    std::string failure_message() const { return writer_.failure_message(); }

private:
    InputEvent event_now(InputEvent::Kind kind) const;

    Machine& machine_;
    RecordingWriter writer_;
};

// Feeds a list of events, ordered by tick, to the Machine before the ticks they precede.
class EventFeed {
public:
    // Loads a save state, as the session did at that point; throws what loading throws.
    using StateLoader = std::function<void(const gw2::Bytes& state)>;

    explicit EventFeed(std::vector<InputEvent> events, StateLoader load_state = {})
        : events_(std::move(events)), load_state_(std::move(load_state)) {}
    // Applies the events of the tick that the Machine runs next.
    void apply_due(Machine& machine);
    void set_state_loader(StateLoader load_state) { load_state_ = std::move(load_state); }

private:
    std::vector<InputEvent> events_;
    StateLoader load_state_;
    std::size_t next_ = 0;
};

} // namespace keld

namespace keld {

// The control panel of a recording as a temporary file for the Game to read and write,
// removed with this object; the file the recording was made with is never touched.
class ControlPanelCopy {
public:
    // Throws gw2::Error when the file cannot be written.
    explicit ControlPanelCopy(const std::optional<ControlPanelBytes>& bytes);
    ~ControlPanelCopy();
    ControlPanelCopy(const ControlPanelCopy&) = delete;
    ControlPanelCopy& operator=(const ControlPanelCopy&) = delete;

    // Empty when the recording read no file: then the Game needs none either.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace keld

namespace keld {

// A recording played on a running Machine: its events at their ticks, for its ticks.
class Playback {
public:
    explicit Playback(const Recording& recording) : feed_(recording.events), ticks_(recording.ticks()) {}
    // Before each tick: false once the recording's ticks have all run, else applies the
    // events of the tick about to run.
    bool before_tick(Machine& machine);
    // How the recording's save states are loaded; without it they are passed over.
    void set_state_loader(EventFeed::StateLoader load_state) { feed_.set_state_loader(std::move(load_state)); }
    // All the ticks the recording holds.
    int ticks() const { return ticks_; }

private:
    EventFeed feed_;
    int ticks_;
};

} // namespace keld
