#include "shell/main_loop.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "shell/input.h"

namespace keld {

MainLoop::MainLoop(Platform& platform, Machine& machine, Settings& settings, bool vsync, Session session,
                   std::filesystem::path screenshot_folder, PresentPath path)
    : platform_(platform), machine_(machine), settings_(settings), session_(session), clock_(platform.now_ns()),
      video_(path), pacer_(vsync, platform.refresh_rate_hz()), screenshots_(std::move(screenshot_folder)) {}

bool MainLoop::run_pass() {
    handle_events();
    if (session_.playback == nullptr) copy_gamepad_state(platform_, machine_);
    const int ticks = run_ticks();
    if (session_.recorder != nullptr) session_.recorder->flush_if_due(pass_start_ns_);
    sound_.queue_pass(platform_);
    const bool presented = video_.show_pass(platform_, machine_, ticks > 0, settings_);
    if (presented) pacer_.presented(pass_start_ns_);
    if (screenshot_asked_) {
        // The frame just shown, as the player saw it when the pass ended.
        const std::tm now = local_time_now();
        screenshots_.save(video_.shown_frame(), Machine::kScreenWidth, Machine::kScreenHeight, now);
        if (settings_.screenshots == kWindowScreenshots) {
            WindowPicture picture = window_picture(machine_, platform_.output_size(), settings_);
            screenshots_.save(std::move(picture.rgba), picture.size.width, picture.size.height, now, "-window");
        }
        screenshot_asked_ = false;
    }
    clock_.end_pass();
    wait_for_next_pass(presented);
    return running_;
}

void MainLoop::wait_for_next_pass(bool presented) {
    std::uint32_t ms = 0;
    if (!presented) {
        // Nothing was new to show, and nothing will be before the next tick.
        ms = wait_for_next_tick_ms();
    } else if (pacer_.pacing()) {
        ms = pacer_.wait_ms(platform_.now_ns());
    }
    if (ms > 0) platform_.delay_ms(ms);
}

std::uint32_t MainLoop::wait_for_next_tick_ms() const {
    // Counted from the pass's start: a pass that presents nothing takes next to no time.
    const double wait_ms = std::ceil((TickClock::kTickPeriodNs - clock_.lag_ns()) / 1e6);
    // At least a millisecond, so that such a pass always leaves the core to others.
    return static_cast<std::uint32_t>(std::clamp(wait_ms, 1.0, std::ceil(TickClock::kTickPeriodNs / 1e6)));
}

void MainLoop::handle_events() {
    Event event;
    while (platform_.poll_event(event)) {
        if (event.kind == EventKind::quit) {
            running_ = false; // the pass still runs to its end
        } else {
            handle_player_input(event);
        }
    }
}

void MainLoop::handle_player_input(const Event& event) {
    const bool playing_back = session_.playback != nullptr;
    switch (event.kind) {
    case EventKind::quit: break; // the loop's own
    case EventKind::focus_lost:
        if (!playing_back) release_all_keys(machine_);
        break;
    case EventKind::window_changed: video_.redraw(); break;
    case EventKind::key_down:
    case EventKind::key_up: handle_key_request(key_request(event)); break;
    case EventKind::gamepad_added:
    case EventKind::gamepad_removed: handle_gamepad_event(event, platform_); break;
    }
}

void MainLoop::set_states(StateControl* states) {
    states_ = states;
    if (session_.playback != nullptr && states_ != nullptr) {
        session_.playback->set_state_loader([this](const gw2::Bytes& file) { states_->load_recorded(file); });
    }
}

void MainLoop::handle_key_request(KeyRequest request) {
    switch (request) {
    case KeyRequest::none: break;
    case KeyRequest::screenshot: screenshot_asked_ = true; break;
    case KeyRequest::quick_save:
    case KeyRequest::quick_load: {
        if (states_ == nullptr) break;
        const bool save = request == KeyRequest::quick_save;
        const std::string problem =
            save ? states_->save(StateSlots::kQuickSlot) : states_->load(StateSlots::kQuickSlot);
        state_message_ = !problem.empty() ? problem : save ? "State saved" : "State loaded";
        break;
    }
    }
}

KeyRequest MainLoop::key_request(const Event& event) {
    // A recording's playback stands in for the player's keys; the program's own still work.
    if (session_.playback != nullptr) return handle_program_key(event, settings_, platform_).value_or(KeyRequest::none);
    return handle_key(event, machine_, settings_, platform_);
}

int MainLoop::run_ticks() {
    pass_start_ns_ = platform_.now_ns();
    clock_.begin_pass(pass_start_ns_);
    int ticks = 0;
    while (running_ && clock_.take_tick()) {
        if (session_.playback != nullptr && !session_.playback->before_tick(machine_)) {
            running_ = false; // the recording has ended
            break;
        }
        if (!machine_.run_frame()) {
            running_ = false;
            game_ended_ = true;
            break;
        }
        sound_.add_tick(machine_, settings_.soft_sound);
        if (states_ != nullptr) states_->after_tick();
        ++ticks;
    }
    return ticks;
}

} // namespace keld
