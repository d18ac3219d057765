/*
 * Implements the Platform interface on SDL3, and the factory at the end is the only way in from
 * outside. Window, renderer and textures belong to the shared Video template, which reaches the
 * calls that differ between SDL versions through the static functions of Sdl3Video. The platform
 * class adds gamepad, audio, events, message boxes and the full-screen handling. init comes first,
 * then open_window, then the per-frame calls; shut_down releases everything before SDL itself
 * quits. Leaving full screen is finished later, by a check made at the start of present and
 * window_pixels.
 */
#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/platform.h"
#include "platform/sdl_boxes.h"
#include "platform/sdl_video.h"
#include "platform/x11_errors.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// In the browser the page tells the player what happens: a message box there would be the
// browser's alert(), which stops the page until it is dismissed.
// clang-format off
EM_JS(void, keld_page_playing, (), { if (Module["keldPlaying"]) Module["keldPlaying"](); });
// The text arrives as an address in the program's memory, so it is turned into a JavaScript string
// before the page's hook gets it. A page without the hook is passed over silently.
EM_JS(void, keld_page_message, (const char* text), {
    if (Module["keldMessage"]) Module["keldMessage"](UTF8ToString(text));
});
// clang-format on
#endif

namespace keld {
namespace {

// The pointer's type picks the overload, so one deleter serves each kind of SDL object held here.
// The text and the id list are plain SDL allocations and must go back through SDL_free, not
// delete.
struct SdlDeleter {
    void operator()(SDL_Gamepad* pad) const { SDL_CloseGamepad(pad); }
    void operator()(SDL_AudioStream* stream) const { SDL_DestroyAudioStream(stream); }
    void operator()(char* text) const { SDL_free(text); }
    void operator()(SDL_JoystickID* ids) const { SDL_free(ids); }
};

template <typename T>
using SdlOwner = std::unique_ptr<T, SdlDeleter>;

// What SDL3 names or returns differently from SDL2, for the shared video code.
struct Sdl3Video {
    static SDL_Window* create_hidden_window(const char* title, int width, int height) {
        return SDL_CreateWindow(title, width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    }
    // The null name leaves the choice of render driver to SDL.
    static SDL_Renderer* create_renderer(SDL_Window* window) { return SDL_CreateRenderer(window, nullptr); }
    // ABGR8888 names the channels from the highest bits down; on a little-endian machine the bytes
    // therefore lie in memory as R, G, B, A, the order of the icon's buffer.
    static SDL_Surface* create_rgba_surface(int width, int height) {
        return SDL_CreateSurface(width, height, SDL_PIXELFORMAT_ABGR8888);
    }
    static void destroy_surface(SDL_Surface* surface) { SDL_DestroySurface(surface); }
    // SDL3 takes an interval rather than a flag: 1 waits for every refresh, 0 for none.
    static bool set_vsync(SDL_Renderer* renderer, bool on) { return SDL_SetRenderVSync(renderer, on ? 1 : 0); }
    static std::string renderer_name(SDL_Renderer* renderer) {
        const char* name = SDL_GetRendererName(renderer);
        return name != nullptr ? name : "";
    }
    // Gives a usable answer only while a GL context is current, so Video asks after it has seen
    // that the renderer is an OpenGL one.
    static sdl::GlGetString gl_get_string() {
        return reinterpret_cast<sdl::GlGetString>(SDL_GL_GetProcAddress("glGetString"));
    }
    // "Current" means the current render target. It is the window here because the sharp scaling
    // sets the target back to null before it returns.
    static void renderer_output_size(SDL_Renderer* renderer, PixelSize& size) {
        SDL_GetCurrentRenderOutputSize(renderer, &size.width, &size.height);
    }
    // A layout with red at bit 16, green at 8, blue at 0 and no alpha gives shifts 16, 8, 0 and
    // opaque bits of 0. When this returns false, window_pixels hands back a target without pixels.
    static bool describe_pixels(const SDL_Surface* surface, WindowPixels& target) {
        const SDL_PixelFormatDetails* details = SDL_GetPixelFormatDetails(surface->format);
        return details != nullptr && sdl::describe_layout(details->bytes_per_pixel, details->Rshift, details->Gshift,
                                                          details->Bshift, details->Amask, target);
    }
    // SDL3 smooths textures unless told otherwise.
    static void set_smoothing(SDL_Texture* texture, bool on) {
        SDL_SetTextureScaleMode(texture, on ? SDL_SCALEMODE_LINEAR : SDL_SCALEMODE_NEAREST);
    }
    static bool set_target(SDL_Renderer* renderer, SDL_Texture* target) {
        return SDL_SetRenderTarget(renderer, target);
    }
    // The whole texture is drawn. A null destination fills the entire target, which is how the
    // frame is stretched into the whole-factor image.
    static void draw_texture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect* destination) {
        SDL_RenderTexture(renderer, texture, nullptr, destination);
    }
};

// An XDG_DATA_HOME that is empty or relative counts as unset, as the XDG rule has it; SDL
// would put the preference folder at the root of the file system or below whatever folder
// the program was started from. SDL reads its own copy of the environment, so the
// variable goes from there.
void forget_unusable_data_home() {
#ifndef _WIN32
    const char* value = SDL_getenv("XDG_DATA_HOME");
    // One comparison covers both cases: an empty value starts with its terminator and a relative
    // one with some other character, so neither begins with a slash. An absolute path stays as it
    // is.
    if (value != nullptr && *value != '/') SDL_UnsetEnvironmentVariable(SDL_GetEnvironment(), "XDG_DATA_HOME");
#endif
}

class Sdl3Platform final : public Platform {
public:
    // Members are destroyed after this body, so the owners must already be empty by then;
    // otherwise they would close their objects after SDL_Quit.
    ~Sdl3Platform() override { shut_down(); }

