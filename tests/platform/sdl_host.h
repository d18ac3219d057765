#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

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

} // namespace keld::test
