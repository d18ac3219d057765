/*
 * Times FrameScaler::draw putting a 320×200 frame of palette indices into a window of 32-bit
 * pixels in three scaling cases, with a plain memory copy as the yardstick. The fixture, the
 * destination and the scaler are made before the loop, so only the drawing is timed.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/shell/window_fixture.h"
#include "shell/frame_scaler.h"

namespace keld {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 720;

// A 960×720 picture drawn straight into the window's pixels, against a memcpy of the
// same window bytes in the same run.
void BM_ScaleFrameInto960x720(benchmark::State& state) {
    WindowFixture fixture(kWidth, kHeight);
    // Bound by position, so these names must keep the order in which WindowFixture declares its
    // members; target points into window's storage.
    const auto& [indices, palette, window, target] = fixture;
    // 0: 4:3 without smoothing, 1: square pixels, 2: sharp 4:3.
    const bool square_pixels = state.range(0) == 1;
    const PixelRect to = frame_destination({kWidth, kHeight}, square_pixels);
    const FrameScaling scaling = state.range(0) == 2 ? sharp_scaling(to) : FrameScaling{};
    FrameScaler scaler;
    for (auto _ : state) {
        scaler.draw(indices, palette, target, to, scaling);
        benchmark::DoNotOptimize(window.data());
    }
    // Counts the whole window, 960 × 720 × 4 = 2,764,800 bytes a pass, however much the picture
    // covers, so the rate compares with the memcpy's.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_ScaleFrameInto960x720)->Arg(0)->Arg(1)->Arg(2);

void BM_MemcpyOf960x720WindowBytes(benchmark::State& state) {
    std::vector<std::uint32_t> from(std::size_t{kWidth} * kHeight, 1);
    std::vector<std::uint32_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_MemcpyOf960x720WindowBytes);

} // namespace
} // namespace keld

BENCHMARK_MAIN();
