// The synthesis of one game tick's sound (two speaker ticks, about 630 samples) in the
// hard and the soft mode, beside a memcpy of the same 1260 bytes. A tick lasts 14.27 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "machine/sound_synthesis.h"

namespace {

// A tone and a silence, so both paths of a tick are in the figure.
constexpr std::uint16_t kTickValues[2] = {1000, 0};

void synthesise_ticks(benchmark::State& state, bool soft) {
    keld::SoundSynthesis synthesis;
    std::vector<std::int16_t> samples;
    samples.reserve(1024);
    for (auto _ : state) {
        samples.clear(); // the main loop keeps its buffer from pass to pass
        for (const std::uint16_t value : kTickValues) synthesis.add_tick(value, soft, samples);
        benchmark::DoNotOptimize(samples.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 630 * 2);
}

void BM_SynthesisOneTickHard(benchmark::State& state) { synthesise_ticks(state, false); }
BENCHMARK(BM_SynthesisOneTickHard);

void BM_SynthesisOneTickSoft(benchmark::State& state) { synthesise_ticks(state, true); }
BENCHMARK(BM_SynthesisOneTickSoft);

void BM_MemcpyOneTickOfSamples(benchmark::State& state) {
    std::vector<std::int16_t> source(630, 6000);
    std::vector<std::int16_t> target(630);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size() * sizeof(std::int16_t));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 630 * 2);
}
BENCHMARK(BM_MemcpyOneTickOfSamples);

} // namespace

BENCHMARK_MAIN();
