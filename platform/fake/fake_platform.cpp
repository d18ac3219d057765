/*
 * Answers the program's requests from fields that a test sets beforehand, and logs requests such
 * as opening a window or queueing audio as text in `calls`, copying the data into records.
 * poll_event sets the rhythm: the first poll of a pass takes a batch of events, and the false that
 * ends it makes the next poll start a new pass. now_ns, delay_ms and present share one clock,
 * time_ns. open_window stores the path in path_, which decides whether renderer_name and
 * window_pixels have anything to return.
 */
#include "platform/fake/fake_platform.h"

#include <algorithm>

namespace keld {

// Matches whole strings, so a call logged with its arguments must be spelled out in full: "delay
// 5" is found, "delay" alone is not.
int FakePlatform::count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// The call is logged before the outcome is chosen, so a scripted failure still shows up in
// `calls`; the other failing calls here work the same way.
bool FakePlatform::init() {
    calls.push_back("init");
    return !init_fails;
}

bool FakePlatform::connect_text_output() {
    calls.push_back("connect_text_output");
    return text_output_connects;
}

std::string FakePlatform::preference_folder(const std::string& organisation, const std::string& application) {
    calls.push_back("preference_folder " + organisation + " " + application);
    return preference;
}

std::string FakePlatform::base_folder() {
    calls.push_back("base_folder");
    return base;
}

bool FakePlatform::open_window(const std::string& title, int width, int height, PresentPath path) {
    calls.push_back("open_window " + title + " " + std::to_string(width) + "x" + std::to_string(height) +
                    (path == PresentPath::renderer ? " renderer" : " window_surface"));
    // Path and record are set even when window_fails makes the result false, so a test can see
    // which paths were tried and in what order.
    opened.push_back(path);
    path_ = path;
    return !window_fails;
}

void FakePlatform::show_window() { calls.push_back("show_window"); }

std::string FakePlatform::renderer_name() { return path_ == PresentPath::renderer ? renderer : ""; }
void FakePlatform::set_minimum_window_size(int width, int height) {
    calls.push_back("minimum_window_size " + std::to_string(width) + "x" + std::to_string(height));
}

void FakePlatform::set_window_icon(std::span<const std::uint8_t> rgba) {
    calls.push_back("set_window_icon");
    icon.assign(rgba.begin(), rgba.end());
}

bool FakePlatform::set_vsync(bool on) {
    calls.push_back(on ? "vsync on" : "vsync off");
    return !vsync_fails;
}

void FakePlatform::set_fullscreen(bool on) { calls.push_back(on ? "fullscreen on" : "fullscreen off"); }

void FakePlatform::hide_cursor() { calls.push_back("hide_cursor"); }

bool FakePlatform::create_frame_texture(int width, int height) {
    calls.push_back("texture " + std::to_string(width) + "x" + std::to_string(height));
    return !texture_fails;
}

void FakePlatform::upload_frame(std::span<const std::uint8_t> rgba) {
    calls.push_back("upload");
    uploads.emplace_back(rgba.begin(), rgba.end());
}

void FakePlatform::present(const FrameRect& destination, const FrameScaling& scaling) {
    calls.push_back("present");
    presents.push_back(destination);
    scalings.push_back(scaling);
    overlays_shown.push_back(overlay);
    // Jumps to the next multiple of refresh_ns strictly after the present time: with a refresh of
    // 16, a clock at 20 goes to 32, and one at exactly 16 also goes to 32, not 16.
    if (refresh_ns > 0) time_ns = (time_ns / refresh_ns + 1) * refresh_ns;
    // Runs last, so the callback finds this present's destination, scaling and overlay already
    // recorded and the clock moved on.
    if (on_present) on_present();
}

WindowPixels FakePlatform::window_pixels() {
    if (path_ != PresentPath::window_surface) return {};
    // Follows window_size on each call, so a test can resize the window between frames. A resize
    // may move the storage, which makes a pointer from an earlier call stale.
    surface.resize(static_cast<std::size_t>(window_size.width) * static_cast<std::size_t>(window_size.height));
    WindowPixels target = pixel_layout;
    target.pixels = reinterpret_cast<std::uint8_t*>(surface.data());
    target.width = window_size.width;
    target.height = window_size.height;
    // The pitch is in bytes, four to a pixel: a width of 960 gives 3840.
    target.pitch = window_size.width * 4;
    return target;
}

void FakePlatform::show_window_pixels() {
    calls.push_back("show_window_pixels");
    ++surface_shows;
    if (on_present) on_present();
}

void FakePlatform::set_overlay(std::span<const std::uint8_t> rgba, int width, int height, int scale) {
    calls.push_back(rgba.empty() ? "overlay none"
                                 : "overlay " + std::to_string(width) + "x" + std::to_string(height) + " scale " +
                                       std::to_string(scale));
    overlay = {std::vector<std::uint8_t>(rgba.begin(), rgba.end()), width, height, scale};
}

bool FakePlatform::poll_event(Event& event) {
    // A batch is finished before this flag is cleared, so current_batch_ is empty here. A batch of
    // two events takes three polls: two return true, the third returns false and ends the pass.
    if (!batch_taken_) {
        batch_taken_ = true;
        polls_in_pass = 0;
        ++passes;
        // Runs before the script is looked at, so the callback can still add a batch for this very
        // pass.
        if (on_pass) on_pass();
        if (!event_batches.empty()) {
            current_batch_.assign(event_batches.front().begin(), event_batches.front().end());
            event_batches.pop_front();
        } else if (quit_when_script_ends) {
            current_batch_.push_back(Event{EventKind::quit});
        }
    }
    ++polls_in_pass;
    if (current_batch_.empty()) {
        batch_taken_ = false; // the next poll belongs to the next pass
        return false;
    }
    event = current_batch_.front();
    current_batch_.pop_front();
    return true;
}

bool FakePlatform::open_first_gamepad() {
    calls.push_back("open_first_gamepad");
    // A pad that is already open stays open, even if another now stands first in the list.
    if (open_pad < 0 && !connected_pads.empty()) open_pad = connected_pads.front();
    return open_pad >= 0;
}

void FakePlatform::close_gamepad() {
    calls.push_back("close_gamepad");
    open_pad = -1;
}

bool FakePlatform::open_audio(int sample_rate) {
    calls.push_back("open_audio " + std::to_string(sample_rate));
    audio_is_open_ = !audio_fails;
    return audio_is_open_;
}

int FakePlatform::queued_audio_bytes() {
    // The override comes first. Without it the count is two bytes per recorded sample, and as
    // clear_audio leaves `audio` alone, it grows until the test empties the vector.
    if (queued_bytes_reported >= 0) return queued_bytes_reported;
    return static_cast<int>(audio.size() * sizeof(std::int16_t));
}

void FakePlatform::queue_audio(std::span<const std::int16_t> samples) {
    calls.push_back("queue_audio");
    audio.insert(audio.end(), samples.begin(), samples.end());
}

std::uint64_t FakePlatform::now_ns() {
    if (!scripted_times.empty()) {
        // The scripted time also becomes the clock, so stepping goes on from it: a script of 100
        // and a step of 10 give 100, then 110.
        time_ns = scripted_times.front();
        scripted_times.pop_front();
        return time_ns;
    }
    time_ns += step_ns;
    return time_ns;
}

void FakePlatform::delay_ms(std::uint32_t ms) {
    calls.push_back("delay " + std::to_string(ms));
    // Widened before multiplying, because 5000 ms is already 5,000,000,000 ns, more than 32 bits
    // hold.
    if (delay_advances_clock) time_ns += std::uint64_t{ms} * 1'000'000;
}

bool FakePlatform::show_error_box(const std::string& title, const std::string& text) {
    calls.push_back("error_box");
    if (boxes_fail) return false;
    error_boxes.emplace_back(title, text);
    return true;
}

int FakePlatform::show_choice_box(BoxKind kind, const std::string& title, const std::string& text,
                                  const std::vector<std::string>& buttons) {
    calls.push_back("choice_box");
    // A box that cannot be shown appears in `calls` but not in choice_boxes, and -1 stands for no
    // button.
    if (boxes_fail) return -1;
    choice_boxes.push_back({kind, title, text, buttons});
    return choice;
}

bool FakePlatform::open_url(const std::string& url) {
    calls.push_back("open_url " + url);
    opened_urls.push_back(url);
    return !url_fails;
}

void FakePlatform::shut_down() {
    calls.push_back("shut_down");
    open_pad = -1;
    audio_is_open_ = false;
}

} // namespace keld
