#pragma once

#include <cstdint>
#include <filesystem>

#include "machine/machine.h"
#include "machine/tick_clock.h"
#include "platform/platform.h"
#include "shell/screenshot.h"
#include "shell/settings.h"
#include "shell/sound_output.h"
#include "shell/video.h"

namespace keld {

// The main thread's loop: events, input, the game's ticks, sound and presentation.
class MainLoop {
public:
    // F10 saves the shown frame into screenshot_folder; with none given it saves nothing.
    MainLoop(Platform& platform, Machine& machine, Settings& settings, std::filesystem::path screenshot_folder = {});

    // One pass; false when the loop ends after it (the window was closed or the game
    // has finished). A pass always completes, presentation included.
    bool run_pass();

private:
    void handle_events();
    // The ticks that are due; returns how many ran.
    int run_ticks();

    Platform& platform_;
    Machine& machine_;
    Settings& settings_;
    TickClock clock_;
    SoundOutput sound_;
    VideoOutput video_;
    ScreenshotWriter screenshots_;
    bool screenshot_asked_ = false;
    bool running_ = true;
};

} // namespace keld
