#include "shell/main_loop.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "formats/file_io.h"
#include "platform/scan_codes.h"
#include "settings/settings_file.h"
#include "shell/input.h"
#include "shell/port_menu_pages.h"
#include "shell/rewind_view.h"

namespace keld {
namespace {

// Pause and the Application key are keys the game never sees, so they can open the menu at
// any time; so can the one the player chose for a keyboard without them.
// A key the player gave to quick save or quick load is theirs, even when it is Pause.
bool is_menu_key(int scancode, const Settings& settings) {
    for (const int quick : {settings.quick_save_key, settings.quick_load_key}) {
        if (quick > 0 && scancode == gw2::kQuickKeyScancodes[static_cast<std::size_t>(quick)]) return false;
    }
    const int chosen = gw2::kMenuKeyScancodes[static_cast<std::size_t>(settings.menu_key)];
    return scancode == host::kPause || scancode == host::kApplication || (chosen != 0 && scancode == chosen);
}

bool menu_button_pressed(const PadReader& pad, const Settings& settings) {
    const bool start = settings.menu_buttons != 2;
    const bool guide = settings.menu_buttons != 1;
    return (start && pad.pressed(PadButton::start)) || (guide && pad.pressed(PadButton::guide));
}

std::optional<MenuCommand> menu_command_of(const Event& event) {
    switch (event.scancode) {
    case host::kUp:
    case host::kKeypad8: return MenuCommand::up;
    case host::kDown:
    case host::kKeypad2: return MenuCommand::down;
    case host::kLeft:
    case host::kKeypad4: return MenuCommand::left;
    case host::kRight:
    case host::kKeypad6: return MenuCommand::right;
    default: break;
    }
    if (event.repeat) return std::nullopt; // moving may repeat; choosing and going back may not
    switch (event.scancode) {
    case host::kReturn:
    case host::kKeypadEnter:
    case host::kSpace: return MenuCommand::choose;
    case host::kEscape:
    case host::kBackspace: return MenuCommand::back;
    default: return std::nullopt;
    }
}

// What each setting of the menu shows, to tell the player what a key or an item changed.
std::vector<std::string> setting_values(const MenuPage& page) {
    std::vector<std::string> values;
    for (const MenuItem& item : page.items) values.push_back(item.value ? item.value() : std::string());
    return values;
}

std::string changed_setting(const MenuPage& page, const std::vector<std::string>& before) {
    const std::vector<std::string> now = setting_values(page);
    for (std::size_t i = 0; i < now.size() && i < before.size(); ++i) {
        if (now[i] != before[i]) return page.items[i].label + ": " + now[i];
    }
    return {};
}

} // namespace

MainLoop::MainLoop(Platform& platform, Machine& machine, Settings& settings, bool vsync, Session session,
                   std::filesystem::path screenshot_folder, PresentPath path)
    : platform_(platform), machine_(machine), settings_(settings), session_(session), clock_(platform.now_ns()),
      video_(path), pacer_(vsync, platform.refresh_rate_hz()), screenshots_(std::move(screenshot_folder)),
      menu_(port_menu_pages(settings, {})) {}

bool MainLoop::run_pass() {
    handle_events();
    read_pad();
    update_pause();
    const int ticks = run_ticks();
    if (session_.recorder != nullptr) session_.recorder->flush_if_due(pass_start_ns_);
    sound_.queue_pass(platform_, settings_.volume);
    update_overlay();
    const bool presented = video_.show_pass(platform_, machine_, ticks > 0, settings_);
    if (presented) pacer_.presented(pass_start_ns_);
    if (screenshot_asked_) take_screenshot();
    clock_.end_pass();
    wait_for_next_pass(presented);
    return running_;
}

void MainLoop::take_screenshot() {
    screenshot_asked_ = false;
    // The frame just shown, as the player saw it when the pass ended, without the port's own.
    const std::tm now = local_time_now();
    const std::filesystem::path file =
        screenshots_.save(video_.shown_frame(), Machine::kScreenWidth, Machine::kScreenHeight, now);
    if (settings_.screenshots == kWindowScreenshots) {
        WindowPicture picture = window_picture(machine_, platform_.output_size(), settings_);
        screenshots_.save(std::move(picture.rgba), picture.size.width, picture.size.height, now, "-window");
    }
    notices_.show(file.empty() ? "No screenshot: there is no preference folder"
                               : "Screenshot saved: " + gw2::path_text(file.filename()),
                  pass_start_ns_);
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
        unfocused_ = true;
        if (!playing_back) release_all_keys(machine_);
        break;
    case EventKind::focus_gained: unfocused_ = false; break;
    case EventKind::minimized: minimized_ = true; break;
    case EventKind::restored:
        minimized_ = false;
        video_.redraw();
        break;
    case EventKind::window_changed: video_.redraw(); break;
    case EventKind::key_down:
    case EventKind::key_up: handle_key_event(event); break;
    case EventKind::gamepad_added:
    case EventKind::gamepad_removed: handle_gamepad_event(event, platform_); break;
    }
}

