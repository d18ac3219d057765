// The port's own menu, pauses and notices on the scripted host: the game must not tell
// that any of them happened.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "machine/scan_codes.h"
#include "settings/settings.h"
#include "shell/main_loop.h"
#include "shell/overlay_font.h"
#include "shell/overlay_image.h"
#include "shell/port_menu.h"
#include "shell/port_screen.h"
#include "tests/shell/loop_run.h"
#include "tests/support/temp_folder.h"

namespace keld {
namespace {

using test::key;
using test::kOneTickNs;
using test::LoopRun;

// In nanoseconds, the unit of the fake host's clock.
constexpr std::uint64_t kSecond = 1'000'000'000;

// Host scancodes.
constexpr int kA = 4;
constexpr int kReturn = 40;
constexpr int kEscape = 41;
constexpr int kF8 = 65;
constexpr int kF9 = 66;
constexpr int kF11 = 68;
constexpr int kPause = 72;
constexpr int kRight = 79;
constexpr int kLeft = 80;
constexpr int kDown = 81;
// Opens the menu with the default settings, while the right GUI key below needs menu_key set to 1.
constexpr int kApplication = 101;
constexpr int kRightGui = 231;

Event down(int scancode) { return key(EventKind::key_down, scancode); }
Event up(int scancode) { return key(EventKind::key_up, scancode); }

// A loop with a pad connected and open, the game ticking, the Left key held.
struct PortRun : LoopRun {
    // The pad is opened directly, without an event, before the loop starts. start() creates the
    // loop, so both passes have to follow it. Left stays down afterwards, which lets a test see
    // whether a pause or a focus loss let the keys go.
    PortRun() {
        host.connected_pads = {3};
        host.open_first_gamepad();
        start();
        pass();
        pass({down(kLeft)});
    }

