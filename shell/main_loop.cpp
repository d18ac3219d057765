#include "shell/main_loop.h"

#include <utility>

#include "shell/input.h"

namespace keld {

MainLoop::MainLoop(Platform& platform, Machine& machine, Settings& settings, std::filesystem::path screenshot_folder)
    : platform_(platform), machine_(machine), settings_(settings), clock_(platform.now_ns()),
      screenshots_(std::move(screenshot_folder)) {}

bool MainLoop::run_pass() {
    handle_events();
    copy_gamepad_state(platform_, machine_);
    const int ticks = run_ticks();
    sound_.queue_pass(platform_);
    video_.show_pass(platform_, machine_, ticks > 0, settings_);
    if (screenshot_asked_) {
        // The frame just shown, as the player saw it when the pass ended.
        screenshots_.save(video_.shown_frame(), Machine::kScreenWidth, Machine::kScreenHeight, local_time_now());
        screenshot_asked_ = false;
    }
    clock_.end_pass();
    if (ticks == 0) platform_.delay_ms(1);
    return running_;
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
        case EventKind::key_up:
            if (handle_key(event, machine_, settings_, platform_) == KeyRequest::screenshot) screenshot_asked_ = true;
            break;
        case EventKind::gamepad_added:
        case EventKind::gamepad_removed: handle_gamepad_event(event, platform_); break;
        }
    }
}

int MainLoop::run_ticks() {
    clock_.begin_pass(platform_.now_ns());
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
