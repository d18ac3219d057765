#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "machine/sound_synthesis.h"

namespace keld {
namespace {

using Samples = std::vector<std::int16_t>;

constexpr std::uint16_t kTone = 1000; // about 1193 Hz: 37 samples a period, no whole number per tick

Samples tick(SoundSynthesis& synthesis, std::uint16_t value, bool soft) {
    Samples samples;
    synthesis.add_tick(value, soft, samples);
    return samples;
}

int largest_step(const Samples& samples) {
    int largest = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    }
    return largest;
}

TEST(SoundSynthesis, TenThousandTicksFromTheStartGiveTheExactSampleCount) {
    for (const bool soft : {false, true}) {
        SoundSynthesis synthesis;
        Samples samples;
        bool every_tick_314_or_315 = true;
        for (int i = 0; i < 10'000; ++i) {
            const std::size_t before = samples.size();
            synthesis.add_tick(i % 3 == 0 ? 0 : static_cast<std::uint16_t>(100 + i), soft, samples);
            const std::size_t made = samples.size() - before;
            if (made != 314 && made != 315) every_tick_314_or_315 = false;
        }
        EXPECT_EQ(samples.size(), 3'148'622u) << "soft " << soft;
        EXPECT_TRUE(every_tick_314_or_315) << "soft " << soft;
    }
}

TEST(SoundSynthesis, HardToneIsASquareWaveOfTheTimerFrequency) {
    SoundSynthesis synthesis;
    const Samples samples = tick(synthesis, kTone, false);
    ASSERT_EQ(samples.size(), 314u);
    EXPECT_EQ(samples.front(), 6000); // the wave starts high
    int edges = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        ASSERT_TRUE(samples[i] == 6000 || samples[i] == -6000) << i;
        if (i > 0 && samples[i] != samples[i - 1]) ++edges;
    }
    // 1193.18 Hz over 314 samples of 1/44100 s: 8.5 periods, two edges each.
    EXPECT_EQ(edges, 16);
    EXPECT_EQ(tick(synthesis, 0, false), Samples(315, 0)); // a hard silence stops at once
}

// A reset phase would restart every tone high; carried on, the wave after a silence
// continues exactly where it stopped, as if the silence had been cut out.
TEST(SoundSynthesis, PhaseCarriesOnAcrossASilence) {
    SoundSynthesis interrupted;
    Samples heard = tick(interrupted, kTone, false);
    const std::size_t first_tone = heard.size();
    tick(interrupted, 0, false);
    const Samples after = tick(interrupted, kTone, false);
    heard.insert(heard.end(), after.begin(), after.end());

    SoundSynthesis continuous;
    Samples expected = tick(continuous, kTone, false);
    const Samples second = tick(continuous, kTone, false);
    expected.insert(expected.end(), second.begin(), second.end());

    const std::size_t common = std::min(heard.size(), expected.size());
    EXPECT_EQ(Samples(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(common)),
              Samples(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(common)));
    // The tone stopped just before its falling edge; a restarted wave would stay high
    // for half a period instead.
    EXPECT_EQ(heard[first_tone + 1], -6000);
}

TEST(SoundSynthesis, SoftModeRoundsTheEdgesAndLetsASilenceDieAway) {
    SoundSynthesis synthesis;
    const Samples tone = tick(synthesis, kTone, true);
    EXPECT_LE(largest_step(tone), 3600); // the hard wave jumps by 12000
    for (const std::int16_t s : tone) ASSERT_LE(std::abs(s), 6000);

    const Samples silence = tick(synthesis, 0, true);
    // No jump to 0: the first silent sample follows on from the tone's last one ...
    EXPECT_NE(silence.front(), 0);
    EXPECT_LE(std::abs(silence.front() - tone.back()), 3600);
    // ... and the level then falls away to nothing within the tick.
    EXPECT_LT(std::abs(silence[40]), std::abs(silence.front()));
    EXPECT_EQ(silence.back(), 0);
}

TEST(SoundSynthesis, SwitchingModesInTheMiddleOfAToneContinuesSmoothly) {
    SoundSynthesis synthesis;
    const Samples hard = tick(synthesis, kTone, false);
    const Samples soft = tick(synthesis, kTone, true);
    // The filter followed the hard wave, so it starts from its level rather than from 0.
    EXPECT_LE(std::abs(soft.front() - hard.back()), 3600);
    EXPECT_LE(largest_step(soft), 3600);
}

} // namespace
} // namespace keld
