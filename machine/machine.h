#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "formats/game_data.h"
#include "machine/video.h"

namespace keld {

// Thrown by value to unwind the game thread; caught only by the game thread's body.
struct QuitProgram {};

// Sees, on the main thread, every input the Machine receives, as it receives it.
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void key(int code, bool down) = 0;
    virtual void pad(bool present, std::int32_t direction, bool button1, bool button2) = 0;
};

// The emulated PC. The main thread and the game thread strictly alternate, so only
// the three hand-over flags are guarded; everything else is shared without locks.
class Machine {
public:
    static constexpr int kPageWidth = 640;
    static constexpr int kPageHeight = 240;
    static constexpr int kScreenWidth = 320;
    static constexpr int kScreenHeight = 200;

    using GameFunction = std::function<void(Machine&)>;

    explicit Machine(const gw2::GameData& data);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Main thread: starts the game thread, which waits for the first tick.
    void start_game_thread(GameFunction fn);
    // Main thread, between ticks: unwinds the game thread (QuitProgram) and waits for it,
    // so that another can be started on the same Machine, as loading a save state does.
    void stop_game_thread();
    // Main thread: runs one tick of the game; false once the game has finished
    // (and at once when no game thread was started).
    bool run_frame();
    // Game thread: hands the frame over and blocks until the next tick.
    // Throws QuitProgram when the program quits.
    void hand_over_frame();
    // Main thread, after run_frame returned false: the text of an exception other than
    // QuitProgram that ended the game function; empty when the game ended normally.
    const std::string& failure_message() const { return failure_message_; }

    // Main thread: run_frame calls that handed a tick over.
    std::uint64_t ticks_run() const { return ticks_run_; }
    // Main thread, between ticks: a session that starts from a save state counts on from its tick.
    void set_ticks_run(std::uint64_t ticks) { ticks_run_ = ticks; }

    // Main thread: a key with XT scan code `code` (bit 7 ignored) went down or up.
    void key_event(int code, bool down);
    // Main thread: every key that is down goes up, as when the window loses the keyboard.
    void release_all_keys();
    // Main thread: a gamepad with this direction and these buttons; told to the listener
    // only when it changes.
    void set_pad(bool present, std::int32_t direction, bool button1, bool button2);
    // Main thread: no gamepad; its last direction and buttons stay, unread.
    void set_pad_absent() { set_pad(false, pad_direction, pad_button1, pad_button2); }
    // Game thread: no key down and no press waiting.
    void clear_keyboard();
    // Game thread: the character of the last key pressed; reading leaves it in place.
    int last_char() const { return last_char_value; }

    // Main thread, twice per run_frame: one PC-speaker tick.
    void sound_tick();
    // Game thread: starts sound n of the sound table unless one of higher priority plays.
    void play_sound(int n);
    // Game thread: hands frames over until the current sound has ended.
    void wait_sound();

    // Main thread, between ticks: the displayed 320×200 window as colour indices.
    std::vector<std::uint8_t> visible_pixels() const;
    // Main thread, between ticks: the displayed window through the palette registers as
    // RGBA rows of 1280 bytes, into a buffer the caller keeps from frame to frame (sized
    // to kRgbaFrameBytes on the first call, never allocated again).
    static constexpr std::size_t kRgbaFrameBytes = std::size_t{kScreenWidth} * kScreenHeight * 4;
    void to_rgba(std::vector<std::uint8_t>& rgba) const;

    // Game thread: drawing into the page. Every primitive but clear_screen adds the origin
    // to its coordinates and cuts, pixel by pixel, whatever falls outside the 640 × 240 page.
    // Text is XORed in; everything else is copied.
    void clear_screen(std::uint8_t value);
    void draw_tile8(std::int32_t col, std::int32_t y, std::int32_t tile); // col in 8-pixel units
    // A framed window whose outer tiles lie at these columns and rows (8-pixel units); it sets
    // the text margins and puts the cursor inside the top-left corner.
    void draw_box(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    // A framed window of w × h inner tiles centred on centre_col/centre_row.
    void draw_window(std::int32_t w, std::int32_t h);
    void draw_glyph(std::uint8_t ch);
    // Byte 10 starts a new line at window_left; byte 127 followed by a letter sets
    // text_colour ("A" = 0 … "P" = 15).
    void print(std::string_view text);
    std::int32_t text_width(std::string_view text) const;
    void print_centred(std::string_view text);
    void draw_picture(const gw2::Picture& picture, std::int32_t x, std::int32_t y);
    void draw_picture(const gw2::Bitmap& bitmap, std::int32_t x, std::int32_t y); // the executable's
    void draw_sprite(const gw2::Sprite& sprite, std::int32_t x, std::int32_t y, bool flash);
    void draw_tile16(const gw2::TileSet& tileset, std::int32_t tile, std::int32_t x, std::int32_t y);

    const gw2::GameData& data;
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kPageWidth * kPageHeight, 0);
    std::int32_t pan_x = 0;
    std::int32_t pan_y = 0;
    std::int32_t origin_x = 0;
    std::int32_t origin_y = 0;
    std::array<std::uint8_t, 16> palette = {0, 1, 2, 3, 4, 5, 6, 7, 24, 25, 26, 27, 28, 29, 30, 31};
    std::int32_t cursor_x = 0;
    std::int32_t cursor_y = 0;
    std::int32_t window_left = 0;
    std::int32_t window_right = 320;
    std::int32_t text_colour = 15;
    std::int32_t centre_col = 19;
    std::int32_t centre_row = 11;
    std::array<std::uint8_t, 128> keys{};
    std::int32_t last_scan = 0;
    std::int32_t last_char_value = 0; // read through last_char()
    bool pad_present = false;
    std::int32_t pad_direction = 8;
    bool pad_button1 = false;
    bool pad_button2 = false;
    std::function<void()> tick_callback;
    InputListener* input_listener = nullptr; // main thread; null: nobody listens
    bool sound_on = true;
    std::vector<std::uint16_t> sound_queue;
    const gw2::Sound* current_sound = nullptr;
    std::size_t sound_pos = 0;
    std::int32_t sound_priority = 0;

private:
    void game_thread_body(GameFunction fn);
    void run_game_function(const GameFunction& fn);

    std::uint64_t ticks_run_ = 0;
    std::thread game_thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool tick_pending_ = false;
    bool game_finished_ = false;
    bool quit_requested_ = false;
    std::string failure_message_;
};

} // namespace keld
