#include <SDL3/SDL.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/platform.h"
#include "platform/x11_errors.h"

namespace keld {
namespace {

struct SdlDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    void operator()(SDL_Surface* surface) const { SDL_DestroySurface(surface); }
    void operator()(SDL_Gamepad* pad) const { SDL_CloseGamepad(pad); }
    void operator()(SDL_AudioStream* stream) const { SDL_DestroyAudioStream(stream); }
    void operator()(char* text) const { SDL_free(text); }
    void operator()(SDL_JoystickID* ids) const { SDL_free(ids); }
};

template <typename T>
using SdlOwner = std::unique_ptr<T, SdlDeleter>;

constexpr int kBytesPerPixel = 4;

SDL_RendererLogicalPresentation logical_mode(Presentation mode) {
    return mode == Presentation::integer_scale ? SDL_LOGICAL_PRESENTATION_INTEGER_SCALE
                                               : SDL_LOGICAL_PRESENTATION_LETTERBOX;
}

// A set but empty XDG_DATA_HOME counts as unset, as the XDG rule has it; SDL would take it
// for a path and put the preference folder at the root of the file system. SDL reads its
// own copy of the environment, so the variable goes from there.
void forget_empty_data_home() {
    const char* value = SDL_getenv("XDG_DATA_HOME");
    if (value != nullptr && *value == '\0') SDL_UnsetEnvironmentVariable(SDL_GetEnvironment(), "XDG_DATA_HOME");
}

class Sdl3Platform final : public Platform {
public:
    ~Sdl3Platform() override { shut_down(); }

    bool init() override {
        started_ = true;
        if (!SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_GAMEPAD)) return false;
        survive_vanished_x_windows();
        return true;
    }

    std::string error_text() override { return SDL_GetError(); }

    std::string preference_folder(const std::string& organisation, const std::string& application) override {
        forget_empty_data_home();
        SdlOwner<char> path(SDL_GetPrefPath(organisation.c_str(), application.c_str()));
        return path ? std::string(path.get()) : std::string();
    }

    std::string base_folder() override {
        const char* path = SDL_GetBasePath(); // SDL keeps this string; it must not be freed
        return path != nullptr ? std::string(path) : std::string();
    }

    bool open_window(const std::string& title, int width, int height) override {
        // Hidden until the renderer is made: making one may destroy the window and create
        // another (for OpenGL), which would otherwise flash on screen.
        window_.reset(SDL_CreateWindow(title.c_str(), width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN));
        if (!window_) return false;
        renderer_.reset(SDL_CreateRenderer(window_.get(), nullptr));
        if (!renderer_) return false;
        SDL_ShowWindow(window_.get());
        return true;
    }

    void set_window_icon(std::span<const std::uint8_t> rgba) override {
        constexpr int kSide = 32;
        if (!window_ || rgba.size() != std::size_t{kSide * kSide * kBytesPerPixel}) return;
        SdlOwner<SDL_Surface> surface(SDL_CreateSurface(kSide, kSide, SDL_PIXELFORMAT_ABGR8888));
        if (!surface) return;
        SDL_FillSurfaceRect(surface.get(), nullptr, 0);
        auto* target = static_cast<std::uint8_t*>(surface->pixels);
        constexpr int kRowBytes = kSide * kBytesPerPixel;
        for (int y = 0; y < kSide; ++y) {
            std::memcpy(target + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                        rgba.data() + static_cast<std::ptrdiff_t>(y) * kRowBytes, kRowBytes);
        }
        SDL_SetWindowIcon(window_.get(), surface.get());
    }

    bool set_vsync(bool on) override { return renderer_ && SDL_SetRenderVSync(renderer_.get(), on ? 1 : 0); }

    int refresh_rate_hz() override {
        if (!window_) return 0;
        const SDL_DisplayMode* mode = SDL_GetCurrentDisplayMode(SDL_GetDisplayForWindow(window_.get()));
        return mode ? static_cast<int>(std::lround(mode->refresh_rate)) : 0;
    }

