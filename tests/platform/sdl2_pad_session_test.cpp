// The whole game played with a gamepad alone: the program on SDL2 with one of SDL's own
// virtual gamepads, pressed by a script, from the title through the help and the port's
// menu to the game's quit question, answered yes. Under SDL's display-less driver unless
// SDL_VIDEODRIVER names another (a virtual X display, for one).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "shell/program.h"
#include "tests/support/kept_variables.h"
#include "tests/support/test_folders.h"
#include "tests/support/tool_run.h"

namespace keld {
namespace {

// One press of the script: at `at_ms` after the pad came, the button goes down, and up
// again 200 ms later. A negative axis is a button; otherwise the axis is pushed fully.
struct Press {
    // Times must rise down the script, since the presses are sent strictly in list order and an
    // entry out of order would wait for the ones before it.
    int at_ms;
    int button;
    int axis;
    // Goes into the host's log when the press is sent, so a failed run shows how far the script
    // came.
    const char* what;
};

// SDL numbers buttons and axes from 0, so -1 can never name a real one.
constexpr int kNone = -1;
// Must stay below the smallest gap between two presses, 400 ms in this script: a release comes
// before the next press in the sequence, so a longer hold would delay that press.
constexpr int kHeldMs = 200;

// clang-format off
const std::vector<Press> kScript = {
    {1000, SDL_CONTROLLER_BUTTON_A, kNone, "South: start a game at the title"},
    {2500, SDL_CONTROLLER_BUTTON_A, kNone, "South: end the level's introduction"},
    {4000, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kNone, "d-pad right: walk"},
    {4600, SDL_CONTROLLER_BUTTON_A, kNone, "South: jump"},
    {5500, SDL_CONTROLLER_BUTTON_LEFTSTICK, kNone, "left stick pressed: F1, the help"},
    {6500, kNone, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "right trigger: Return, the help read"},
    {7500, SDL_CONTROLLER_BUTTON_START, kNone, "Start: the port's menu"},
    {8000, SDL_CONTROLLER_BUTTON_DPAD_UP, kNone, "d-pad up: Quit, round from Resume"},
    {8400, SDL_CONTROLLER_BUTTON_DPAD_UP, kNone, "d-pad up: Screenshot"},
    {8800, SDL_CONTROLLER_BUTTON_DPAD_UP, kNone, "d-pad up: Settings"},
    {9200, SDL_CONTROLLER_BUTTON_A, kNone, "South: the Settings page"},
    {9700, SDL_CONTROLLER_BUTTON_B, kNone, "East: back"},
    {10200, SDL_CONTROLLER_BUTTON_B, kNone, "East: back to the game"},
    {11000, SDL_CONTROLLER_BUTTON_BACK, kNone, "Back: Esc, the game asks Quit? (Y/N)"},
    {12000, SDL_CONTROLLER_BUTTON_Y, kNone, "North: Y"},
};
// clang-format on
constexpr int kGiveUpMs = 20000;

// The host of the build, with a virtual gamepad plugged in once SDL runs and pressed by
// the script as the passes poll their events. Everything else goes to the host unchanged.
class ScriptedPadHost final : public Platform {
public:
    explicit ScriptedPadHost(std::unique_ptr<Platform> host) : host_(std::move(host)) {}

    // One line for each press sent, none for releases, so its size can be compared with the
    // script's once the program has returned.
    std::vector<std::string> log;

    // The host goes first because a virtual joystick can only be attached while SDL's joystick
    // subsystem is running.
    bool init() override {
        if (!host_->init()) return false;
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index < 0) return false;
        // The device index may shift as pads come and go; the instance id stays with this pad, so
        // that is what is kept.
        pad_id_ = SDL_JoystickGetDeviceInstanceID(index);
        // Zero point of the script's times.
        attached_ms_ = SDL_GetTicks();
        return true;
    }

    bool poll_event(Event& event) override {
        // Runs before the host is asked, so that a press now due is already set when SDL next
        // updates its joysticks. Several calls in one pass do no harm: a step already sent is not
        // sent again.
        press_due();
        return host_->poll_event(event);
    }

