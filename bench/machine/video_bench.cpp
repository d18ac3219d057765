// The conversion of one frame to RGBA beside a plain copy of the same 256,000 bytes:
// what the conversion costs above the memory traffic it cannot avoid.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "machine/machine.h"

namespace {

void BM_ToRgba(benchmark::State& state) {
    gw2::GameData data;
    keld::Machine machine(data);
    for (std::size_t i = 0; i < machine.pixels.size(); ++i)
        machine.pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 640) & 15);
    machine.pan_x = 160; // a window in the middle of the page, as while scrolling
    machine.pan_y = 20;
    std::vector<std::uint8_t> rgba(keld::Machine::kRgbaFrameBytes);
    for (auto _ : state) {
        machine.to_rgba(rgba);
        benchmark::DoNotOptimize(rgba.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(rgba.size()));
}
BENCHMARK(BM_ToRgba);

void BM_Memcpy256000(benchmark::State& state) {
    std::vector<std::uint8_t> source(keld::Machine::kRgbaFrameBytes, 1);
    std::vector<std::uint8_t> target(keld::Machine::kRgbaFrameBytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(target.size()));
}
BENCHMARK(BM_Memcpy256000);

} // namespace