    // A pass in which the pad's buttons are as given, then released in the next pass.
    void tap(bool GamepadState::*button) {
        host.pad_state.*button = true;
        pass();
        host.pad_state.*button = false;
    }
    // One pass without counting on a tick (the game may be paused).
    void step(std::vector<Event> events = {}) {
        // pass() returns the last thing the game saw, which would be stale if the pass ran no
        // tick, so this one returns nothing. That also allows ASSERT_TRUE, which needs a void
        // function; a failure ends this helper but not the test that called it.
        host.event_batches.push_back(std::move(events));
        ASSERT_TRUE(loop->run_pass());
    }
    // The button is cleared after the pass has run, so the loop notices the release in the pass
    // that follows.
    void tap_paused(bool GamepadState::*button) {
        host.pad_state.*button = true;
        step();
        host.pad_state.*button = false;
    }
};

// Each way opens the menu, lets four seconds go by, closes it, and then looks for traces in the
// game: ticks run meanwhile, a burst of ticks to catch up, keys left down, or the closing button
// taken as a move.
TEST(PortPause, EveryWayOpensAndClosesTheMenuWithoutATickOrABurstAndReleasesTheKeys) {
    struct Way {
        const char* what;
        std::function<void(PortRun&)> open;
        std::function<void(PortRun&)> close;
    };
    const std::vector<Way> ways = {
        {"Pause, Pause",
         [](PortRun& r) {
             r.step({down(kPause), up(kPause)});
         },
         [](PortRun& r) {
             r.step({down(kPause), up(kPause)});
         }},
        {"Application, Esc", [](PortRun& r) { r.step({down(kApplication)}); },
         [](PortRun& r) {
             r.step({down(kEscape), up(kEscape)});
         }},
        {"Pause, Return on Resume", [](PortRun& r) { r.step({down(kPause)}); },
         [](PortRun& r) {
             // Resume is the first item and is selected when the menu opens, so Return alone
             // closes it.
             r.step({down(kReturn), up(kReturn)});
         }},
        {"the chosen key, Esc",
         [](PortRun& r) {
             // The setting is changed while the loop runs, so the new key has to work from the
             // very next pass.
             r.settings.menu_key = 1;
             r.step({down(kRightGui)});
         },
         [](PortRun& r) { r.step({down(kEscape)}); }},
        {"Start, Start", [](PortRun& r) { r.tap_paused(&GamepadState::start); },
         [](PortRun& r) { r.tap_paused(&GamepadState::start); }},
        {"Guide, East", [](PortRun& r) { r.tap_paused(&GamepadState::guide); },
         [](PortRun& r) { r.tap_paused(&GamepadState::east); }},
        {"Start, South on Resume", [](PortRun& r) { r.tap_paused(&GamepadState::start); },
         [](PortRun& r) {
             // Leaving South down is the hard case: the press that chose Resume must not go on to
             // count as the game's first button.
             r.host.pad_state.south = true; // and held on afterwards
             r.step();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        PortRun run;
        // Makes sure that Left really is down, or the later check for no keys down would prove
        // nothing.
        ASSERT_EQ(run.seen.back().keys_down, 1);
        way.open(run);
        ASSERT_TRUE(run.loop->menu_open());
        // Read after the opening pass, so the comparison covers just the time in which the menu is
        // up.
        const std::uint64_t ticks = run.machine.ticks_run();
        for (int i = 0; i < 4; ++i) {
            // Four seconds are worth about 280 ticks (4,000,000,000 / 14,268,200), so a loop that
            // made up for the pause would overshoot the single tick expected below by far.
            run.host.time_ns += kSecond;  // the player reads the menu
            run.step({down(kA), up(kA)}); // the menu's, never the game's
        }
        EXPECT_EQ(run.machine.ticks_run(), ticks);
        // The count covers the opening pass and the four paused ones, so the clearing must not be
        // repeated while the menu stays open.
        EXPECT_EQ(run.host.count("clear_audio"), 1) << "the speaker stops at once";

        way.close(run);
        EXPECT_FALSE(run.loop->menu_open());
        // One tick's time has passed since the last pass, so one tick, and none for the pause.
        EXPECT_EQ(run.machine.ticks_run(), ticks + 1);
        const test::Seen seen = run.seen.back();
        EXPECT_EQ(seen.keys_down, 0) << "Left let go as on a focus loss";
        EXPECT_NE(seen.last_scan, xt::kA | 128) << "A reached the game";
        EXPECT_FALSE(seen.pad_button1) << "the button that closed the menu jumped";
        // A second pass is needed because ignoring the button in the closing pass alone would let
        // a held South through one tick later.
        EXPECT_FALSE(run.pass().pad_button1) << "still held from the menu";
        // The pass with South up ends the ignoring; the press after it is a new one and has to
        // reach the game.
        run.host.pad_state.south = false;
        run.pass();
        run.host.pad_state.south = true;
        EXPECT_TRUE(run.pass().pad_button1) << "pressed anew";
    }
}

// Every pass lasts a little over one tick, so ticks can be counted in passes. Unpaused, the pass
// that sends the window away and the three empty ones give 4, and the return makes 5. Paused, they
// give 0, and the return adds 1 with nothing made up for the time away.
TEST(PortPause, TheWindowInTheBackgroundPausesTheGameWhenTheSettingIsOn) {
    struct Case {
        EventKind away;
        EventKind back;
        bool pause_unfocused;
    };
    for (const Case c : {Case{EventKind::focus_lost, EventKind::focus_gained, true},
                         Case{EventKind::minimized, EventKind::restored, true},
                         Case{EventKind::focus_lost, EventKind::focus_gained, false},
                         Case{EventKind::minimized, EventKind::restored, false}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.away) << " pause " << c.pause_unfocused);
        PortRun run;
        // Set in both directions because the LoopRun constructor turns it off.
        run.settings.pause_unfocused = c.pause_unfocused;
        const std::uint64_t ticks = run.machine.ticks_run();
        run.step({Event{c.away}});
        for (int i = 0; i < 3; ++i) run.step();
        EXPECT_EQ(run.machine.ticks_run() - ticks, c.pause_unfocused ? 0u : 4u);
        EXPECT_EQ(run.loop->paused(), c.pause_unfocused);
        run.step({Event{c.back}});
        EXPECT_FALSE(run.loop->paused());
        EXPECT_EQ(run.machine.ticks_run() - ticks, c.pause_unfocused ? 1u : 5u);
        // Released by the focus loss, as ever, or by the end of the pause.
        const bool released = c.away == EventKind::focus_lost || c.pause_unfocused;
        // Minimizing without a pause is the one case that keeps Left down, as neither a focus loss
        // nor the end of a pause has released it.
        EXPECT_EQ(run.seen.back().keys_down, released ? 0 : 1);
        EXPECT_EQ(run.host.count("clear_audio"), c.pause_unfocused ? 1 : 0);
    }
}

// Each setting of the menu, changed there, is applied to the window and told; the run saves
// it at the end of the pass, as every change of a setting.
TEST(PortMenuSettings, EachChangeIsAppliedAndTold) {
    struct Case {
        // Compared with the keys in gw2::kSettingRows to find how far down the menu the row lies.
        std::string_view key; // of its row
        int command;          // the host key that changes it
        std::function<bool(const Settings&)> changed;
        const char* call; // what the window was asked, if anything
        const char* notice;
    };
    // On/off settings flip with Return, Left or Right alike, and the rows use all three. The
    // others move by one step, as when Left takes the volume to 90.
    const std::vector<Case> cases = {
        {"fullscreen", kReturn, [](const Settings& s) { return s.fullscreen; }, "fullscreen on", "Fullscreen: on"},
        {"square_pixels", kRight, [](const Settings& s) { return s.square_pixels; }, nullptr,
         "Square pixels (no 4:3): on"},
        {"soft_sound", kLeft, [](const Settings& s) { return s.soft_sound; }, nullptr, "Softer sound: on"},
        {"scaling", kRight, [](const Settings& s) { return s.scaling == 1; }, nullptr, "4:3 scaling: sharp"},
        {"volume", kLeft, [](const Settings& s) { return s.volume == 90; }, nullptr, "Volume: 90%"},
        {"pause_unfocused", kReturn, [](const Settings& s) { return !s.pause_unfocused; }, nullptr,
         "Pause in the background: off"},
        {"menu_key", kRight, [](const Settings& s) { return s.menu_key == 1; }, nullptr, "Menu key: right Windows"},
        {"menu_buttons", kLeft, [](const Settings& s) { return s.menu_buttons == 2; }, nullptr, "Menu buttons: Guide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        PortRun run;
        // LoopRun starts with this off, but the pause_unfocused case expects its change to end in
        // "off".
        run.settings.pause_unfocused = true;
        // All three keys come in one pass, so the menu has to act on them in order: open, move to
        // Settings, enter it.
        run.step({down(kPause), down(kDown), down(kReturn)}); // Settings, the second item
        // Presses Down once for each menu row above the wanted one. Rows that the menu does not
        // show add no press, and the match is tested first so that the wanted row adds none
        // either.
        for (const gw2::SettingRow& row : gw2::kSettingRows) {
            if (row.key == c.key) break;
            if (row.in_menu) run.step({down(kDown)});
        }
        run.step({down(c.command)});
        EXPECT_TRUE(c.changed(run.settings));
        // A null call means that the change asks nothing of the window by name, so there is
        // nothing to count.
        if (c.call != nullptr) {
            EXPECT_EQ(run.host.count(c.call), 1);
        }
        EXPECT_EQ(run.loop->notice(), c.notice);
        EXPECT_TRUE(run.loop->menu_open());
        // Square pixels: three times 320×200 between bars of 60 rows, from the next present on.
        ASSERT_FALSE(run.host.presents.empty());
        // The bar height follows from the window: (720 - 3 × 200) / 2 = 60. With 4:3 the picture
        // starts at the top edge.
        EXPECT_EQ(run.host.presents.back().y, run.settings.square_pixels ? 60.0F : 0.0F);
    }
}

TEST(PortNotices, AHotkeyIsToldForTwoSecondsAndTheOverlayGoesWithIt) {
    PortRun run;
    // Stops the clock from moving by itself, so the notice's age is exactly what the test adds
    // below.
    run.host.step_ns = 0;
    EXPECT_EQ(run.host.count("overlay none"), 0);
    // The three presses happen at the same clock time, and each notice has to replace the one
    // before it without waiting for it to expire.
    for (const auto& [scancode, notice] :
         {std::pair{kF8, "Softer sound: on"}, std::pair{kF9, "Square pixels (no 4:3): on"},
          std::pair{kF11, "Fullscreen: on"}}) {
        run.step({down(scancode), up(scancode)});
        EXPECT_EQ(run.loop->notice(), notice);
        EXPECT_FALSE(run.host.overlay.rgba.empty());
    }
    const std::size_t presents = run.host.presents.size();
    // 1.9 s is still inside the two seconds, and the 0.2 s added further down makes 2.1 s, just
    // past them.
    run.host.time_ns += 1900'000'000;
    run.step();
    EXPECT_EQ(run.loop->notice(), "Fullscreen: on");
    EXPECT_EQ(run.host.presents.size(), presents) << "nothing new to show";
    run.host.time_ns += 200'000'000;
    run.step();
    EXPECT_EQ(run.loop->notice(), "");
    EXPECT_TRUE(run.host.overlay.rgba.empty());
    // The overlay is taken away once, when the last notice ends, and not between notices that
    // replace one another.
    EXPECT_EQ(run.host.count("overlay none"), 1);
    EXPECT_EQ(run.host.presents.size(), presents + 1) << "the picture without it";
}

TEST(PortMenuItems, ScreenshotSavesTheGamesFrameAndTellsItsNameAndQuitEndsTheRun) {
    // Declared before the run so that it is destroyed after it, and the folder outlives the loop
    // that writes there.
    const gw2::test::TempFolder folder;
    LoopRun run;
    // Has to be set before start(), which hands it to the loop; PortRun would be too late, as it
    // starts in its constructor. The subfolder is not created here, so saving has to work without
    // it.
    run.screenshot_folder = folder.path() / "screenshots";
    run.start();
    run.pass();
    // Resume, Settings, Screenshot, Quit.
    run.host.event_batches.push_back({down(kPause), down(kDown), down(kDown), down(kReturn)});
    ASSERT_TRUE(run.loop->run_pass());
    EXPECT_TRUE(run.loop->notice().starts_with("Screenshot saved: keld-")) << run.loop->notice();
    EXPECT_TRUE(run.loop->notice().ends_with(".png"));
    // The menu is still open with Screenshot selected, so a single Down reaches Quit.
    run.host.event_batches.push_back({down(kDown), down(kReturn)});
    // A false result from run_pass is how the loop says that the run is over.
    EXPECT_FALSE(run.loop->run_pass());
}

// A pad alone answers the game's questions: the free buttons stand for the keys they wait for.
TEST(PortPad, TheFreeButtonsTypeTheKeysOfTheGamesQuestions) {
    // Each case sets either a button or a trigger and leaves the other pointer null. The xt code
    // is what the game should see, just as if the key had been pressed on a keyboard.
    struct Case {
        bool GamepadState::*button;
        std::int16_t GamepadState::*trigger;
        int xt;
    };
    for (const Case c :
         {Case{&GamepadState::north, nullptr, xt::kY}, Case{nullptr, &GamepadState::left_trigger, xt::kN},
          Case{&GamepadState::back, nullptr, xt::kEsc}, Case{nullptr, &GamepadState::right_trigger, xt::kEnter},
          Case{&GamepadState::right_stick, nullptr, xt::kSpace}, Case{&GamepadState::left_stick, nullptr, xt::kF1}}) {
        SCOPED_TRACE(c.xt);
        PortRun run;
        // Lets go of the Left key that PortRun holds, so the count of keys down covers the pad's
        // key alone.
        run.pass({up(kLeft)});
        if (c.button != nullptr) run.host.pad_state.*c.button = true;
        // 20000 is far enough to count as a press, while the 8000 at the end of the test is not.
        if (c.trigger != nullptr) run.host.pad_state.*c.trigger = 20000;
        test::Seen seen = run.pass();
        EXPECT_EQ(seen.last_scan, c.xt | 128);
        EXPECT_EQ(seen.keys_down, 1);
        // Resetting the whole pad state has to release the typed key in the next pass, or it would
        // stay down in the game.
        run.host.pad_state = GamepadState{};
        EXPECT_EQ(run.pass().keys_down, 0);
    }
    // A light touch of a trigger is no answer.
    PortRun run;
    run.pass({up(kLeft)});
    run.host.pad_state.left_trigger = 8000;
    EXPECT_EQ(run.pass().keys_down, 0);
}

TEST(PortVolume, ScalesTheSamplesAndLeavesThemExactAtFullVolume) {
    for (const int volume : {100, 50, 0}) {
        SCOPED_TRACE(volume);
        gw2::GameData data;
        Machine machine(data);
        FakePlatform host;
        // Without an open device the samples would be dropped and there would be nothing to
        // compare.
        host.open_audio(44100);
        SoundOutput output;
        machine.sound_queue = {1000, 1000};
        output.add_tick(machine, false);
        // A copy is needed because queue_pass empties the output's samples.
        const std::vector<std::int16_t> synthesised = output.samples();
        output.queue_pass(host, volume);
        // Holds at volume 0 too: silence is queued as zero samples, not left out.
        ASSERT_EQ(host.audio.size(), synthesised.size());
        for (std::size_t i = 0; i < synthesised.size(); ++i) {
            // The product is computed as int, so it cannot overflow 16 bits, and the division cuts
            // toward zero: -3 at volume 50 gives -1. At 100 the sample comes back unchanged.
            ASSERT_EQ(host.audio[i], synthesised[i] * volume / 100) << i;
        }
    }
}

TEST(PortMenuModel, MovesWrapAndBackReturnsToTheItemThatOpenedThePage) {
    int chosen = 0;
    const auto count = [&chosen](int) {
        ++chosen;
        return MenuRequest::none;
    };
    // An item holds a label, a function for its value, an action and a page to go to. Here 1 leads
    // to the second page and -2 goes back. An item with a value function counts as a setting,
    // which decides whether Left and Right do anything.
    PortMenu menu({{"Main", {{"One", nullptr, count}, {"Page", nullptr, nullptr, 1}, {"Three", nullptr, count}}},
                   {"Second", {{"Setting", [] { return std::string("x"); }, count}, {"Back", nullptr, nullptr, -2}}}});
    EXPECT_EQ(menu.command(MenuCommand::down), MenuRequest::none) << "closed: nothing";
    menu.open();
    // Up from the first of three items wraps to index 2.
    menu.command(MenuCommand::up);
    EXPECT_EQ(menu.selected(), 2);
    menu.command(MenuCommand::right); // not a setting
    EXPECT_EQ(chosen, 0);
    // From index 2 the two moves go to 0 and then 1, the item that leads to the second page.
    menu.command(MenuCommand::down);
    menu.command(MenuCommand::down);
    menu.command(MenuCommand::choose);
    EXPECT_EQ(menu.page().title, "Second");
    menu.command(MenuCommand::left); // a setting steps
    EXPECT_EQ(chosen, 1);
    menu.command(MenuCommand::down);
    menu.command(MenuCommand::choose); // Back
    EXPECT_EQ(menu.page().title, "Main");
    // Selection returns to index 1, the item that opened the page, and not to the top.
    EXPECT_EQ(menu.selected(), 1);
    // On the main page there is nothing to go back to, so the same command closes the menu and
    // asks to resume.
    EXPECT_EQ(menu.command(MenuCommand::back), MenuRequest::resume);
    EXPECT_FALSE(menu.is_open());
}

// The scale is the largest whole number of times 320×240 fits, but at least 1, and the size is the
// window divided by it, rounded up so that no edge is left uncovered. For 1000×730 the scale is 3,
// giving 334×244; 3840×2160 is limited by its height to 9, giving 427×240.
TEST(PortOverlay, TheLayoutKeepsAWholeScaleForEveryWindow) {
    struct Case {
        PixelSize window;
        OverlayLayout layout;
    };
    for (const Case c :
         {Case{{640, 480}, {320, 240, 2}}, Case{{960, 720}, {320, 240, 3}}, Case{{3840, 2160}, {427, 240, 9}},
          Case{{320, 240}, {320, 240, 1}}, Case{{100, 50}, {100, 50, 1}}, Case{{1000, 730}, {334, 244, 3}}}) {
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
        EXPECT_EQ(overlay_layout(c.window), c.layout);
    }
}

TEST(PortOverlay, TextIsDrawnInTheFontsCellsAndCutAtTheEdges) {
    OverlayImage image;
    image.reset(2 * kCellWidth, kCellHeight);
    image.text(0, 0, "Ig", Colour{255, 255, 255, 255});
    int lit = 0;
    // Pixels are four bytes with alpha last, so starting at 3 and stepping by 4 visits the alpha
    // values alone.
    for (std::size_t i = 3; i < image.rgba().size(); i += 4) lit += image.rgba()[i] == 255 ? 1 : 0;
    int bits = 0;
    for (const char ch : {'I', 'g'}) {
        // Each set bit in a glyph row is one pixel, so equal totals mean that none was lost or
        // drawn outside its letter.
        for (const std::uint8_t row : glyph_of(ch).rows) bits += __builtin_popcount(row);
    }
    EXPECT_EQ(lit, bits);
    // The descender reaches the cell's last rows but one.
    const auto alpha_at = [&image](int x, int y) {
        return image.rgba()[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width()) +
                             static_cast<std::size_t>(x)) *
                                4 +
                            3];
    };
    int lowest = 0;
    for (int y = 0; y < kCellHeight; ++y) {
        // Searches just the second cell, where the g is. Rows are visited from the top down, so
        // the value left at the end is the lowest row with a lit pixel.
        for (int x = kCellWidth; x < 2 * kCellWidth; ++x) lowest = alpha_at(x, y) != 0 ? y : lowest;
    }
    EXPECT_EQ(lowest, kCellHeight - 2);
    image.text(-3, -4, "WW", Colour{}); // partly outside: cut, not written past the edges
    // Starts outside the image and is larger than it, so it has to be cut on all four sides.
    image.fill(-5, -5, 100, 100, Colour{0, 0, 0, 0});
    EXPECT_EQ(image.rgba().size(), static_cast<std::size_t>(2 * kCellWidth * kCellHeight * 4));
}

} // namespace
} // namespace keld

