// Save states: a run from a state taken anywhere in a long random session is that session
// from there on, frame for frame and sample for sample; what is not a state of this data
// set and version gives a message and loads nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <memory>
#include <random>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

#include "formats/crc32.h"
#include "game/save_state.h"
#include "machine/scan_codes.h"
#include "tests/game/game_rig.h"
#include "tools/keld_tool/cli.h"
#include "tools/keld_tool/play.h"

namespace {

using keld::InputEvent;
using keld::SaveState;
using keld::tool::PlaySettings;
using keld::tool::TickView;
using Kind = InputEvent::Kind;

constexpr int kSessionTicks = 20000;
constexpr int kStateEvery = 250; // of the ticks at which a state can be taken
// Under the sanitizers, which run the game ten to forty times slower, every fourth point.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::size_t kPointStride = 4;
#else
constexpr std::size_t kPointStride = 1;
#endif

InputEvent key(int tick, int code, bool down) {
    InputEvent event;
    event.tick = tick;
    event.kind = down ? Kind::key_down : Kind::key_up;
    event.code = code;
    return event;
}

// Random keys and gamepad moves, no Esc (it asks to quit). Every 2000 ticks the testing
// aid U warps to another level and the hero runs right for a while, firing: the session sees
// level ends, deaths on many levels and both bosses; F12 with H now and then scores, to
// reach the extra lives.
std::vector<InputEvent> random_session() {
    using namespace keld::xt;
    constexpr int kKeys[] = {kSpace, kUp, kRight, kDown, kLeft, kPgUp, kPgDn, kEnd, kHome, kCtrl, kAlt, kZ, kX};
    constexpr int kWarps[] = {k4, k8, k3, k4, k8, k5, k2, k4, k8, k6};
    std::mt19937 random(33);
    std::vector<InputEvent> events;
    int warp = 0;
    for (int tick = 0; tick < kSessionTicks; tick += 1 + static_cast<int>(random() % 12)) {
        if (tick / 2000 > warp) {
            const int code = kWarps[static_cast<std::size_t>(warp++) % std::size(kWarps)];
            for (const int k : {kUp, kRight, kDown, kLeft, kCtrl, kAlt, kSpace, kZ, kX})
                events.push_back(key(tick, k, false));
            events.push_back(key(tick, kU, true));
            events.push_back(key(tick + 1, kF12, true));
            events.push_back(key(tick + 3, kF12, false));
            events.push_back(key(tick + 3, kU, false));
            events.push_back(key(tick + 30, code, true));
            events.push_back(key(tick + 32, code, false));
            // Past the introduction, a run to the right with the gun going.
            events.push_back(key(tick + 330, kRight, true));
            for (int fire = tick + 340; fire < tick + 1000; fire += 20) {
                events.push_back(key(fire, kAlt, true));
                events.push_back(key(fire + 6, kAlt, false));
                if (fire % 140 == 0) events.push_back(key(fire, kCtrl, true));
                if (fire % 140 == 20) events.push_back(key(fire, kCtrl, false));
            }
            events.push_back(key(tick + 1000, kRight, false));
            events.push_back(key(tick + 1000, kCtrl, false));
            tick += 1000;
            continue;
        }
        InputEvent event;
        event.tick = tick;
        const auto pick = random() % 20;
        if (pick < 16) {
            event = key(tick, kKeys[random() % std::size(kKeys)], pick % 2 == 0);
        } else if (pick < 19) {
            event.kind = Kind::pad;
            event.direction = static_cast<int>(random() % 9);
            event.button1 = random() % 2 == 0;
            event.button2 = random() % 3 == 0;
        } else if (pick == 19 && random() % 8 == 0) {
            // A testing aid or a question: invincibility (J) on or off, or the sound (F2) off or
            // on; each waits for a key, then play goes on.
            const bool sound = random() % 2 == 0;
            const int answer = random() % 2 == 0 ? kY : kN;
            events.push_back(key(tick, sound ? kF2 : kJ, true));
            if (!sound) events.push_back(key(tick + 1, kF12, true));
            events.push_back(key(tick + 3, sound ? kF2 : kF12, false));
            if (!sound) events.push_back(key(tick + 3, kJ, false));
            events.push_back(key(tick + 40, answer, true));
            event = key(tick + 42, answer, false);
            tick += 42;
        } else {
            events.push_back(key(tick, kH, true));
            events.push_back(key(tick + 1, kF12, true));
            events.push_back(key(tick + 2, kF12, false));
            event = key(tick + 2, kH, false);
            tick += 2;
        }
        events.push_back(event);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.tick < b.tick; });
    return events;
}

