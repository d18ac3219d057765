#pragma once

// The window, renderer and frame texture of the SDL backends. Both SDL versions name
// most of these calls alike; what differs is reached through the backend's Api, a struct
// of static functions. Include this header after the backend's SDL header.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/x11_display.h"

namespace keld::sdl {

constexpr int kBytesPerPixel = 4;
constexpr int kIconSide = 32;

struct VideoDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

template <typename T>
using VideoOwner = std::unique_ptr<T, VideoDeleter>;

// Rows of `row_bytes` from a packed buffer into rows `target_pitch` apart.
inline void copy_rows(std::span<const std::uint8_t> source, int row_bytes, int rows, std::uint8_t* target,
                      int target_pitch) {
    for (int y = 0; y < rows; ++y) {
        std::memcpy(target + static_cast<std::ptrdiff_t>(y) * target_pitch,
                    source.data() + static_cast<std::ptrdiff_t>(y) * row_bytes, static_cast<std::size_t>(row_bytes));
    }
}

// glGetString, as SDL hands it out.
using GlGetString = const unsigned char* (*)(unsigned);

// The program writes 32-bit pixels with 8-bit channels; any other window format gets
// no picture rather than a wrong one.
inline bool describe_layout(int bytes_per_pixel, int red_shift, int green_shift, int blue_shift,
                            std::uint32_t alpha_mask, WindowPixels& target) {
    if (bytes_per_pixel != 4) return false;
    target.red_shift = red_shift;
    target.green_shift = green_shift;
    target.blue_shift = blue_shift;
    target.opaque_bits = alpha_mask;
    return true;
}

inline SDL_FRect to_sdl(const FrameRect& rect) { return {rect.x, rect.y, rect.w, rect.h}; }

inline std::string current_video_driver() {
    const char* name = SDL_GetCurrentVideoDriver();
    return name != nullptr ? std::string(name) : std::string();
}

// The drivers that have no GPU behind them at all.
inline bool driver_has_no_gpu(std::string_view driver) { return driver == "dummy" || driver == "offscreen"; }

constexpr unsigned kGlRenderer = 0x1F01; // glGetString's name for the rasteriser

template <typename Api>
class Video {
public:
    bool gpu_may_render() const {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver == nullptr) return true;
        if (driver_has_no_gpu(driver)) return false;
        // Asked of the X server itself, so that no GL library is loaded for the answer.
        if (std::string_view(driver) == "x11") return x11_display_may_render_directly();
        return true;
    }