    bool init() override {
        // Set before SDL_Init, so that a failed start is also followed by SDL_Quit in shut_down.
        started_ = true;
        if (!SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_GAMEPAD)) return false;
        survive_vanished_x_windows();
        return true;
    }

    // SDL keeps just the latest message, so ask right after the failing call, before another SDL
    // call replaces it.
    std::string error_text() override { return SDL_GetError(); }

    std::string backend_name() override { return "SDL3"; }

    std::string library_version() override {
        // The version of the library running now, not of the headers compiled against. SDL packs
        // the three parts into one integer, which the macros take apart.
        const int linked = SDL_GetVersion();
        return std::to_string(SDL_VERSIONNUM_MAJOR(linked)) + "." + std::to_string(SDL_VERSIONNUM_MINOR(linked)) + "." +
               std::to_string(SDL_VERSIONNUM_MICRO(linked));
    }

    std::string video_driver() override { return sdl::current_video_driver(); }

    bool connect_text_output() override { return connect_standard_streams(); }

    std::string preference_folder(const std::string& organisation, const std::string& application) override {
        // Must come before SDL_GetPrefPath, which reads the variable to choose the folder.
        forget_unusable_data_home();
        SdlOwner<char> path(SDL_GetPrefPath(organisation.c_str(), application.c_str()));
        return path ? std::string(path.get()) : std::string();
    }

    std::string base_folder() override {
        const char* path = SDL_GetBasePath(); // SDL keeps this string; it must not be freed
        return path != nullptr ? std::string(path) : std::string();
    }

    bool gpu_may_render() override { return video_.gpu_may_render(); }

    bool open_window(const std::string& title, int width, int height, PresentPath path) override {
        if (!video_.open_window(title, width, height, path)) return false;
#ifdef __EMSCRIPTEN__
        // Reached only when the window opened, so the page is not told of playing after a failure.
        keld_page_playing();
#endif
        return true;
    }

    void show_window() override { video_.show_window(); }

    std::string renderer_name() override { return video_.renderer_name(); }

    PixelSize output_size() override { return video_.output_size(); }

    void set_minimum_window_size(int width, int height) override { video_.set_minimum_size(width, height); }

    void set_window_icon(std::span<const std::uint8_t> rgba) override { video_.set_window_icon(rgba); }

