#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "shell/frame_scaler.h"

namespace keld {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 720;

// A 960×720 picture drawn straight into the window's pixels, against a memcpy of the
// same window bytes in the same run.
void BM_ScaleFrameInto960x720(benchmark::State& state) {
    std::vector<std::uint8_t> indices(320 * 200);
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i * 7 % 16);
    const std::array<std::uint8_t, 16> palette = {0, 1, 2, 3, 4, 5, 6, 7, 24, 25, 26, 27, 28, 29, 30, 31};
    std::vector<std::uint32_t> window(std::size_t{kWidth} * kHeight);
    WindowPixels target;
    target.pixels = reinterpret_cast<std::uint8_t*>(window.data());
    target.width = kWidth;
    target.height = kHeight;
    target.pitch = kWidth * 4;
    // 0: 4:3 without smoothing, 1: square pixels, 2: sharp 4:3.
    const bool square_pixels = state.range(0) == 1;
    const PixelRect to = frame_destination({kWidth, kHeight}, square_pixels);
    const FrameScaling scaling = state.range(0) == 2 ? sharp_scaling(to) : FrameScaling{};
    FrameScaler scaler;
    for (auto _ : state) {
        scaler.draw(indices, palette, target, to, scaling);
        benchmark::DoNotOptimize(window.data());
    }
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
