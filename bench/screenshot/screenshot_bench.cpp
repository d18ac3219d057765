// What F10 costs beside what every pass already does (converting the frame to RGBA):
// the main thread's part of a screenshot (copying the frame, choosing the name, starting
// the writer) and the PNG encoding that the writer does off the main thread.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "shell/screenshot.h"

namespace {

// A busy title-like picture: runs of colour with some noise, harder to compress than a
// plain screen.
std::vector<std::uint8_t> sample_frame() {
    gw2::GameData data;
    keld::Machine machine(data);
    for (std::size_t i = 0; i < machine.pixels.size(); ++i) {
        machine.pixels[i] = static_cast<std::uint8_t>(((i / 24) ^ (i * 2654435761u >> 29)) & 15);
    }
    std::vector<std::uint8_t> rgba;
    machine.to_rgba(rgba);
    return rgba;
}

void BM_ToRgbaReference(benchmark::State& state) {
    gw2::GameData data;
    keld::Machine machine(data);
    std::vector<std::uint8_t> rgba(keld::Machine::kRgbaFrameBytes);
    for (auto _ : state) {
        machine.to_rgba(rgba);
        benchmark::DoNotOptimize(rgba.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ToRgbaReference);

void BM_EncodeScreenshotPng(benchmark::State& state) {
    const std::vector<std::uint8_t> rgba = sample_frame();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto png = keld::encode_screenshot_png(rgba, keld::Machine::kScreenWidth, keld::Machine::kScreenHeight);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeScreenshotPng);

// The main thread's side of one F10; the writing it starts is waited for outside the timing.
void BM_SaveOnTheMainThread(benchmark::State& state) {
    const std::vector<std::uint8_t> rgba = sample_frame();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "keld-screenshot-bench";
    std::filesystem::remove_all(folder);
    {
        keld::ScreenshotWriter writer(folder);
        const std::tm time = keld::local_time_now();
        for (auto _ : state) {
            writer.save(rgba, keld::Machine::kScreenWidth, keld::Machine::kScreenHeight, time);
            state.PauseTiming();
            writer.wait();
            state.ResumeTiming();
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveOnTheMainThread)->Iterations(200);

} // namespace
BENCHMARK_MAIN();