    bool set_vsync(bool on) override { return video_.set_vsync(on); }

    // The rate of the display the window is on, rounded to whole hertz: 59.94 becomes 60. 0 means
    // unknown, either because there is no window or because SDL has no mode to report.
    int refresh_rate_hz() override {
        if (window() == nullptr) return 0;
        const SDL_DisplayMode* mode = SDL_GetCurrentDisplayMode(SDL_GetDisplayForWindow(window()));
        return mode ? static_cast<int>(std::lround(mode->refresh_rate)) : 0;
    }

    void set_fullscreen(bool on) override {
        if (window() == nullptr) return;
        // The size is noted only on the way from a window to full screen. A second call with on
        // set would otherwise record the full-screen size as the one to go back to.
        if (on && (SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN) == 0)
            SDL_GetWindowSize(window(), &windowed_width_, &windowed_height_);
        SDL_SetWindowFullscreen(window(), on);
        // The window manager may carry out the change later, so the size is not checked here but
        // at a following frame. Going full screen again cancels a check still pending.
        check_windowed_size_ = !on;
    }

    void hide_cursor() override { SDL_HideCursor(); }

    bool create_frame_texture(int width, int height) override { return video_.create_frame_texture(width, height); }

    void upload_frame(std::span<const std::uint8_t> rgba) override { video_.upload_frame(rgba); }

    void present(const FrameRect& destination, const FrameScaling& scaling) override {
        catch_up_with_windowed_size();
        video_.present(destination, scaling);
    }

    WindowPixels window_pixels() override {
        // The check may resize the window, which makes an earlier window surface invalid, so it
        // has to run before the surface is fetched.
        catch_up_with_windowed_size();
        return video_.window_pixels();
    }

    void show_window_pixels() override { video_.show_window_pixels(); }

    void set_overlay(std::span<const std::uint8_t> rgba, int width, int height, int scale) override {
        video_.set_overlay(rgba, width, height, scale);
    }

    // Events that translate does not know are skipped within the loop, so false means the queue is
    // empty and not that an event was ignored.
    bool poll_event(Event& event) override {
        SDL_Event raw;
        while (SDL_PollEvent(&raw)) {
            if (translate(raw, event)) return true;
        }
        return false;
    }

    // Keeps a pad that is already open. Otherwise the first listed one is tried and no other, so
    // false can also mean that this one would not open.
    bool open_first_gamepad() override {
        if (pad_) return true;
        int count = 0;
        SdlOwner<SDL_JoystickID> ids(SDL_GetGamepads(&count));
        if (ids && count > 0) pad_.reset(SDL_OpenGamepad(ids.get()[0]));
        return pad_ != nullptr;
    }

    void close_gamepad() override { pad_.reset(); }

    // SDL's ids are unsigned 32-bit numbers; widening to 64 bits keeps -1 free to mean that no pad
    // is open. The events carry the same ids, so the two can be compared.
    std::int64_t gamepad_id() override { return pad_ ? static_cast<std::int64_t>(SDL_GetGamepadID(pad_.get())) : -1; }

