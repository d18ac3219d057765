#include "shell/main_loop.h"

#include "shell/input.h"

namespace keld {

MainLoop::MainLoop(Platform& platform, Machine& machine, Settings& settings, bool vsync)
    : platform_(platform), machine_(machine), settings_(settings), clock_(platform.now_ns()),
      pacer_(vsync, platform.refresh_rate_hz()) {}

bool MainLoop::run_pass() {
    handle_events();
    copy_gamepad_state(platform_, machine_);
    const int ticks = run_ticks();
    sound_.queue_pass(platform_);
    video_.show_pass(platform_, machine_, ticks > 0, settings_);
    clock_.end_pass();
    wait_for_next_pass(ticks);
    return running_;
}

void MainLoop::wait_for_next_pass(int ticks) {
    if (pacer_.pacing()) {
        if (const std::uint32_t ms = pacer_.wait_ms(platform_.now_ns()); ms > 0) platform_.delay_ms(ms);
    } else if (ticks == 0) {
        // A pass without a tick leaves the core to others for a moment.
        platform_.delay_ms(1);
    }
}

void MainLoop::handle_events() {
    Event event;
    while (platform_.poll_event(event)) {
        switch (event.kind) {
        case EventKind::quit:
            running_ = false; // the pass still runs to its end
            break;
        case EventKind::focus_lost: release_all_keys(machine_); break;
        case EventKind::key_down:
        case EventKind::key_up: handle_key(event, machine_, settings_, platform_); break;
        case EventKind::gamepad_added:
        case EventKind::gamepad_removed: handle_gamepad_event(event, platform_); break;
        }
    }
}

int MainLoop::run_ticks() {
    const std::uint64_t now_ns = platform_.now_ns();
    clock_.begin_pass(now_ns);
    pacer_.pass_started(now_ns);
    int ticks = 0;
    while (running_ && clock_.take_tick()) {
        if (!machine_.run_frame()) {
            running_ = false;
            break;
        }
        sound_.add_tick(machine_, settings_.soft_sound);
        ++ticks;
    }
    return ticks;
}

} // namespace keld