    std::string error_text() override { return host_->error_text(); }
    std::string backend_name() override { return host_->backend_name(); }
    std::string library_version() override { return host_->library_version(); }
    std::string video_driver() override { return host_->video_driver(); }
    bool connect_text_output() override { return host_->connect_text_output(); }
    void set_minimum_window_size(int w, int h) override { host_->set_minimum_window_size(w, h); }
    bool open_url(const std::string& url) override { return host_->open_url(url); }
    int show_choice_box(BoxKind kind, const std::string& title, const std::string& text,
                        const std::vector<std::string>& buttons) override {
        return host_->show_choice_box(kind, title, text, buttons);
    }
    std::string preference_folder(const std::string& o, const std::string& a) override {
        return host_->preference_folder(o, a);
    }
    std::string base_folder() override { return host_->base_folder(); }
    bool gpu_may_render() override { return host_->gpu_may_render(); }
    bool open_window(const std::string& t, int w, int h, PresentPath p) override {
        return host_->open_window(t, w, h, p);
    }
    void show_window() override { host_->show_window(); }
    std::string renderer_name() override { return host_->renderer_name(); }
    PixelSize output_size() override { return host_->output_size(); }
    void set_window_icon(std::span<const std::uint8_t> rgba) override { host_->set_window_icon(rgba); }
    bool set_vsync(bool on) override { return host_->set_vsync(on); }
    int refresh_rate_hz() override { return host_->refresh_rate_hz(); }
    void set_fullscreen(bool on) override { host_->set_fullscreen(on); }
    void hide_cursor() override { host_->hide_cursor(); }
    bool create_frame_texture(int w, int h) override { return host_->create_frame_texture(w, h); }
    void upload_frame(std::span<const std::uint8_t> rgba) override { host_->upload_frame(rgba); }
    void present(const FrameRect& d, const FrameScaling& s) override { host_->present(d, s); }
    WindowPixels window_pixels() override { return host_->window_pixels(); }
    void show_window_pixels() override { host_->show_window_pixels(); }
    void set_overlay(std::span<const std::uint8_t> rgba, int w, int h, int s) override {
        host_->set_overlay(rgba, w, h, s);
    }
    bool open_first_gamepad() override { return host_->open_first_gamepad(); }
    void close_gamepad() override { host_->close_gamepad(); }
    std::int64_t gamepad_id() override { return host_->gamepad_id(); }
    GamepadState gamepad_state() override { return host_->gamepad_state(); }
    bool open_audio(int rate) override { return host_->open_audio(rate); }
    bool audio_open() override { return host_->audio_open(); }
    int queued_audio_bytes() override { return host_->queued_audio_bytes(); }
    void queue_audio(std::span<const std::int16_t> samples) override { host_->queue_audio(samples); }
    void clear_audio() override { host_->clear_audio(); }
    std::uint64_t now_ns() override { return host_->now_ns(); }
    void delay_ms(std::uint32_t ms) override { host_->delay_ms(ms); }
    void hide_window() override { host_->hide_window(); }
    bool show_error_box(const std::string& t, const std::string& x) override { return host_->show_error_box(t, x); }
    void shut_down() override { host_->shut_down(); }

private:
    // Sends every step that has come due since the last call and leaves the rest for later ones.
    // There is no timer or thread behind it; the script advances only as often as events are
    // polled.
    void press_due() {
        // SDL finds only opened joysticks this way, so nothing is pressed until the program has
        // opened the pad. The script's clock runs meanwhile, and steps that came due by then go
        // out together, in order.
        SDL_Joystick* pad = SDL_JoystickFromInstanceID(pad_id_);
        if (pad == nullptr) return;
        const int now = static_cast<int>(SDL_GetTicks() - attached_ms_);
        // Each press takes two steps, an even one for down and an odd one for up. Step 5, for
        // example, is the release of kScript[2], due at 4000 + 200 = 4200 ms.
        for (; next_ < kScript.size() * 2; ++next_) {
            const Press& press = kScript[next_ / 2];
            const bool down = next_ % 2 == 0;
            // The steps are in time order, so the first one not yet due ends the search; next_
            // stays on it for the next call.
            if (now < press.at_ms + (down ? 0 : kHeldMs)) break;
            if (press.axis != kNone) {
                SDL_JoystickSetVirtualAxis(pad, press.axis, down ? SDL_JOYSTICK_AXIS_MAX : 0);
            } else {
                SDL_JoystickSetVirtualButton(pad, press.button, down ? 1 : 0);
            }
            // The time logged is when the press was really sent, which may be later than at_ms if
            // polling was slow.
            if (down) log.push_back(std::to_string(now) + " ms  " + press.what);
        }
        // The last release is due at 12200 ms, so this limit is reached only when the game did not
        // end on the script's final answer. The quit event then keeps the test from running on for
        // ever.
        if (now > kGiveUpMs) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }

