#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/tick_clock.h"
#include "platform/platform.h"
#include "recording/recorder.h"
#include "shell/input.h"
#include "shell/notices.h"
#include "shell/overlay_image.h"
#include "shell/pad_reader.h"
#include "shell/pass_pacer.h"
#include "shell/port_menu.h"
#include "shell/port_screen.h"
#include "shell/rewind_view.h"
#include "shell/screenshot.h"
#include "shell/settings.h"
#include "shell/sound_output.h"
#include "shell/state_control.h"
#include "shell/video.h"

namespace keld {

// What a session does besides playing: records it, or plays a recording instead of
// the player's input (then only the window's close, the hotkeys and the port's menu
// are obeyed).
struct Session {
    Recorder* recorder = nullptr;
    Playback* playback = nullptr;
};

// The main thread's loop: events, input, the game's ticks, sound and presentation, and the
// port's own menu, notices and pauses beside the game. While paused (the menu open, or the
// window in the background) no tick runs, the clock does not catch up afterwards and the
// speaker is silent; the game cannot tell that the pause happened.
class MainLoop {
public:
    // vsync: the platform says presenting waits for the display; where it does not, the
    // loop keeps itself to the display's refresh rate. Print Screen and the menu's Screenshot
    // save the shown frame into screenshot_folder; with none given nothing is saved.
    // path: the way the window was opened to present.
    MainLoop(Platform& platform, Machine& machine, Settings& settings, bool vsync, Session session = {},
             std::filesystem::path screenshot_folder = {}, PresentPath path = PresentPath::renderer);

    // One pass; false when the loop ends after it (the window was closed, Quit was chosen
    // or the game has finished). A pass always completes; it presents when there is
    // something new to show.
    bool run_pass();
    // True once run_frame has said that the game finished.
    bool game_ended() const { return game_ended_; }
    // Save states: the quick keys, the rewind buffer after every tick, a playback's states.
    void set_states(StateControl* states);
    SoundSynthesis& synthesis() { return sound_.synthesis(); }
    // What the last quick save or quick load said: "State saved", "State loaded" or why not.
    const std::string& state_message() const { return state_message_; }
    bool menu_open() const { return menu_.is_open(); }
    bool paused() const { return paused_; }
    // The notice over the picture now; empty when none.
    const std::string& notice() const { return notices_.current(pass_start_ns_); }

private:
    void handle_events();
    void handle_player_input(const Event& event);
    void handle_key_event(const Event& event);
    bool take_menu_key(const Event& event);
    void menu_command(MenuCommand command);
    const MenuPage& settings_page() const;
    void tell_setting_change(const std::vector<std::string>& before);
    void read_pad();
    void pad_to_menu();
    void open_menu();
    void close_menu();
    MenuPage slot_page(const char* title, bool saving);
    void rewind_command(MenuCommand command);
    void add_state_picture(PortView& view);
    void obey(MenuRequest request);
    void update_pause();
    void update_overlay();
    void take_screenshot();
    void wait_for_next_pass(bool presented);
    std::uint32_t wait_for_next_tick_ms() const;
    KeyRequest key_request(const Event& event);
    void handle_key_request(KeyRequest request);
    PortView::Mark mark() const;
    // The ticks that are due; returns how many ran.
    int run_ticks();

    Platform& platform_;
    Machine& machine_;
    Settings& settings_;
    Session session_;
    StateControl* states_ = nullptr;
    std::optional<RewindView> rewind_view_; // while the menu's Rewind steps through the moments
    std::string state_message_;
    TickClock clock_;
    SoundOutput sound_;
    VideoOutput video_;
    PassPacer pacer_;
    ScreenshotWriter screenshots_;
    PortMenu menu_;
    Notices notices_;
    PadReader pad_;
    std::set<int> menu_keys_down_; // host scancodes
    OverlayImage overlay_drawn_;
    OverlayImage overlay_shown_;
    OverlayLayout overlay_layout_;
    bool overlay_on_ = false;
    bool screenshot_asked_ = false;
    bool unfocused_ = false;
    bool minimized_ = false;
    bool paused_ = false;
    bool running_ = true;
    bool game_ended_ = false;
    std::optional<std::uint64_t> playback_ended_ns_; // when the recording being played ran out
    std::uint64_t pass_start_ns_ = 0;
};

} // namespace keld