void MainLoop::handle_key_event(const Event& event) {
    const std::vector<std::string> values = setting_values(settings_page());
    if (!take_menu_key(event)) handle_key_request(key_request(event));
    tell_setting_change(values);
}

void MainLoop::set_states(StateControl* states) {
    states_ = states;
    // The menu's place for the states: quick save and quick load, told as their keys are.
    const auto state_item = [this](const char* label, KeyRequest request) {
        return MenuItem{label, nullptr, [this, request](int) {
                            handle_key_request(request);
                            return MenuRequest::none;
                        }};
    };
    MenuItem rewind{"Rewind", nullptr, [this](int) {
                        if (states_->rewind().empty()) {
                            notices_.show("Nothing to rewind yet", pass_start_ns_);
                        } else {
                            rewind_view_.emplace(*states_);
                        }
                        return MenuRequest::none;
                    }};
    menu_ = PortMenu(port_menu_pages(settings_,
                                     {state_item("Quick save", KeyRequest::quick_save),
                                      state_item("Quick load", KeyRequest::quick_load),
                                      {"Save state", nullptr, nullptr, static_cast<int>(kFirstStatePage)},
                                      {"Load state", nullptr, nullptr, static_cast<int>(kFirstStatePage) + 1},
                                      std::move(rewind)},
                                     {slot_page("Save state", true), slot_page("Load state", false)}));
    if (session_.playback != nullptr && states_ != nullptr) {
        session_.playback->set_state_loader([this](const gw2::Bytes& file) { states_->load_recorded(file); });
    }
}

// The numbered slots, each with what its state holds; choosing one saves into it or loads it.
MenuPage MainLoop::slot_page(const char* title, bool saving) {
    MenuPage page{title, {}};
    for (int number = 1; number <= StateSlots::kSlotCount; ++number) {
        MenuItem item{"Slot " + std::to_string(number),
                      [this, number] {
                          const StateSlots::Slot& slot = states_->slot(number);
                          const std::string line = slot_line(slot);
                          return line.substr(line.find(": ") + 2);
                      },
                      [this, number, saving](int step) {
                          if (step != 1) return MenuRequest::none;
                          const std::string problem = saving ? states_->save(number) : states_->load(number);
                          const std::string done = saving ? "Saved in slot " : "Loaded slot ";
                          notices_.show(problem.empty() ? done + std::to_string(number) : problem, pass_start_ns_);
                          return problem.empty() && !saving ? MenuRequest::resume : MenuRequest::none;
                      }};
        item.steps = false;
        page.items.push_back(std::move(item));
    }
    page.items.push_back({"Back", nullptr, nullptr, MenuItem::kBack});
    return page;
}

// Over the rewind view left and right step through the moments, choosing resumes from the
// one shown and going back returns to the menu with the game as it was.
void MainLoop::rewind_command(MenuCommand command) {
    switch (command) {
    case MenuCommand::left: rewind_view_->step(-1); break;
    case MenuCommand::right: rewind_view_->step(+1); break;
    case MenuCommand::choose: {
        const std::string label = rewind_view_->label();
        const std::string problem = states_->resume_from(rewind_view_->position());
        notices_.show(problem.empty() ? "Rewound " + label.substr(1) : problem, pass_start_ns_);
        close_menu();
        break;
    }
    case MenuCommand::back: rewind_view_.reset(); break;
    case MenuCommand::up:
    case MenuCommand::down: break;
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
        notices_.show(state_message_, pass_start_ns_);
        break;
    }
    }
}