namespace keld {
namespace {

// On the window surface the program mixes the overlay into the window's pixels itself:
// the menu dims the picture and leaves it exactly as it was when it closes.
TEST(PortOverlay, OnTheWindowSurfaceTheMenuIsMixedInAndLeavesNoTrace) {
    // A plain LoopRun, because the window and the present path have to be set before start()
    // passes the path to the loop.
    LoopRun run;
    run.host.open_window("Grimwold", 960, 720, PresentPath::window_surface);
    run.path = PresentPath::window_surface;
    // The game draws the same white picture at every tick, so a difference in the surface can come
    // only from the overlay.
    run.game_action = [](Machine& m, int) { m.clear_screen(15); };
    run.start();
    run.pass();
    const std::vector<std::uint32_t> game = run.host.surface;
    const auto red = [&run](int x, int y) {
        // The shift binds tighter than the mask, so this takes bits 16 to 23 of the pixel. The 960
        // is the window's width and has to match the one opened above.
        return run.host.surface[static_cast<std::size_t>(y) * 960 + static_cast<std::size_t>(x)] >> 16 & 0xFF;
    };
    ASSERT_EQ(red(5, 5), 255u);
    run.host.event_batches.push_back({down(kPause)});
    ASSERT_TRUE(run.loop->run_pass());
    EXPECT_LT(red(5, 5), 128u) << "the picture dimmed behind the menu";
    EXPECT_LT(red(480, 360), 128u) << "the menu's panel in the middle";
    run.host.event_batches.push_back({down(kPause)});
    ASSERT_TRUE(run.loop->run_pass());
    // Compares the whole surface, not just the two sampled points, so a single pixel left dimmed
    // would fail.
    EXPECT_EQ(run.host.surface, game);
}

} // namespace
} // namespace keld
