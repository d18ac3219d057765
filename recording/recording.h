#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "recording/input_event.h"

// A recording: what a session of the game program fed the game, as text that replays
// frame-exact on the same data set.
namespace keld {

inline constexpr std::size_t kControlPanelBytes = 14;
using ControlPanelBytes = std::array<std::uint8_t, kControlPanelBytes>;

// What the game's state was after a session's last tick.
struct SessionEnd {
    int ticks = 0;     // run_frame calls made, the one in which the game ended included
    bool quit = false; // the game ended by itself
    std::int32_t level = 0;
    std::uint32_t score = 0;
    std::int32_t lives = 0;
    int outcome = 0;
    std::uint32_t frame_crc = 0; // of the last displayed 320 × 200 colour indices

    bool operator==(const SessionEnd&) const = default;
};

// The seven values of a session's end as name and text, in the order the end line and
// keld-tool play give them.
struct EndValue {
    const char* name;
    std::string text;
};
std::array<EndValue, 7> end_values(const SessionEnd& end);

// "end ticks N quit Q level L score S lives V outcome O frame crc", without a line end.
std::string end_line(const SessionEnd& end);

// "<name> recorded <value> played <value>" for the first of the seven values that differs,
// or none when the session played as recorded.
std::optional<std::string> first_difference(const SessionEnd& recorded, const SessionEnd& played);

struct RecordingStart {
    std::uint32_t data_crc = 0; // of the data set's load image
    std::int32_t seed = 0;
    std::optional<ControlPanelBytes> control_panel; // none: no file was read at start

    bool operator==(const RecordingStart&) const = default;
};

struct Recording {
    RecordingStart start;
    std::vector<InputEvent> events; // by tick, in the order received
    std::optional<SessionEnd> end;  // none: the recording was cut short

    // The ticks to replay: the end line's, or without one up to the last event's tick.
    int ticks() const;
};

// The first four lines, each with its line end.
std::string recording_header(const RecordingStart& start);

// Blank lines and '#' comments are skipped. Throws gw2::Error with a one-line message for
// anything else that is not a recording.
Recording parse_recording(const std::string& text);

// "the recording was made with another data set (...)" when the CRCs differ.
void check_recording_data(const Recording& recording, std::uint32_t data_crc);

// The message for a recording without its end line.
std::string cut_short_message(const Recording& recording);

// Writes a recording as a session runs: the header at once, events as they come, the
// end line last. What is written reaches the file at the latest on the next flush_if_due
// a second later, so a program that dies leaves a recording that replays up to there.
// A write that fails (a full disk) is cut back to the last whole flush, so the file stays
// a recording that replays up to there, and nothing more is written.
class RecordingWriter {
public:
    static constexpr std::uint64_t kFlushPeriodNs = 1'000'000'000;

    // Throws gw2::Error("Cannot write the recording <path>") when the file cannot be made
    // or its header cannot be written; no file is left then.
    RecordingWriter(const std::filesystem::path& path, const RecordingStart& start);

    void add(const InputEvent& event);
    void flush_if_due(std::uint64_t now_ns);
    // Writes the end line and closes the file; later calls do nothing.
    void finish(const SessionEnd& end);
    bool finished() const { return finished_; }
    // "" while every write succeeded, else the message for the player.
    std::string failure_message() const;

private:
    bool write_out(const std::string& text);

    std::filesystem::path path_;
    std::ofstream out_;
    std::string pending_;
    std::uintmax_t written_ = 0; // bytes that reached the file, all of them whole lines
    std::uint64_t last_flush_ns_ = 0;
    bool finished_ = false;
    bool failed_ = false;
};

} // namespace keld
