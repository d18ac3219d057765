#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace keld {

// A scripted host for tests. Events come in batches: each batch is what one pass of
// the main loop polls (the first poll of a pass takes the next batch). Time comes
// from a clock the test sets. Everything the program asks of the host is recorded,
// in order, in `calls`, with the data it handed over.
class FakePlatform final : public Platform {
public:
    // Script.
    bool init_fails = false;
    bool window_fails = false;
    bool texture_fails = false;
    bool audio_fails = false;
    bool vsync_fails = false;
    int refresh_hz = 0;                // what refresh_rate_hz() returns
    bool gpu = true;                   // what gpu_may_render() returns
    std::string renderer = "fake gpu"; // what renderer_name() returns after a renderer path opened
    PixelSize window_size{960, 720};   // the window's pixels, on both paths
    WindowPixels pixel_layout;         // the window's format on the surface path (its shifts and alpha)
    bool delay_advances_clock = false; // delay_ms moves the clock on by its milliseconds
    std::uint64_t refresh_ns = 0;      // when set, present waits for the next refresh
    std::string error = "fake failure";
    bool boxes_fail = false; // no box can be shown (there is no display)
    int choice = 0;          // the button show_choice_box reports chosen
    bool url_fails = false;
    bool text_output_connects = true; // what connect_text_output() returns
    std::string driver = "x11";       // what video_driver() returns
    std::string preference = "";
    std::string base = "";
    std::deque<std::vector<Event>> event_batches;
    bool quit_when_script_ends = true;        // so a forgotten script cannot hang a test
    std::vector<std::int64_t> connected_pads; // instance ids; the first is opened first
    GamepadState pad_state;
    std::deque<std::uint64_t> scripted_times; // returned first, one per now_ns()
    std::uint64_t time_ns = 0;                // then this, advanced by step_ns each call
    std::uint64_t step_ns = 0;
    int queued_bytes_reported = -1;   // when >= 0, what queued_audio_bytes() returns
    std::function<void()> on_present; // runs after each present is recorded
    std::function<void()> on_pass;    // runs as each pass takes its batch, once `passes` counts it

    // Records.
    std::vector<std::string> calls;
    std::vector<std::vector<std::uint8_t>> uploads;
    std::vector<FrameRect> presents;    // the renderer path's destinations
    std::vector<FrameScaling> scalings; // and how each was scaled
    std::vector<PresentPath> opened;    // each window's path
    std::vector<std::uint32_t> surface; // the window's pixels on the surface path, row by row
    int surface_shows = 0;
    std::vector<std::int16_t> audio;
    struct Overlay {
        std::vector<std::uint8_t> rgba; // empty: none
        int width = 0;
        int height = 0;
        int scale = 1;
    };
    Overlay overlay;                     // the one set last
    std::vector<Overlay> overlays_shown; // the overlay of each present
    std::vector<std::uint8_t> icon;
    std::vector<std::pair<std::string, std::string>> error_boxes;
    struct ChoiceBox {
        BoxKind kind;
        std::string title;
        std::string text;
        std::vector<std::string> buttons;
    };
    std::vector<ChoiceBox> choice_boxes;
    std::vector<std::string> opened_urls;
    std::int64_t open_pad = -1;
    int polls_in_pass = 0;
    int passes = 0; // the passes that have taken a batch of events

    int count(const std::string& call) const;

    bool init() override;
    std::string error_text() override { return error; }
    std::string backend_name() override { return "Fake"; }
    std::string library_version() override { return "1.2.3"; }
    std::string video_driver() override { return driver; }
    bool connect_text_output() override;
    std::string preference_folder(const std::string& organisation, const std::string& application) override;
    std::string base_folder() override;
    bool gpu_may_render() override { return gpu; }
    bool open_window(const std::string& title, int width, int height, PresentPath path) override;
    void show_window() override;
    std::string renderer_name() override;
    PixelSize output_size() override { return window_size; }
    void set_minimum_window_size(int width, int height) override;
    void set_window_icon(std::span<const std::uint8_t> rgba) override;
    bool set_vsync(bool on) override;
    int refresh_rate_hz() override { return refresh_hz; }
    void set_fullscreen(bool on) override;
    void hide_cursor() override;
    bool create_frame_texture(int width, int height) override;
    void upload_frame(std::span<const std::uint8_t> rgba) override;
    void present(const FrameRect& destination, const FrameScaling& scaling) override;
    WindowPixels window_pixels() override;
    void show_window_pixels() override;
    void set_overlay(std::span<const std::uint8_t> rgba, int width, int height, int scale) override;
    bool poll_event(Event& event) override;
    bool open_first_gamepad() override;
    void close_gamepad() override;
    std::int64_t gamepad_id() override { return open_pad; }
    GamepadState gamepad_state() override { return open_pad >= 0 ? pad_state : GamepadState{}; }
    bool open_audio(int sample_rate) override;
    bool audio_open() override { return audio_is_open_; }
    int queued_audio_bytes() override;
    void queue_audio(std::span<const std::int16_t> samples) override;
    void clear_audio() override { calls.push_back("clear_audio"); }
    std::uint64_t now_ns() override;
    void delay_ms(std::uint32_t ms) override;
    void hide_window() override { calls.push_back("hide_window"); }
    bool show_error_box(const std::string& title, const std::string& text) override;
    int show_choice_box(BoxKind kind, const std::string& title, const std::string& text,
                        const std::vector<std::string>& buttons) override;
    bool open_url(const std::string& url) override;
    void shut_down() override;

private:
    std::deque<Event> current_batch_;
    bool batch_taken_ = false;
    bool audio_is_open_ = false;
    PresentPath path_ = PresentPath::renderer;
};

} // namespace keld