    std::unique_ptr<Platform> host_;
    SDL_JoystickID pad_id_ = -1;
    Uint32 attached_ms_ = 0;
    // Counts steps, not presses: it runs from 0 to twice the script's length.
    std::size_t next_ = 0;
};

// Returns the last line that begins with "end ", without its newline, or an empty string if there
// is none. Searching with the newline in front keeps an "end " inside a line from matching; start
// + 1 then skips it. In "a\nend 5\n" start is 1 and the next newline is at 7, giving 7 - 1 - 1 = 5
// characters, "end 5". If the final newline is absent, the length is huge and substr stops at the
// end of the text.
std::string end_line(const std::string& recording) {
    const auto start = recording.rfind("\nend ");
    return start == std::string::npos ? "" : recording.substr(start + 1, recording.find('\n', start + 1) - start - 1);
}

// Plays the script while recording, then checks the recording twice: by the keys and the end line
// in its text, and by having the tool replay it.
TEST(PadOnlySession, PlaysFromTheTitleThroughHelpAndMenuToTheQuitQuestionAnsweredYes) {
    const gw2::test::KeptVariables kept(
        {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "XDG_DATA_HOME"});
    // The 0 keeps a video driver already named in the environment; the audio driver below is
    // always replaced.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The display-less driver's window never has the keyboard, and SDL leaves the pads of
    // a program in the background alone.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    const gw2::test::TempFolder folder;
    // SDL builds its preference folder from this variable on Linux, so it has to be set before the
    // program starts for the player's own files to stay out of the run.
    setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
    const std::filesystem::path recording = folder.path() / "pad.recording";
    ScriptedPadHost host(make_host_platform());

    const int code = run_program(host, {"--record", recording.string(), gw2::test::sample_game_folder().string()}, {});

    const std::string text = gw2::test::read_text(recording);
    std::string log;
    for (const std::string& line : host.log) log += line + "\n";
    log += "recording:\n" + text;
    // Printed before the first assertion, so that the log is there even when the run failed.
    std::fputs(log.c_str(), stdout);
    if (const char* keep = std::getenv("KELD_PAD_SESSION_LOG")) gw2::test::write_text(keep, log);
    ASSERT_EQ(code, 0);
    // Presses sent after the game has ended would never be logged, so a smaller count means an
    // early end.
    EXPECT_EQ(host.log.size(), kScript.size()) << "the game ended before the script did";
    // The keys the pad stood for: F1, Return, Esc and Y, each pressed and released.
    for (const char* key : {" down 59\n", " up 59\n", " down 28\n", " down 1\n", " down 21\n"}) {
        // The newline closing each pattern makes the key number match whole: " down 1\n" is not
        // found in " down 15\n".
        EXPECT_NE(text.find(key), std::string::npos) << key;
    }
    const std::string end = end_line(text);
    EXPECT_NE(end.find(" quit 1 "), std::string::npos) << end;
    const gw2::test::ToolRun replay =
        gw2::test::keld_tool({"play", gw2::test::sample_game_folder().string(), "--replay", recording.string()});
    // A status other than 0 fails the test and shows what the tool wrote to its error output.
    EXPECT_EQ(replay.status, 0) << replay.err;
}

} // namespace
} // namespace keld