    // Reads what SDL last learned from the device, which is refreshed as poll_event pumps the
    // queue. Without a pad the default state comes back.
    GamepadState gamepad_state() override {
        GamepadState state;
        if (!pad_) return state;
        SDL_Gamepad* pad = pad_.get();
        // Stick axes run from -32768 to 32767, with y growing downwards; the triggers further down
        // run from 0 to 32767.
        state.left_x = SDL_GetGamepadAxis(pad, SDL_GAMEPAD_AXIS_LEFTX);
        state.left_y = SDL_GetGamepadAxis(pad, SDL_GAMEPAD_AXIS_LEFTY);
        // The face buttons are named by position, so south is the lowest one whatever its label.
        state.south = SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_SOUTH);
        state.east = SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_EAST);
        state.west = SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_WEST);
        state.dpad_up = SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_DPAD_UP);
        state.dpad_down = SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_DPAD_DOWN);
        state.dpad_left = SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_DPAD_LEFT);
        state.dpad_right = SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_DPAD_RIGHT);
        state.north = SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_NORTH);
        state.back = SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_BACK);
        state.guide = SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_GUIDE);
        state.start = SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_START);
        state.left_stick = SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_LEFT_STICK);
        state.right_stick = SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_RIGHT_STICK);
        state.left_shoulder = SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_LEFT_SHOULDER);
        state.right_shoulder = SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER);
        state.left_trigger = SDL_GetGamepadAxis(pad, SDL_GAMEPAD_AXIS_LEFT_TRIGGER);
        state.right_trigger = SDL_GetGamepadAxis(pad, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER);
        return state;
    }

    // The format describes what the program pushes, 16-bit mono; SDL converts it to what the
    // device wants. A repeated call replaces the earlier stream.
    bool open_audio(int sample_rate) override {
        SDL_AudioSpec spec;
        spec.format = SDL_AUDIO_S16LE;
        spec.channels = 1;
        spec.freq = sample_rate;
        // No callback: the program pushes its samples.
        audio_.reset(SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &spec, nullptr, nullptr));
        if (!audio_) return false;
        // A device opened this way starts paused, and nothing would be heard without this.
        SDL_ResumeAudioStreamDevice(audio_.get());
        return true;
    }

    bool audio_open() override { return audio_ != nullptr; }

    // Counts bytes, not samples: at two bytes per mono sample, 1024 bytes are 512 samples. SDL
    // reports failure as -1, which becomes 0 here.
    int queued_audio_bytes() override {
        if (!audio_) return 0;
        const int queued = SDL_GetAudioStreamQueued(audio_.get());
        return queued > 0 ? queued : 0;
    }

    void queue_audio(std::span<const std::int16_t> samples) override {
        if (!audio_ || samples.empty()) return;
        // The length is in bytes, so 800 samples pass 1600. SDL copies the data, and the caller
        // may reuse its buffer at once.
        SDL_PutAudioStreamData(audio_.get(), samples.data(), static_cast<int>(samples.size_bytes()));
    }

    void clear_audio() override {
        if (audio_) SDL_ClearAudioStream(audio_.get());
    }

    std::uint64_t now_ns() override { return SDL_GetTicksNS(); }

    void delay_ms(std::uint32_t ms) override { SDL_Delay(ms); }

    void hide_window() override { video_.hide_window(); }

    bool show_error_box(const std::string& title, const std::string& text) override {
#ifdef __EMSCRIPTEN__
        static_cast<void>(title); // the page has a title of its own
        keld_page_message(text.c_str());
        return true;
#else
        return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
#endif
    }

    // Returns the index of the pressed button in `buttons`, since box_buttons uses the index as
    // the button's id. -1 stands for a box that could not be shown or gave no choice.
    int show_choice_box(BoxKind kind, const std::string& title, const std::string& text,
                        const std::vector<std::string>& buttons) override {
        // These records point into the strings of `buttons`, and the box below points into these
        // records. Both need to be named locals that live until SDL_ShowMessageBox returns.
        const std::vector<SDL_MessageBoxButtonData> data = sdl::box_buttons(buttons);
        const SDL_MessageBoxData box = sdl::box_data(kind, title, text, data);
        int chosen = -1;
        if (!SDL_ShowMessageBox(&box, &chosen)) return -1;
        return chosen;
    }

    bool open_url(const std::string& url) override { return SDL_OpenURL(url.c_str()); }

    // Pad, stream and window objects go before SDL_Quit, which ends the subsystems they belong to.
    // The exchange makes a second call harmless, as when the destructor follows an explicit
    // shut-down.
    void shut_down() override {
        pad_.reset();
        audio_.reset(); // also closes the device the stream opened
        video_.close();
        if (std::exchange(started_, false)) SDL_Quit();
    }