    bool open_window(const std::string& title, int width, int height, PresentPath path) {
        close();
        path_ = path;
        // Without this SDL draws the window's pixels with a GL texture of its own, which
        // costs what a renderer does; with it SDL copies them to the display as they are
        // (on X11 through shared-memory images).
        if (path == PresentPath::window_surface) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        } else {
            SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        }
        // Hidden until shown: making a renderer may destroy the window and create another
        // (for OpenGL), and the caller may replace it once it knows what the renderer draws on.
        window_.reset(Api::create_hidden_window(title.c_str(), width, height));
        if (!window_) return false;
        if (path == PresentPath::renderer) {
            renderer_.reset(Api::create_renderer(window_.get()));
            if (!renderer_) return false;
        }
        return true;
    }

    void show_window() {
        if (window_) SDL_ShowWindow(window_.get());
    }

    std::string renderer_name() const {
        if (!renderer_) return {};
        std::string name = Api::renderer_name(renderer_.get());
        // The renderer has made its GL context current.
        if (name.starts_with("opengl")) {
            if (const auto get_string = Api::gl_get_string(); get_string != nullptr) {
                if (const unsigned char* text = get_string(kGlRenderer); text != nullptr)
                    name += " " + std::string(reinterpret_cast<const char*>(text));
            }
        }
        return name;
    }

    PixelSize output_size() const {
        PixelSize size;
        if (renderer_) {
            Api::renderer_output_size(renderer_.get(), size);
        } else if (window_) {
            SDL_GetWindowSizeInPixels(window_.get(), &size.width, &size.height);
        }
        return size;
    }

    WindowPixels window_pixels() {
        WindowPixels target;
        if (!window_ || path_ != PresentPath::window_surface) return target;
        SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
        if (surface == nullptr || !Api::describe_pixels(surface, target)) return target;
        target.pixels = static_cast<std::uint8_t*>(surface->pixels);
        target.width = surface->w;
        target.height = surface->h;
        target.pitch = surface->pitch;
        return target;
    }

    void show_window_pixels() {
        if (window_ && path_ == PresentPath::window_surface) SDL_UpdateWindowSurface(window_.get());
    }

    void set_minimum_size(int width, int height) {
        if (window_) SDL_SetWindowMinimumSize(window_.get(), width, height);
    }

    void set_window_icon(std::span<const std::uint8_t> rgba) {
        if (!window_ || rgba.size() != std::size_t{kIconSide * kIconSide * kBytesPerPixel}) return;
        SDL_Surface* surface = Api::create_rgba_surface(kIconSide, kIconSide);
        if (surface == nullptr) return;
        copy_rows(rgba, kIconSide * kBytesPerPixel, kIconSide, static_cast<std::uint8_t*>(surface->pixels),
                  surface->pitch);
        SDL_SetWindowIcon(window_.get(), surface);
        Api::destroy_surface(surface);
    }

    bool set_vsync(bool on) { return renderer_ && Api::set_vsync(renderer_.get(), on); }

    bool create_frame_texture(int width, int height) {
        if (!renderer_) return false;
        texture_.reset(
            SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, width, height));
        if (!texture_) return false;
        Api::set_smoothing(texture_.get(), false);
        // The frame is opaque. SDL blends any texture whose format has alpha, which makes a
        // software rasteriser read back and mix every pixel of the window at each present.
        SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
        texture_width_ = width;
        texture_height_ = height;
        return true;
    }

    void upload_frame(std::span<const std::uint8_t> rgba) {
        const auto expected =
            static_cast<std::size_t>(texture_width_) * static_cast<std::size_t>(texture_height_) * kBytesPerPixel;
        if (!texture_ || rgba.size() != expected) return;
        SDL_UpdateTexture(texture_.get(), nullptr, rgba.data(), texture_width_ * kBytesPerPixel);
    }

    void present(const FrameRect& destination, const FrameScaling& scaling) {
        if (!renderer_) return;
        SDL_Texture* shown = texture_.get();
        // Sharp: the frame scaled by the whole factors into a texture of their size without
        // smoothing, which is then drawn smoothly the rest of the way.
        if (shown != nullptr && scaling.smooth() && draw_scaled_frame(scaling)) shown = scaled_.get();
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
        if (shown != nullptr) {
            const SDL_FRect rect = to_sdl(destination);
            Api::draw_texture(renderer_.get(), shown, &rect);
        }
        if (overlay_) draw_overlay();
        SDL_RenderPresent(renderer_.get());
    }

    void set_overlay(std::span<const std::uint8_t> rgba, int width, int height, int scale) {
        const auto expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel;
        if (rgba.empty() || !renderer_ || width <= 0 || height <= 0 || rgba.size() != expected) {
            overlay_.reset();
            return;
        }
        if (!overlay_ || overlay_width_ != width || overlay_height_ != height) {
            overlay_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                             width, height));
            if (!overlay_) return;
            Api::set_smoothing(overlay_.get(), false);
            SDL_SetTextureBlendMode(overlay_.get(), SDL_BLENDMODE_BLEND);
            overlay_width_ = width;
            overlay_height_ = height;
        }
        overlay_scale_ = scale > 1 ? scale : 1;
        SDL_UpdateTexture(overlay_.get(), nullptr, rgba.data(), width * kBytesPerPixel);
    }

    void hide_window() {
        if (!window_) return;
        SDL_SetWindowFullscreen(window_.get(), 0);
        SDL_HideWindow(window_.get());
    }

    // The textures before the renderer, which would free them underneath us, then the window.
    void close() {
        scaled_.reset();
        overlay_.reset();
        texture_.reset();
        renderer_.reset();
        window_.reset();
        texture_width_ = 0;
        texture_height_ = 0;
    }

    SDL_Window* window() const { return window_.get(); }

private:
    bool draw_scaled_frame(const FrameScaling& scaling) {
        const int width = texture_width_ * scaling.whole_x;
        const int height = texture_height_ * scaling.whole_y;
        if (!scaled_ || scaled_width_ != width || scaled_height_ != height) {
            scaled_.reset(
                SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, width, height));
            if (!scaled_) return false;
            Api::set_smoothing(scaled_.get(), true);
            SDL_SetTextureBlendMode(scaled_.get(), SDL_BLENDMODE_NONE);
            scaled_width_ = width;
            scaled_height_ = height;
        }
        if (!Api::set_target(renderer_.get(), scaled_.get())) return false;
        Api::draw_texture(renderer_.get(), texture_.get(), nullptr);
        Api::set_target(renderer_.get(), nullptr);
        return true;
    }

    PresentPath path_ = PresentPath::renderer;

    // Over the whole window in its own pixels, as the frame is placed.
    void draw_overlay() {
        const SDL_FRect rect{0, 0, static_cast<float>(overlay_width_ * overlay_scale_),
                             static_cast<float>(overlay_height_ * overlay_scale_)};
        Api::draw_texture(renderer_.get(), overlay_.get(), &rect);
    }

    VideoOwner<SDL_Window> window_;
    VideoOwner<SDL_Renderer> renderer_;
    VideoOwner<SDL_Texture> texture_;
    int texture_width_ = 0;
    int texture_height_ = 0;
    VideoOwner<SDL_Texture> scaled_; // the sharp scaling's whole-factor image
    int scaled_width_ = 0;
    int scaled_height_ = 0;
    VideoOwner<SDL_Texture> overlay_;
    int overlay_width_ = 0;
    int overlay_height_ = 0;
    int overlay_scale_ = 1;
};

} // namespace keld::sdl
