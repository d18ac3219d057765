/*
 * Implements the Platform interface on SDL2. Sdl2Platform handles events, gamepad, audio, clock
 * and message boxes itself, and passes window and drawing work to the shared sdl::Video, which
 * reaches the calls peculiar to SDL2 through Sdl2Video. init must succeed before the clock or the
 * devices are used; shut_down releases the devices and the video before it quits SDL, and the
 * destructor runs it too. Events flow from SDL's queue through translate, which drops the kinds
 * the program has no use for.
 */
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/platform.h"
#include "platform/sdl_boxes.h"
#include "platform/sdl_video.h"
#include "platform/x11_errors.h"

namespace keld {
namespace {

// One deleter serves both kinds of pointer, the overload being picked by type. Text that SDL
// allocates must go back through SDL_free, since SDL may use another allocator than delete or
// free.
struct SdlDeleter {
    void operator()(SDL_GameController* pad) const { SDL_GameControllerClose(pad); }
    void operator()(char* text) const { SDL_free(text); }
};

template <typename T>
using SdlOwner = std::unique_ptr<T, SdlDeleter>;

// SDL2 names an audio device by a number; 0 is none.
class AudioDevice {
public:
    AudioDevice() = default;
    explicit AudioDevice(SDL_AudioDeviceID id) : id_(id) {}
    ~AudioDevice() { reset(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    // Closes the device held so far, then takes the other's number and leaves 0 behind, so that
    // the temporary's destructor does not close the device just handed over.
    AudioDevice& operator=(AudioDevice&& other) noexcept {
        reset();
        id_ = std::exchange(other.id_, 0);
        return *this;
    }
    void reset() {
        // The number is cleared as it is passed on, so a second reset, such as the destructor's
        // after shut_down, closes nothing.
        if (id_ != 0) SDL_CloseAudioDevice(std::exchange(id_, 0));
    }
    SDL_AudioDeviceID id() const { return id_; }

private:
    SDL_AudioDeviceID id_ = 0;
};

// What SDL2 names or returns differently from SDL3, for the shared video code.
struct Sdl2Video {
    // Created hidden, so nothing appears on the screen until show_window is called.
    static SDL_Window* create_hidden_window(const char* title, int width, int height) {
        return SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    }
    // The index -1 lets SDL take the first driver that fits, and flags of 0 make no demand on it,
    // so a software renderer may be the result.
    static SDL_Renderer* create_renderer(SDL_Window* window) { return SDL_CreateRenderer(window, -1, 0); }
    static SDL_Surface* create_rgba_surface(int width, int height) {
        // The format is named by its packed 32-bit value; on a little-endian host the bytes lie in
        // memory as R, G, B, A.
        return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    }
    static void destroy_surface(SDL_Surface* surface) { SDL_FreeSurface(surface); }
    static bool set_vsync(SDL_Renderer* renderer, bool on) { return SDL_RenderSetVSync(renderer, on ? 1 : 0) == 0; }
    static std::string renderer_name(SDL_Renderer* renderer) {
        SDL_RendererInfo info{};
        // A failed query and a missing name both give an empty string, because building a
        // std::string from a null pointer is undefined.
        return SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr ? info.name : "";
    }
    // The address is looked up at run time, so the program does not have to link against OpenGL
    // itself.
    static sdl::GlGetString gl_get_string() {
        return reinterpret_cast<sdl::GlGetString>(SDL_GL_GetProcAddress("glGetString"));
    }
    static void renderer_output_size(SDL_Renderer* renderer, PixelSize& size) {
        SDL_GetRendererOutputSize(renderer, &size.width, &size.height);
    }
    static bool describe_pixels(const SDL_Surface* surface, WindowPixels& target) {
        return sdl::describe_layout(surface->format->BytesPerPixel, surface->format->Rshift, surface->format->Gshift,
                                    surface->format->Bshift, surface->format->Amask, target);
    }
    static void set_smoothing(SDL_Texture* texture, bool on) {
        SDL_SetTextureScaleMode(texture, on ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    static bool set_target(SDL_Renderer* renderer, SDL_Texture* target) {
        return SDL_SetRenderTarget(renderer, target) == 0;
    }
    static void draw_texture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect* destination) {
        // The null source rectangle draws the whole texture.
        SDL_RenderCopyF(renderer, texture, nullptr, destination);
    }
};

// An XDG_DATA_HOME that is empty or relative counts as unset, as the XDG rule has it; SDL
// would put the preference folder at the root of the file system or below whatever folder
// the program was started from.
void forget_unusable_data_home() {
#ifndef _WIN32
    const char* value = SDL_getenv("XDG_DATA_HOME");
    // The one comparison covers both cases: the first character of an empty string is the
    // terminating zero, which is not a slash either. The variable goes from the whole process, so
    // later lookups and child processes do not see it.
    if (value != nullptr && *value != '/') unsetenv("XDG_DATA_HOME");
#endif
}

class Sdl2Platform final : public Platform {
public:
    // Members are destroyed after this body, which would be after SDL_Quit if shut_down did not
    // empty them first. When the caller has already shut down, this second run finds nothing left
    // to release.
    ~Sdl2Platform() override { shut_down(); }

    bool init() override {
        // Face buttons by position, as SDL3 reports them, whatever the labels say.
        SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
        // Set before SDL_Init, so that shut_down also calls SDL_Quit after a failed start, which
        // may have brought up some of the subsystems.
        started_ = true;
        if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) return false;
        survive_vanished_x_windows();
        // Makes now_ns count from about zero at init instead of from the counter's arbitrary
        // origin.
        clock_base_ = SDL_GetPerformanceCounter();
        clock_frequency_ = SDL_GetPerformanceFrequency();
        return true;
    }

    std::string error_text() override { return SDL_GetError(); }

    std::string backend_name() override { return "SDL2"; }

    std::string library_version() override {
        SDL_version linked{};
        // Asks the library loaded at run time, which can differ from the headers the program was
        // built with.
        SDL_GetVersion(&linked);
        return std::to_string(linked.major) + "." + std::to_string(linked.minor) + "." + std::to_string(linked.patch);
    }

    std::string video_driver() override { return sdl::current_video_driver(); }

    bool connect_text_output() override { return connect_standard_streams(); }

    std::string preference_folder(const std::string& organisation, const std::string& application) override {
        // Must come before SDL_GetPrefPath, which reads the variable when it is called.
        forget_unusable_data_home();
        SdlOwner<char> path(SDL_GetPrefPath(organisation.c_str(), application.c_str()));
        // SDL returns null on failure; the caller gets an empty string instead. The text is copied
        // before its owner frees it.
        return path ? std::string(path.get()) : std::string();
    }

    std::string base_folder() override {
        SdlOwner<char> path(SDL_GetBasePath());
        return path ? std::string(path.get()) : std::string();
    }

    bool gpu_may_render() override { return video_.gpu_may_render(); }

    bool open_window(const std::string& title, int width, int height, PresentPath path) override {
        return video_.open_window(title, width, height, path);
    }

    void show_window() override { video_.show_window(); }

    std::string renderer_name() override { return video_.renderer_name(); }

    PixelSize output_size() override { return video_.output_size(); }

    void set_minimum_window_size(int width, int height) override { video_.set_minimum_size(width, height); }

    void set_window_icon(std::span<const std::uint8_t> rgba) override { video_.set_window_icon(rgba); }

    bool set_vsync(bool on) override { return video_.set_vsync(on); }

    // Asks for the display the window is on now, so the answer can change when the window moves to
    // another monitor. 0 means unknown: no window, a failed query, or a mode for which SDL itself
    // gives no rate.
    int refresh_rate_hz() override {
        SDL_DisplayMode mode{};
        if (video_.window() == nullptr) return 0;
        const int display = SDL_GetWindowDisplayIndex(video_.window());
        if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
        return mode.refresh_rate;
    }

    void set_fullscreen(bool on) override {
        // The desktop variant: plain SDL_WINDOW_FULLSCREEN would change the display mode.
        if (video_.window() != nullptr)
            SDL_SetWindowFullscreen(video_.window(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }

    void hide_cursor() override { SDL_ShowCursor(SDL_DISABLE); }

    bool create_frame_texture(int width, int height) override { return video_.create_frame_texture(width, height); }

    void upload_frame(std::span<const std::uint8_t> rgba) override { video_.upload_frame(rgba); }

    void present(const FrameRect& destination, const FrameScaling& scaling) override {
        video_.present(destination, scaling);
    }

    WindowPixels window_pixels() override { return video_.window_pixels(); }

    void show_window_pixels() override { video_.show_window_pixels(); }

    void set_overlay(std::span<const std::uint8_t> rgba, int width, int height, int scale) override {
        video_.set_overlay(rgba, width, height, scale);
    }

    bool poll_event(Event& event) override {
        SDL_Event raw;
        // An event that translate rejects must not end the loop: false tells the caller that the
        // queue is empty, and events behind the rejected one would otherwise wait for a later
        // pass.
        while (SDL_PollEvent(&raw) != 0) {
            if (translate(raw, event)) return true;
        }
        return false;
    }

    bool open_first_gamepad() override {
        // Keeps the pad in use, so calling this again when another one is plugged in does not
        // switch pads.
        if (pad_) return true;
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            // Skips joysticks for which SDL has no controller mapping. The index is a position in
            // the present device list, not the lasting instance id that gamepad_id returns.
            if (SDL_IsGameController(index) != SDL_TRUE) continue;
            pad_.reset(SDL_GameControllerOpen(index));
            break;
        }
        return pad_ != nullptr;
    }

    void close_gamepad() override { pad_.reset(); }

    std::int64_t gamepad_id() override {
        // Instance ids start at 0 in SDL2, so "none" must be -1.
        if (!pad_) return -1;
        // The same kind of id that translate puts into Event::gamepad, so the two can be compared
        // to tell whether the pad in use was removed.
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_.get()));
    }

    GamepadState gamepad_state() override {
        GamepadState state;
        // Without a pad the default state is returned.
        if (!pad_) return state;
        // Read the device now rather than rely on the event pump having done it.
        SDL_GameControllerUpdate();
        SDL_GameController* pad = pad_.get();
        // Stick axes run from -32768 to 32767 with 0 near the centre, and y grows downwards; no
        // dead zone is applied here.
        state.left_x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
        state.left_y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
        const auto held = [pad](SDL_GameControllerButton button) {
            return SDL_GameControllerGetButton(pad, button) != 0;
        };
        // With the label hint turned off in init, SDL's A, B, X and Y mean the bottom, right, left
        // and top buttons, which is why A can be read as south.
        state.south = held(SDL_CONTROLLER_BUTTON_A);
        state.east = held(SDL_CONTROLLER_BUTTON_B);
        state.west = held(SDL_CONTROLLER_BUTTON_X);
        state.dpad_up = held(SDL_CONTROLLER_BUTTON_DPAD_UP);
        state.dpad_down = held(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        state.dpad_left = held(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        state.dpad_right = held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        state.north = held(SDL_CONTROLLER_BUTTON_Y);
        state.back = held(SDL_CONTROLLER_BUTTON_BACK);
        state.guide = held(SDL_CONTROLLER_BUTTON_GUIDE);
        state.start = held(SDL_CONTROLLER_BUTTON_START);
        state.left_stick = held(SDL_CONTROLLER_BUTTON_LEFTSTICK);
        state.right_stick = held(SDL_CONTROLLER_BUTTON_RIGHTSTICK);
        state.left_shoulder = held(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
        state.right_shoulder = held(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        // Triggers are axes too, but run from 0 when released to 32767 when fully pressed.
        state.left_trigger = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        state.right_trigger = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        return state;
    }

    bool open_audio(int sample_rate) override {
        SDL_AudioSpec spec;
        std::memset(&spec, 0, sizeof spec); // a stray callback pointer would be called
        spec.freq = sample_rate;
        spec.format = AUDIO_S16LSB;
        spec.channels = 1;
        // The device's buffer in sample frames; at 44100 Hz, 1024 of them last about 23 ms.
        spec.samples = 1024;
        // The null name picks the default output, and the final 0 allows no change of format, so
        // SDL converts if the hardware wants something else. The new device is opened before the
        // assignment closes a previous one; if opening fails, the number is 0 and audio counts as
        // closed.
        audio_ = AudioDevice(SDL_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0));
        if (audio_.id() == 0) return false;
        // SDL opens a device paused; until this call, queued samples would pile up unheard.
        SDL_PauseAudioDevice(audio_.id(), 0);
        return true;
    }

    bool audio_open() override { return audio_.id() != 0; }

    int queued_audio_bytes() override {
        if (audio_.id() == 0) return 0;
        const Uint32 queued = SDL_GetQueuedAudioSize(audio_.id());
        // Capped before the cast, because a count above 2147483647 would not fit an int.
        return static_cast<int>(std::min<Uint32>(queued, std::numeric_limits<int>::max()));
    }

    void queue_audio(std::span<const std::int16_t> samples) override {
        if (audio_.id() == 0 || samples.empty()) return;
        // SDL wants the length in bytes, not samples, and copies the data, so the caller may reuse
        // its buffer at once.
        SDL_QueueAudio(audio_.id(), samples.data(), static_cast<Uint32>(samples.size_bytes()));
    }

    void clear_audio() override {
        if (audio_.id() != 0) SDL_ClearQueuedAudio(audio_.id());
    }

    std::uint64_t now_ns() override {
        // Split so that the multiplication cannot overflow on a long run.
        constexpr std::uint64_t kNsPerSecond = 1'000'000'000;
        const std::uint64_t ticks = SDL_GetPerformanceCounter() - clock_base_;
        // Whole seconds and the remainder are converted apart. At 10,000,000 ticks a second,
        // 25,000,001 ticks give 2 s plus 5,000,001 ticks, so 2,000,000,000 + 500,000,100 ns.
        // Multiplying the full count first would pass 64 bits after about half an hour at that
        // rate.
        return ticks / clock_frequency_ * kNsPerSecond + ticks % clock_frequency_ * kNsPerSecond / clock_frequency_;
    }

    void delay_ms(std::uint32_t ms) override { SDL_Delay(ms); }

    void hide_window() override { video_.hide_window(); }

    bool show_error_box(const std::string& title, const std::string& text) override {
        // The null parent lets the box appear when there is no window yet, as when startup fails.
        return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
    }

    int show_choice_box(BoxKind kind, const std::string& title, const std::string& text,
                        const std::vector<std::string>& buttons) override {
        // Kept in a named variable because SDL's box description holds pointers: the button list
        // and the strings must live until SDL_ShowMessageBox returns.
        const std::vector<SDL_MessageBoxButtonData> data = sdl::box_buttons(buttons);
        const SDL_MessageBoxData box = sdl::box_data(kind, title, text, data);
        // SDL stores the pressed button's id here. A box closed without a button and a box that
        // could not be shown both come out as -1.
        int chosen = -1;
        if (SDL_ShowMessageBox(&box, &chosen) != 0) return -1;
        return chosen;
    }

    bool open_url(const std::string& url) override { return SDL_OpenURL(url.c_str()) == 0; }

    // The order matters: pad, audio device and video objects belong to SDL and must be released
    // while it is still running. The exchange lets SDL_Quit run once per init, however often this
    // is called.
    void shut_down() override {
        pad_.reset();
        audio_.reset();
        video_.close();
        if (std::exchange(started_, false)) SDL_Quit();
    }

private:
    static bool translate_window_event(Uint8 kind, Event& event) {
        switch (kind) {
        case SDL_WINDOWEVENT_FOCUS_LOST: event.kind = EventKind::focus_lost; return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: event.kind = EventKind::focus_gained; return true;
        case SDL_WINDOWEVENT_MINIMIZED: event.kind = EventKind::minimized; return true;
        // A window shown for the first time is reported as restored, like one that comes back from
        // being minimized.
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: event.kind = EventKind::restored; return true;
        case SDL_WINDOWEVENT_EXPOSED:
        // Sent for size changes by the user and by the program alike, so SDL_WINDOWEVENT_RESIZED,
        // which comes in addition to it, can fall through to the default.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED: event.kind = EventKind::window_changed; return true;
        default: return false;
        }
    }

    static bool translate(const SDL_Event& raw, Event& event) {
        // Clears what the caller's object held from an earlier event, so that a quit, for example,
        // does not carry an old scancode. This happens even when the result is false.
        event = Event{};
        switch (raw.type) {
        case SDL_QUIT: event.kind = EventKind::quit; return true;
        case SDL_WINDOWEVENT: return translate_window_event(raw.window.event, event);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            event.kind = raw.type == SDL_KEYDOWN ? EventKind::key_down : EventKind::key_up;
            // No table is needed, since SDL's numbers are the ones in keld::host: the A key
            // arrives as 4 in both.
            event.scancode = static_cast<int>(raw.key.keysym.scancode);
            event.repeat = raw.key.repeat != 0;
            // KMOD_ALT covers the left and the right Alt key.
            event.alt = (raw.key.keysym.mod & KMOD_ALT) != 0;
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            // SDL2 gives the device index here, not the instance id.
            event.kind = EventKind::gamepad_added;
            // Turned into an instance id here so that added and removed events name a pad in the
            // same way.
            event.gamepad = SDL_JoystickGetDeviceInstanceID(raw.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            event.kind = EventKind::gamepad_removed;
            // For a removal, `which` is already the instance id; looking it up as an index would
            // name another pad or none.
            event.gamepad = raw.cdevice.which;
            return true;
        default: return false;
        }
    }

    bool started_ = false;
    Uint64 clock_base_ = 0;
    // Starts at 1 because now_ns divides by it; a call before init must not divide by zero.
    Uint64 clock_frequency_ = 1;
    sdl::Video<Sdl2Video> video_;
    SdlOwner<SDL_GameController> pad_;
    AudioDevice audio_;
};

} // namespace

// The class is local to this source, so callers get it through the Platform interface. Nothing in
// SDL is started here; that waits for init.
std::unique_ptr<Platform> make_host_platform() { return std::make_unique<Sdl2Platform>(); }

} // namespace keld
