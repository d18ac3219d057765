#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/platform.h"

namespace keld::test {

// The SDL backend this program was built with, under SDL's display-less and
// sound-less drivers.
class SdlHost : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform = make_host_platform();
    }

    std::unique_ptr<Platform> platform;
};

// Both event tests push, in SDL's own records: a mouse motion; Return down, auto-repeated,
// with right Alt and Num Lock; F11 up with Num Lock; focus gained; focus lost; quit.
// The program must see these four of them, and the rest skipped.
inline void expect_pushed_events_seen(Platform& platform) {
    std::vector<Event> events;
    Event event;
    while (platform.poll_event(event)) events.push_back(event);

    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, EventKind::key_down);
    EXPECT_EQ(events[0].scancode, 40);
    EXPECT_TRUE(events[0].repeat);
    EXPECT_TRUE(events[0].alt);
    EXPECT_EQ(events[1].kind, EventKind::key_up);
    EXPECT_EQ(events[1].scancode, 68);
    EXPECT_FALSE(events[1].repeat);
    EXPECT_FALSE(events[1].alt);
    EXPECT_EQ(events[2].kind, EventKind::focus_lost);
    EXPECT_EQ(events[3].kind, EventKind::quit);
}

} // namespace keld::test