// A cheap fingerprint of what a tick shows: the displayed indices and the palette.
std::uint64_t frame_hash(const keld::Machine& machine) {
    const std::vector<std::uint8_t> pixels = machine.visible_pixels();
    const std::string_view bytes(reinterpret_cast<const char*>(pixels.data()), pixels.size());
    const std::string_view palette(reinterpret_cast<const char*>(machine.palette.data()), machine.palette.size());
    return std::hash<std::string_view>{}(bytes)*31 + std::hash<std::string_view>{}(palette);
}

struct StatePoint {
    std::uint64_t tick = 0;
    std::size_t samples_before = 0;
    std::shared_ptr<const SaveState> state;
};

struct Trace {
    std::uint64_t first_tick = 0;
    std::vector<std::uint64_t> frames; // from first_tick on, one a tick
    keld::tool::PlayResult result;
};

PlaySettings session_settings() {
    PlaySettings settings;
    settings.ticks = kSessionTicks;
    settings.seed = 11;
    settings.input = random_session();
    settings.keep_samples = true;
    settings.soft_sound = true; // the filter's stages carry on from tick to tick too
    return settings;
}

// The run from `point`, or the straight run (collecting the points) when there is none.
Trace run(const StatePoint* point, std::vector<StatePoint>* points) {
    gw2::GameData& data = game_test::sample_data();
    PlaySettings settings = session_settings();
    Trace trace;
    if (point != nullptr) {
        settings.start_state = point->state;
        trace.first_tick = point->tick;
    }
    std::size_t possible = 0;
    settings.after_tick = [&](const TickView& view) {
        trace.frames.push_back(frame_hash(view.machine));
        if (points == nullptr || !view.can_take_state() || ++possible % (kStateEvery * kPointStride) != 0) return;
        points->push_back(
            {view.machine.ticks_run(), view.samples_kept, std::make_shared<const SaveState>(view.take_state(), data)});
    };
    trace.result = keld::tool::play(data, settings);
    return trace;
}

TEST(SaveState, ARunFromAStateIsTheStraightRunFromItsTickOnEveryFrameAndSample) {
    game_test::sample_data();
    std::vector<StatePoint> points;
    const Trace straight = run(nullptr, &points);
    ASSERT_EQ(straight.result.end.ticks, kSessionTicks) << "the session runs to its end";
    ASSERT_GE(points.size() * kPointStride, 40u);
    std::set<std::int32_t> levels;
    std::set<std::int32_t> lives;
    for (const StatePoint& point : points) {
        levels.insert(point.state->summary().level);
        lives.insert(point.state->summary().lives);
    }
    EXPECT_GE(levels.size(), kPointStride == 1 ? 5u : 3u) << "states on many levels";
    EXPECT_GE(lives.size(), kPointStride == 1 ? 3u : 2u) << "deaths between the states";

    // The straight run's frames lie one a tick from tick 1; a run from tick T shows T first.
    const auto check = [&](const StatePoint& point) {
        const Trace from = run(&point, nullptr);
        const auto t = static_cast<std::ptrdiff_t>(point.tick);
        const bool same_end = from.result.end == straight.result.end;
        const bool same_frames = from.frames.size() == straight.frames.size() + 1 - static_cast<std::size_t>(t) &&
                                 std::equal(from.frames.begin(), from.frames.end(), straight.frames.begin() + (t - 1));
        const auto& all = straight.result.samples;
        const bool same_samples = from.result.samples.size() == all.size() - point.samples_before &&
                                  std::equal(from.result.samples.begin(), from.result.samples.end(),
                                             all.begin() + static_cast<std::ptrdiff_t>(point.samples_before));
        return std::tuple{same_end, same_frames, same_samples};
    };
    // The points are independent: they run side by side.
    const std::size_t lanes = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::size_t compared_ticks = 0;
    for (std::size_t first = 0; first < points.size(); first += lanes) {
        std::vector<std::future<std::tuple<bool, bool, bool>>> lane;
        for (std::size_t i = first; i < std::min(points.size(), first + lanes); ++i) {
            lane.push_back(std::async(std::launch::async, check, std::cref(points[i])));
            compared_ticks += kSessionTicks - points[i].tick;
        }
        for (std::size_t i = 0; i < lane.size(); ++i) {
            const auto [same_end, same_frames, same_samples] = lane[i].get();
            const StatePoint& point = points[first + i];
            EXPECT_TRUE(same_end) << "the seven lines from the state of tick " << point.tick;
            EXPECT_TRUE(same_frames) << "the frames from the state of tick " << point.tick;
            EXPECT_TRUE(same_samples) << "the samples from the state of tick " << point.tick;
        }
    }
    std::printf("%zu states on %zu levels, ticks %llu to %llu, %zu ticks compared\n", points.size(), levels.size(),
                static_cast<unsigned long long>(points.front().tick),
                static_cast<unsigned long long>(points.back().tick), compared_ticks);
}

} // namespace