void MainLoop::tell_setting_change(const std::vector<std::string>& before) {
    const std::string notice = changed_setting(settings_page(), before);
    if (!notice.empty()) notices_.show(notice, pass_start_ns_);
}

// The menu's own keys, and every key while the menu is open; true when taken.
bool MainLoop::take_menu_key(const Event& event) {
    if (is_menu_key(event.scancode, settings_)) {
        if (event.kind == EventKind::key_down && !event.repeat) menu_.is_open() ? close_menu() : open_menu();
        return true;
    }
    // A key pressed over the menu is the menu's until it is released, also when the menu
    // closed in between: the game never sees half of a key.
    if (event.kind == EventKind::key_up && menu_keys_down_.erase(event.scancode) > 0) return true;
    if (!menu_.is_open()) return false;
    if (event.kind == EventKind::key_down) menu_keys_down_.insert(event.scancode);
    // Over the menu the hotkeys and the screenshot key still work; nothing reaches the game.
    if (const std::optional<KeyRequest> request = handle_program_key(event, settings_, platform_)) {
        handle_key_request(*request);
        return true;
    }
    if (event.kind != EventKind::key_down) return true;
    if (const std::optional<MenuCommand> command = menu_command_of(event)) {
        rewind_view_ ? rewind_command(*command) : menu_command(*command);
    }
    return true;
}

void MainLoop::menu_command(MenuCommand command) {
    const Settings before = settings_;
    obey(menu_.command(command));
    // The menu's items only set their fields: the window follows here (the file at the end
    // of the pass, as for every change of a setting).
    if (!(settings_ == before)) apply_video_settings(before, settings_, platform_);
}

void MainLoop::obey(MenuRequest request) {
    switch (request) {
    case MenuRequest::none:
    case MenuRequest::setting_changed: break;
    case MenuRequest::resume: close_menu(); break;
    case MenuRequest::screenshot: screenshot_asked_ = true; break;
    case MenuRequest::quit: running_ = false; break;
    }
}

void MainLoop::open_menu() { menu_.open(); }

const MenuPage& MainLoop::settings_page() const { return menu_.pages()[kSettingsPage]; }

void MainLoop::close_menu() {
    menu_.close();
    rewind_view_.reset();
    // The button that closed the menu must not also jump or fire.
    pad_.keep_held_from_game();
}

void MainLoop::read_pad() {
    const bool present = platform_.gamepad_id() >= 0;
    pad_.update(present, present ? platform_.gamepad_state() : GamepadState{});
    if (menu_button_pressed(pad_, settings_)) {
        menu_.is_open() ? close_menu() : open_menu();
    } else if (menu_.is_open()) {
        pad_to_menu();
    }
    if (menu_.is_open() || session_.playback != nullptr) return;
    // The shoulders, which the game never reads: quick save on the right, quick load on the left.
    if (pad_.pressed(PadButton::right_shoulder)) handle_key_request(KeyRequest::quick_save);
    if (pad_.pressed(PadButton::left_shoulder)) handle_key_request(KeyRequest::quick_load);
    pad_.send_question_keys(machine_);
    copy_gamepad_state(present, pad_.for_game(), machine_);
}

void MainLoop::pad_to_menu() {
    constexpr std::pair<PadButton, MenuCommand> kMoves[] = {
        {PadButton::dpad_up, MenuCommand::up},     {PadButton::dpad_down, MenuCommand::down},
        {PadButton::dpad_left, MenuCommand::left}, {PadButton::dpad_right, MenuCommand::right},
        {PadButton::south, MenuCommand::choose},   {PadButton::east, MenuCommand::back},
    };
    for (const auto& [button, command] : kMoves) {
        if (!pad_.pressed(button) || !menu_.is_open()) continue;
        if (rewind_view_) {
            rewind_command(command);
            continue;
        }
        const std::vector<std::string> values = setting_values(settings_page());
        menu_command(command);
        tell_setting_change(values);
    }
}

