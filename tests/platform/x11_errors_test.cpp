#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>

#include "tests/platform/sdl_host.h"

namespace keld {
namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

constexpr Window kWindowThatIsGone = 0x7ffffff0;

// The window manager destroys its frame of the game's window when the player closes it in
// full screen, and SDL may ask about that frame in the moment between. The backend must
// come through the error Xlib then gets, where Xlib's own handler would end the program;
// any other error still reaches the handler that was there before.
class SdlHostOnX : public test::SdlHost {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
        test::SdlHost::SetUp();
        ASSERT_TRUE(platform->init()) << platform->error_text();
    }

    static DisplayConnection connect() {
        DisplayConnection display(XOpenDisplay(nullptr));
        EXPECT_NE(display, nullptr);
        return display;
    }
};

TEST_F(SdlHostOnX, AnErrorAboutAWindowThatIsGoneDoesNotEndTheProgram) {
    const DisplayConnection display = connect();
    ASSERT_NE(display, nullptr);
    int x = 0;
    int y = 0;
    Window child = 0;
    EXPECT_FALSE(XTranslateCoordinates(display.get(), kWindowThatIsGone, DefaultRootWindow(display.get()), 0, 0, &x, &y,
                                       &child));
    XSync(display.get(), False);
}

TEST_F(SdlHostOnX, AnyOtherErrorStillGoesToTheHandlerBefore) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const DisplayConnection display = connect();
            XFree(XGetAtomName(display.get(), 0x7ffffff0));
            XSync(display.get(), False);
            std::exit(0);
        },
        testing::ExitedWithCode(1), "BadAtom");
}

} // namespace
} // namespace keld
