// A recording in which the session loaded save states plays back to its end line.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assets/data_set.h"
#include "formats/crc32.h"
#include "machine/scan_codes.h"
#include "recording/recording.h"
#include "tests/support/test_folders.h"
#include "tests/support/tool_run.h"
#include "tools/keld_tool/play.h"

namespace {

using keld::InputEvent;
using keld::tool::PlaySettings;

gw2::GameData& sample_data() {
    static gw2::GameData data = gw2::load_game_data(gw2::test::sample_game_folder());
    return data;
}

InputEvent key(int tick, int code, bool down) {
    InputEvent event;
    event.tick = tick;
    event.kind = down ? InputEvent::Kind::key_down : InputEvent::Kind::key_up;
    event.code = code;
    return event;
}

} // namespace

namespace {

// A session that loads the state of tick 700 at its tick 900 and later, at its tick 1600,
// rewinds to the state of tick 1300 (the hero dies between the two): after each load it plays
// on as the straight run did from the state's tick, and its recording replays to its end line.
TEST(SaveState, ARecordingWithALoadAndARewindReplaysToItsEndLine) {
    using gw2::test::keld_tool;
    const gw2::test::TempFolder folder;
    std::vector<InputEvent> script = {key(60, keld::xt::kSpace, true),  key(62, keld::xt::kSpace, false),
                                      key(300, keld::xt::kRight, true), key(820, keld::xt::kCtrl, true),
                                      key(830, keld::xt::kCtrl, false), key(1100, keld::xt::kRight, false),
                                      key(1150, keld::xt::kLeft, true)};
    std::map<std::int64_t, gw2::Bytes> states;
    for (const std::int64_t tick : {700, 1300}) {
        PlaySettings settings;
        settings.ticks = static_cast<int>(tick);
        settings.input = script;
        settings.save_state_tick = tick;
        settings.on_save_state = [&](const gw2::Bytes& file) { states[tick] = file; };
        keld::tool::play(sample_data(), settings);
    }
    PlaySettings straight;
    straight.ticks = 1700;
    straight.input = script;
    keld::SessionEnd end = keld::tool::play(sample_data(), straight).end;
    end.ticks = 2000; // the session's own count: 300 ticks more than the straight run

    // The session's events: the script to tick 900, then from tick 700 on 200 ticks later,
    // then from tick 1300 on 300 ticks later.
    std::string text = keld::recording_header({gw2::crc32(sample_data().image), 0, std::nullopt});
    const auto add_events = [&](int from, int to, int shift) {
        for (InputEvent event : script) {
            if (event.tick < from || event.tick >= to) continue;
            event.tick += shift;
            text += keld::input_event_line(event) + '\n';
        }
    };
    add_events(0, 900, 0);
    text += "900 state " + keld::base64_encode(states[700]) + '\n';
    add_events(700, 1400, 200);
    text += "1600 state " + keld::base64_encode(states[1300]) + '\n';
    add_events(1300, 1700, 300);
    text += keld::end_line(end) + '\n';
    gw2::test::write_text(folder.path() / "session.recording", text);

    const auto replay =
        keld_tool({"play", gw2::test::sample_game_folder(), "--replay", folder.file("session.recording")});
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.err, "");
    EXPECT_EQ(keld::parse_recording(text).events.size(), 11u);

    text.replace(text.find("900 state ") + 20, 4, "!!!!");
    gw2::test::write_text(folder.path() / "session.recording", text);
    const auto broken =
        keld_tool({"play", gw2::test::sample_game_folder(), "--replay", folder.file("session.recording")});
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.err.substr(0, 40), "recording line 10: cannot read \"900 stat");
}

} // namespace
