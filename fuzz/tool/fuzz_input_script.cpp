// keld-tool play's input script: a script it accepts holds only events it can apply, in
// tick order, and reads back the same when written out again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/error.h"
#include "fuzz/formats/fuzz_check.h"
#include "recording/input_event.h"
#include "tools/keld_tool/play.h"

namespace {

using keld::tool::InputEvent;

// Compares just the fields that the kind gives a meaning: direction and both buttons for pad,
// nothing beyond tick and kind for no_pad, and the code for the remaining kinds.
bool same(const InputEvent& a, const InputEvent& b) {
    if (a.tick != b.tick || a.kind != b.kind) return false;
    if (a.kind == InputEvent::Kind::pad) {
        return a.direction == b.direction && a.button1 == b.button1 && a.button2 == b.button2;
    }
    return a.kind == InputEvent::Kind::no_pad || a.code == b.code;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<InputEvent> events;
    try {
        events = keld::tool::parse_input_script(text);
    } catch (const gw2::Error&) {
        // A refused script is a valid outcome. An exception of another type is not caught here and
        // ends the run as a finding.
        return 0;
    }
    std::string written;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const InputEvent& event = events[i];
        FUZZ_CHECK(event.tick >= 0);
        // Equal ticks pass, so several events may share one tick.
        FUZZ_CHECK(i == 0 || events[i - 1].tick <= event.tick);
        FUZZ_CHECK(event.code >= 0 && event.code <= 127);
        FUZZ_CHECK(event.direction >= 0 && event.direction <= 8);
        written += keld::input_event_line(event) + '\n';
    }
    // Outside the try on purpose: a script written from accepted events must parse, so an Error
    // here escapes and is reported.
    const std::vector<InputEvent> again = keld::tool::parse_input_script(written);
    // Compared before the loop, which indexes both lists by the length of events.
    FUZZ_CHECK(again.size() == events.size());
    for (std::size_t i = 0; i < events.size(); ++i) FUZZ_CHECK(same(again[i], events[i]));
    return 0;
}