    void set_presentation(int width, int height, Presentation mode) override {
        if (renderer_) SDL_SetRenderLogicalPresentation(renderer_.get(), width, height, logical_mode(mode));
    }

    void set_fullscreen(bool on) override {
        if (!window_) return;
        if (on && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) == 0)
            SDL_GetWindowSize(window_.get(), &windowed_width_, &windowed_height_);
        SDL_SetWindowFullscreen(window_.get(), on);
        check_windowed_size_ = !on;
    }

    void hide_cursor() override { SDL_HideCursor(); }

    bool create_frame_texture(int width, int height) override {
        if (!renderer_) return false;
        texture_.reset(
            SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, width, height));
        if (!texture_) return false;
        // SDL3 smooths textures unless told otherwise.
        SDL_SetTextureScaleMode(texture_.get(), SDL_SCALEMODE_NEAREST);
        // The frame is opaque. SDL blends any texture whose format has alpha, which makes a
        // software rasteriser read back and mix every pixel of the window at each present.
        SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
        texture_width_ = width;
        texture_height_ = height;
        return true;
    }

    void upload_frame(std::span<const std::uint8_t> rgba) override {
        const auto expected =
            static_cast<std::size_t>(texture_width_) * static_cast<std::size_t>(texture_height_) * kBytesPerPixel;
        if (!texture_ || rgba.size() != expected) return;
        SDL_UpdateTexture(texture_.get(), nullptr, rgba.data(), texture_width_ * kBytesPerPixel);
    }

    void present(const std::optional<FrameRect>& destination) override {
        if (!renderer_) return;
        // Once the window manager has taken the window out of full screen.
        if (check_windowed_size_ && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) == 0) {
            check_windowed_size_ = false;
            relearn_windowed_size();
        }
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
        if (texture_) {
            SDL_FRect rect{};
            if (destination) rect = {destination->x, destination->y, destination->w, destination->h};
            SDL_RenderTexture(renderer_.get(), texture_.get(), nullptr, destination ? &rect : nullptr);
        }
        SDL_RenderPresent(renderer_.get());
    }

    bool poll_event(Event& event) override {
        SDL_Event raw;
        while (SDL_PollEvent(&raw)) {
            if (translate(raw, event)) return true;
        }
        return false;
    }

    bool open_first_gamepad() override {
        if (pad_) return true;
        int count = 0;
        SdlOwner<SDL_JoystickID> ids(SDL_GetGamepads(&count));
        if (ids && count > 0) pad_.reset(SDL_OpenGamepad(ids.get()[0]));
        return pad_ != nullptr;
    }

    void close_gamepad() override { pad_.reset(); }

    std::int64_t gamepad_id() override { return pad_ ? static_cast<std::int64_t>(SDL_GetGamepadID(pad_.get())) : -1; }

    GamepadState gamepad_state() override {
        GamepadState state;
        if (!pad_) return state;
        SDL_Gamepad* pad = pad_.get();
        state.left_x = SDL_GetGamepadAxis(pad, SDL_GAMEPAD_AXIS_LEFTX);
        state.left_y = SDL_GetGamepadAxis(pad, SDL_GAMEPAD_AXIS_LEFTY);
        state.south = SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_SOUTH);
        state.east = SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_EAST);
        state.west = SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_WEST);
        state.dpad_up = SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_DPAD_UP);
        state.dpad_down = SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_DPAD_DOWN);
        state.dpad_left = SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_DPAD_LEFT);
        state.dpad_right = SDL_GetGamepadButton(pad, SDL_GAMEPAD_BUTTON_DPAD_RIGHT);
        return state;
    }

    bool open_audio(int sample_rate) override {
        SDL_AudioSpec spec;
        spec.format = SDL_AUDIO_S16LE;
        spec.channels = 1;
        spec.freq = sample_rate;
        // No callback: the program pushes its samples.
        audio_.reset(SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &spec, nullptr, nullptr));
        if (!audio_) return false;
        SDL_ResumeAudioStreamDevice(audio_.get());
        return true;
    }

    bool audio_open() override { return audio_ != nullptr; }

    int queued_audio_bytes() override {
        if (!audio_) return 0;
        const int queued = SDL_GetAudioStreamQueued(audio_.get());
        return queued > 0 ? queued : 0;
    }

    void queue_audio(std::span<const std::int16_t> samples) override {
        if (!audio_ || samples.empty()) return;
        SDL_PutAudioStreamData(audio_.get(), samples.data(), static_cast<int>(samples.size_bytes()));
    }

    std::uint64_t now_ns() override { return SDL_GetTicksNS(); }

    void delay_ms(std::uint32_t ms) override { SDL_Delay(ms); }

    void hide_window() override {
        if (!window_) return;
        SDL_SetWindowFullscreen(window_.get(), false);
        SDL_HideWindow(window_.get());
    }

    bool show_error_box(const std::string& title, const std::string& text) override {
        return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
    }

    void shut_down() override {
        pad_.reset();
        audio_.reset();   // also closes the device the stream opened
        texture_.reset(); // before the renderer, which would free it underneath us
        renderer_.reset();
        window_.reset();
        if (std::exchange(started_, false)) SDL_Quit();
    }

