// The recording reader that replays a session: a recording it accepts holds events in tick
// order that end no later than its end line, the data check takes the recorded data set
// alone, and written out again the recording reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/error.h"
#include "fuzz/formats/fuzz_check.h"
#include "recording/recording.h"

namespace {

std::string written(const keld::Recording& recording) {
    std::string text = keld::recording_header(recording.start);
    for (const keld::InputEvent& event : recording.events) text += keld::input_event_line(event) + '\n';
    if (recording.end) text += keld::end_line(*recording.end) + '\n';
    return text;
}

bool data_accepted(const keld::Recording& recording, std::uint32_t data_crc) {
    try {
        keld::check_recording_data(recording, data_crc);
        return true;
    } catch (const gw2::Error&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    keld::Recording recording;
    try {
        recording = keld::parse_recording(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const gw2::Error&) {
        return 0;
    }
    for (std::size_t i = 0; i < recording.events.size(); ++i) {
        const keld::InputEvent& event = recording.events[i];
        FUZZ_CHECK(event.tick >= 0);
        FUZZ_CHECK(i == 0 || recording.events[i - 1].tick <= event.tick);
        FUZZ_CHECK(!recording.end || event.tick <= recording.end->ticks);
    }
    FUZZ_CHECK(recording.ticks() >= 0);
    FUZZ_CHECK(data_accepted(recording, recording.start.data_crc));
    FUZZ_CHECK(!data_accepted(recording, ~recording.start.data_crc));
    if (!recording.end) FUZZ_CHECK(!keld::cut_short_message(recording).empty());

    const keld::Recording again = keld::parse_recording(written(recording));
    FUZZ_CHECK(again.start == recording.start);
    FUZZ_CHECK(again.events == recording.events);
    FUZZ_CHECK(again.end == recording.end);
    return 0;
}
