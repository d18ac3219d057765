// The cost of one tick's hand-over between the main thread and the game thread, beside the
// least any two threads pay to alternate through one mutex and one condition variable.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "machine/machine.h"

namespace {

void BM_MachineHandOver(benchmark::State& state) {
    gw2::GameData data;
    keld::Machine machine(data);
    machine.start_game_thread([](keld::Machine& m) {
        for (;;) m.hand_over_frame();
    });
    for (auto _ : state) {
        benchmark::DoNotOptimize(machine.run_frame());
        machine.sound_queue.clear(); // as the main loop does after each tick
    }
}
BENCHMARK(BM_MachineHandOver)->UseRealTime()->MeasureProcessCPUTime();

void BM_BarePingPong(benchmark::State& state) {
    std::mutex mutex;
    std::condition_variable wake;
    bool ball_on_other_side = false;
    bool stop = false;
    std::thread other([&] {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return ball_on_other_side || stop; });
            if (stop) return;
            ball_on_other_side = false;
            wake.notify_one();
        }
    });
    for (auto _ : state) {
        std::unique_lock lock(mutex);
        ball_on_other_side = true;
        wake.notify_one();
        wake.wait(lock, [&] { return !ball_on_other_side; });
    }
    {
        std::lock_guard lock(mutex);
        stop = true;
    }
    wake.notify_one();
    other.join();
}
BENCHMARK(BM_BarePingPong)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
