// The cost of --record: a pass of the main loop (events, one tick of the sample game, sound,
// the frame's upload) with a recorder listening, beside the same pass without one. Every
// pass brings a key event, more than a player makes, so that each pass writes a line.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "assets/data_set.h"
#include "formats/crc32.h"
#include "machine/scan_codes.h"
#include "platform/fake/fake_platform.h"
#include "recording/recorder.h"
#include "shell/game_runner.h"
#include "shell/main_loop.h"
#include "tools/sample_data/sample_data.h"

namespace {

constexpr std::uint64_t kOneTickNs = 14'268'200; // a little more than a tick: one tick a pass
constexpr int kRightArrow = 79;                  // host scancode

gw2::GameData& sample_game() {
    static gw2::GameData data = [] {
        const auto folder = std::filesystem::temp_directory_path() / "keld-recording-bench-game";
        keld::sample::write_sample_data(folder.string());
        gw2::GameData loaded = gw2::load_game_data(folder.string());
        std::filesystem::remove_all(folder);
        return loaded;
    }();
    return data;
}

void run_passes(benchmark::State& state, bool recording) {
    gw2::GameData& data = sample_game();
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "keld-recording-bench.txt";
    keld::FakePlatform host;
    host.step_ns = kOneTickNs;
    host.on_present = [&host] { // what the fake keeps of each pass would grow without end
        host.calls.clear();
        host.uploads.clear();
        host.presents.clear();
        host.audio.clear();
    };
    keld::Settings settings;
    keld::Machine machine(data);
    std::optional<keld::Recorder> recorder;
    if (recording) recorder.emplace(machine, file.string(), keld::recording_start(data, 7, ""));
    machine.start_game_thread([&data](keld::Machine& m) { keld::run_game(m, data, keld::GameSetup{"", 7, nullptr}); });
    keld::MainLoop loop(host, machine, settings, true, keld::Session{recorder ? &*recorder : nullptr, nullptr});

    bool down = false;
    for (auto _ : state) {
        down = !down;
        host.event_batches.push_back(
            {keld::Event{.kind = down ? keld::EventKind::key_down : keld::EventKind::key_up, .scancode = kRightArrow}});
        if (!loop.run_pass()) state.SkipWithError("the loop ended");
    }
    if (recorder) recorder->finish(keld::SessionEnd{});
    state.counters["ticks"] = static_cast<double>(machine.ticks_run());
    recorder.reset();
    std::filesystem::remove(file);
}

void BM_PassWithoutRecording(benchmark::State& state) { run_passes(state, false); }
void BM_PassRecording(benchmark::State& state) { run_passes(state, true); }

// The recorder's own part of a pass, without the tick and the frame: a key event reaching
// the Machine, with and without a recorder writing it and flushing once a second.
void input_only(benchmark::State& state, bool recording) {
    gw2::GameData& data = sample_game();
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "keld-recording-bench-input.txt";
    keld::Machine machine(data);
    std::optional<keld::Recorder> recorder;
    if (recording) recorder.emplace(machine, file.string(), keld::recording_start(data, 7, ""));
    std::uint64_t now_ns = 0;
    bool down = false;
    for (auto _ : state) {
        down = !down;
        machine.key_event(keld::xt::kRight, down);
        now_ns += kOneTickNs;
        if (recorder) recorder->flush_if_due(now_ns);
    }
    benchmark::DoNotOptimize(machine.keys[0x4D]);
    recorder.reset();
    std::filesystem::remove(file);
}

void BM_KeyEventWithoutRecording(benchmark::State& state) { input_only(state, false); }
void BM_KeyEventRecording(benchmark::State& state) { input_only(state, true); }

BENCHMARK(BM_KeyEventWithoutRecording);
BENCHMARK(BM_KeyEventRecording);

// The same number of passes in both, so that both go through the same part of the game.
constexpr int kPasses = 4000;
BENCHMARK(BM_PassWithoutRecording)->Iterations(kPasses)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PassRecording)->Iterations(kPasses)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