private:
    // Under some window managers SDL3's X11 code misses the size the window gets back on
    // leaving full screen: the configure event comes while SDL still waits for the frame's
    // borders to return, and is dropped as already seen. SDL then keeps drawing a frame of
    // the full-screen size into the smaller window. Resizing the window by a row and back
    // makes the server report changes that SDL does take.
    void relearn_windowed_size() {
        SDL_SyncWindow(window_.get());
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_.get(), &width, &height);
        if (windowed_width_ <= 0 || (width == windowed_width_ && height == windowed_height_)) return;
        SDL_SetWindowSize(window_.get(), windowed_width_, windowed_height_ - 1);
        SDL_SyncWindow(window_.get());
        SDL_SetWindowSize(window_.get(), windowed_width_, windowed_height_);
        SDL_SyncWindow(window_.get());
    }

    static bool translate(const SDL_Event& raw, Event& event) {
        event = Event{};
        switch (raw.type) {
        case SDL_EVENT_QUIT: event.kind = EventKind::quit; return true;
        case SDL_EVENT_WINDOW_FOCUS_LOST: event.kind = EventKind::focus_lost; return true;
        case SDL_EVENT_WINDOW_EXPOSED:
        case SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED:
        case SDL_EVENT_WINDOW_SHOWN:
        case SDL_EVENT_WINDOW_RESTORED:
        case SDL_EVENT_WINDOW_MAXIMIZED:
        case SDL_EVENT_WINDOW_ENTER_FULLSCREEN:
        case SDL_EVENT_WINDOW_LEAVE_FULLSCREEN: event.kind = EventKind::window_changed; return true;
        case SDL_EVENT_KEY_DOWN:
        case SDL_EVENT_KEY_UP:
            event.kind = raw.key.down ? EventKind::key_down : EventKind::key_up;
            event.scancode = static_cast<int>(raw.key.scancode);
            event.repeat = raw.key.repeat;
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
    bool check_windowed_size_ = false;
    SdlOwner<SDL_Window> window_;
    SdlOwner<SDL_Renderer> renderer_;
    SdlOwner<SDL_Texture> texture_;
    int texture_width_ = 0;
    int texture_height_ = 0;
    SdlOwner<SDL_Gamepad> pad_;
    SdlOwner<SDL_AudioStream> audio_;
};

} // namespace

std::unique_ptr<Platform> make_host_platform() { return std::make_unique<Sdl3Platform>(); }

} // namespace keld