void MainLoop::update_pause() {
    const bool pause = menu_.is_open() || (settings_.pause_unfocused && (unfocused_ || minimized_));
    if (pause == paused_) return;
    paused_ = pause;
    if (paused_) {
        // What is queued would go on sounding for a fifth of a second.
        platform_.clear_audio();
        return;
    }
    // As on a focus loss: nothing pressed over the menu or in the background stays down.
    if (session_.playback == nullptr) release_all_keys(machine_);
    pad_.forget_sent_keys();
}

PortView::Mark MainLoop::mark() const {
#ifdef __EMSCRIPTEN__
    // The browser's page records every session, so that the player can save it afterwards:
    // there the mark would always be on and say nothing.
    if (session_.recorder != nullptr) return PortView::Mark::none;
#endif
    if (session_.recorder != nullptr) return PortView::Mark::recording;
    if (playback_ended_ns_) return PortView::Mark::playback_ended;
    if (session_.playback != nullptr) return PortView::Mark::playing_back;
    return PortView::Mark::none;
}

void MainLoop::update_overlay() {
    PortView view;
    view.menu = &menu_;
    view.notice = notices_.current(pass_start_ns_);
    view.mark = mark();
    view.paused = paused_ && !menu_.is_open();
    add_state_picture(view);
    if (view.empty()) {
        if (std::exchange(overlay_on_, false)) video_.set_overlay(nullptr, 1, platform_);
        return;
    }
    const OverlayLayout layout = overlay_layout(platform_.output_size());
    overlay_drawn_.reset(layout.width, layout.height);
    draw_port_view(view, overlay_drawn_);
    if (overlay_on_ && layout == overlay_layout_ && overlay_drawn_ == overlay_shown_) return;
    std::swap(overlay_drawn_, overlay_shown_);
    overlay_layout_ = layout;
    overlay_on_ = true;
    video_.set_overlay(&overlay_shown_, layout.scale, platform_);
}

// Rewinding shows the moment chosen in place of the game's picture, and the slots' pages
// the picture of the slot chosen beside the menu.
void MainLoop::add_state_picture(PortView& view) {
    if (!menu_.is_open() || states_ == nullptr) return;
    if (rewind_view_) {
        view.menu = nullptr;
        view.picture = {&rewind_view_->picture(),
                        Machine::kScreenWidth,
                        Machine::kScreenHeight,
                        "Rewind " + rewind_view_->label(),
                        "Left/Right: step   Return: play on   Esc: back",
                        true};
        return;
    }
    const auto& pages = menu_.pages();
    if (pages.size() <= kFirstStatePage || &menu_.page() < &pages[kFirstStatePage]) return;
    const int number = menu_.selected() + 1;
    if (number > StateSlots::kSlotCount) return;
    const StateSlots::Slot& slot = states_->slot(number);
    if (slot.thumbnail.empty()) return;
    view.picture = {&slot.thumbnail, StateSlots::kThumbnailWidth, StateSlots::kThumbnailHeight, "", "", false};
}

KeyRequest MainLoop::key_request(const Event& event) {
    // A recording's playback stands in for the player's keys; the program's own still work.
    if (session_.playback != nullptr) return handle_program_key(event, settings_, platform_).value_or(KeyRequest::none);
    return handle_key(event, machine_, settings_, platform_);
}

int MainLoop::run_ticks() {
    pass_start_ns_ = platform_.now_ns();
    if (paused_ || playback_ended_ns_) {
        clock_.hold_pass(pass_start_ns_);
        // The last picture stays, marked, for the time of a notice, then the run ends.
        if (playback_ended_ns_ && pass_start_ns_ - *playback_ended_ns_ >= Notices::kShownNs) running_ = false;
        return 0;
    }
    clock_.begin_pass(pass_start_ns_);
    int ticks = 0;
    while (running_ && clock_.take_tick()) {
        if (session_.playback != nullptr && !session_.playback->before_tick(machine_)) {
            playback_ended_ns_ = pass_start_ns_; // the recording has ended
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