namespace {

// A state of a short session, in level 1 with the hero walking.
gw2::Bytes short_session_state() {
    PlaySettings settings;
    settings.ticks = 400;
    settings.input = {key(60, keld::xt::kSpace, true), key(62, keld::xt::kSpace, false),
                      key(300, keld::xt::kRight, true)};
    settings.save_state_tick = 390;
    gw2::Bytes state;
    settings.on_save_state = [&](const gw2::Bytes& file) { state = file; };
    keld::tool::play(game_test::sample_data(), settings);
    return state;
}

// The file with its check line made again, as a file written on purpose would have it.
gw2::Bytes with_check_renewed(gw2::Bytes file) {
    file.resize(file.size() - 15);
    char line[16];
    std::snprintf(line, sizeof line, "check %08x\n", gw2::crc32(file));
    file.insert(file.end(), line, line + 15);
    return file;
}

std::string load_message(const gw2::Bytes& file, const gw2::GameData& data) {
    try {
        const SaveState state(file, data);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

TEST(SaveState, WhatIsNotAStateOfThisDataSetAndVersionGivesAOneLineMessage) {
    const gw2::GameData& data = game_test::sample_data();
    const gw2::Bytes good = short_session_state();
    ASSERT_EQ(load_message(good, data), "");
    EXPECT_EQ(SaveState(good, data).summary().tick, 390u);

    const auto expect_refused = [&](const gw2::Bytes& file, const std::string& what) {
        const std::string message = load_message(file, data);
        if (message.empty() || message.find('\n') != std::string::npos) ADD_FAILURE() << what << ": " << message;
    };
    for (std::size_t i = 0; i < good.size(); ++i) {
        gw2::Bytes flipped = good;
        flipped[i] ^= 0xFF;
        expect_refused(flipped, "byte " + std::to_string(i) + " flipped");
    }
    for (std::size_t length = 0; length < good.size(); ++length) {
        expect_refused(gw2::Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)),
                       "cut to " + std::to_string(length));
    }

    gw2::Bytes other_version = good;
    other_version[11] = '2'; // keld-state 2
    gw2::GameData other_data = data;
    other_data.image[0x100] ^= 1;
    const std::string recording = "keld-recording 1\ndata 00000000\nseed 0\ncontrol-panel none\n";
    for (const auto& [file, loaded_with, message] :
         std::vector<std::tuple<gw2::Bytes, const gw2::GameData*, std::string>>{
             {with_check_renewed(other_version), &data,
              "the save state is of another version (keld-state 2; this program reads keld-state 1)"},
             {good, &other_data,
              "the save state was made with another data set (" + keld::tool::crc_hex(gw2::crc32(data.image)) +
                  "; this one is " + keld::tool::crc_hex(gw2::crc32(other_data.image)) + ")"},
             {gw2::Bytes(recording.begin(), recording.end()), &data, "not a save state"},
             {gw2::Bytes(good.begin(), good.begin() + 5), &data, "the save state is damaged"},
             {gw2::Bytes{}, &data, "not a save state"},
         }) {
        EXPECT_EQ(load_message(file, *loaded_with), message);
    }
}

} // namespace