private:
    SDL_Window* window() const { return video_.window(); }

    // Once the window manager has taken the window out of full screen.
    void catch_up_with_windowed_size() {
        if (check_windowed_size_ && window() != nullptr &&
            (SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN) == 0) {
            // Cleared first, so each departure from full screen leads to one correction at most.
            check_windowed_size_ = false;
            relearn_windowed_size();
        }
    }

    // Under some window managers SDL3's X11 code misses the size the window gets back on
    // leaving full screen: the configure event comes while SDL still waits for the frame's
    // borders to return, and is dropped as already seen. SDL then keeps drawing a frame of
    // the full-screen size into the smaller window. Resizing the window by a row and back
    // makes the server report changes that SDL does take.
    void relearn_windowed_size() {
        // Waits for pending window changes, so that the size read next is not one from the middle
        // of the transition.
        SDL_SyncWindow(window());
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window(), &width, &height);
        // Nothing to do when no windowed size was ever noted, or when SDL already has the right
        // one.
        if (windowed_width_ <= 0 || (width == windowed_width_ && height == windowed_height_)) return;
        // With 960 by 720 noted and SDL still reporting 1920 by 1080, the window goes to 960 by
        // 719 and then to 960 by 720. The wait between the two keeps them separate changes.
        SDL_SetWindowSize(window(), windowed_width_, windowed_height_ - 1);
        SDL_SyncWindow(window());
        SDL_SetWindowSize(window(), windowed_width_, windowed_height_);
        SDL_SyncWindow(window());
    }

    // Returns false for an event the program has no use for; `event` is then left in its default
    // state.
    static bool translate(const SDL_Event& raw, Event& event) {
        // The caller may pass the same object again, so fields of the previous event must not show
        // through.
        event = Event{};
        switch (raw.type) {
        case SDL_EVENT_QUIT: event.kind = EventKind::quit; return true;
        case SDL_EVENT_WINDOW_FOCUS_LOST: event.kind = EventKind::focus_lost; return true;
        case SDL_EVENT_WINDOW_FOCUS_GAINED: event.kind = EventKind::focus_gained; return true;
        case SDL_EVENT_WINDOW_MINIMIZED: event.kind = EventKind::minimized; return true;
        case SDL_EVENT_WINDOW_SHOWN:
        case SDL_EVENT_WINDOW_RESTORED: event.kind = EventKind::restored; return true;
        // These all mean that the picture's size or contents may no longer fit the window, so they
        // share one kind.
        case SDL_EVENT_WINDOW_EXPOSED:
        case SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED:
        case SDL_EVENT_WINDOW_MAXIMIZED:
        case SDL_EVENT_WINDOW_ENTER_FULLSCREEN:
        case SDL_EVENT_WINDOW_LEAVE_FULLSCREEN: event.kind = EventKind::window_changed; return true;
        case SDL_EVENT_KEY_DOWN:
        case SDL_EVENT_KEY_UP:
            event.kind = raw.key.down ? EventKind::key_down : EventKind::key_up;
            // The scancode names the key's place on the keyboard, independent of the layout in
            // use.
            event.scancode = static_cast<int>(raw.key.scancode);
            event.repeat = raw.key.repeat;
            // The mask holds both the left and the right Alt bit, so either key counts.
            event.alt = (raw.key.mod & SDL_KMOD_ALT) != 0;
            return true;
        case SDL_EVENT_GAMEPAD_ADDED:
            event.kind = EventKind::gamepad_added;
            event.gamepad = raw.gdevice.which;
            return true;
        case SDL_EVENT_GAMEPAD_REMOVED:
            event.kind = EventKind::gamepad_removed;
            event.gamepad = raw.gdevice.which;
            return true;
        default: return false;
        }
    }

    bool started_ = false;
    int windowed_width_ = 0; // the window's size before it last went full screen
    int windowed_height_ = 0;
    // Set on leaving full screen, cleared by the check itself or by going full screen again.
    bool check_windowed_size_ = false;
    sdl::Video<Sdl3Video> video_;
    SdlOwner<SDL_Gamepad> pad_;
    SdlOwner<SDL_AudioStream> audio_;
};

} // namespace

// The platform comes back not yet started; the caller has to run init before opening a window,
// audio or a pad.
std::unique_ptr<Platform> make_host_platform() { return std::make_unique<Sdl3Platform>(); }

} // namespace keld
