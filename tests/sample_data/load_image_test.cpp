#include <gtest/gtest.h>

#include "dosexe/analysis.h"
#include "dosexe/lzexe.h"
#include "formats/crc32.h"
#include "tests/support/temp_folder.h"
#include "tools/encoders/lzexe_packer.h"
#include "tools/sample_data/catalogue.h"
#include "tools/sample_data/image_layout.h"
#include "tools/sample_data/load_image.h"
#include "tools/sample_data/sample_data.h"
#include "tools/sample_data/sounds.h"

namespace keld::sample {
namespace {

const gw2::Bytes& image() {
    static const gw2::Bytes built = build_load_image();
    return built;
}

TEST(SampleLoadImage, HasTheSupportedSizeAndChecksumThroughBytesTheProgramNeverReads) {
    ASSERT_EQ(image().size(), gw2::kSupportedImageSize);
    EXPECT_EQ(gw2::crc32(image()), gw2::kSupportedImageCrc);
    // The patch lies in bytes 32 to 127 of a sprite record.
    const std::size_t in_record = (kCrcPatchOffset - kSpriteTableOffset) % kSpriteRecordSize;
    EXPECT_GE(in_record, 32u);
    EXPECT_LE(in_record + 4, kSpriteRecordSize);
    EXPECT_LT(kCrcPatchOffset, kSpriteTableOffset + kSpriteRecordSize * kSpriteCount);
}

TEST(SampleLoadImage, PacksIntoAnExecutableThatUnpacksToTheImageWithMatches) {
    const gw2::Bytes exe = make_velt_exe();
    EXPECT_EQ(gw2::lzexe_unpack(exe), image());
    // Literals alone would take more room than the image itself.
    EXPECT_LT(exe.size(), image().size() / 4);
}

TEST(SampleLoadImage, AnalysesAsTheSupportedRelease) {
    gw2::test::TempFolder folder;
    write_sample_data(folder.path());
    const gw2::ExeData data = gw2::analyse_exe(folder.path() / "VELT.EXE");
    EXPECT_EQ(data.image, image());
    EXPECT_EQ(data.tile8_count, kTile8Count);
    ASSERT_EQ(data.bitmaps.size(), static_cast<std::size_t>(kBitmapCount));
    EXPECT_EQ(data.bitmaps[0].width, kDeathBitmapWidth);
    EXPECT_EQ(data.bitmaps[40].width, kEndingWidth);
    EXPECT_EQ(data.bitmaps[40].height, kEndingHeight);
    // A line of text is ten pixels apart, so the font must fit in ten rows.
    EXPECT_GT(data.font.height, 6);
    EXPECT_LE(data.font.height, 10);
    for (int c = 32; c < 127; ++c) EXPECT_GT(data.font.widths[static_cast<std::size_t>(c)], 0) << c;
    EXPECT_EQ(data.font.widths[10], 0);
}

TEST(SampleLoadImage, HasEverySoundTheGamePlays) {
    const auto sounds = make_sounds();
    ASSERT_GE(sounds.size(), 24u);
    for (std::size_t n = 2; n <= 24; ++n) {
        SCOPED_TRACE("sound " + std::to_string(n));
        const SpeakerSound& sound = sounds[n - 1];
        EXPECT_FALSE(sound.values.empty());
        EXPECT_LE(sound.name.size(), 12u);
        EXPECT_LT(sound.values.size(), 140u * 2) << "a sound of the game lasts under two seconds";
    }
    // The dying and the level's end are not cut short by the shots around them.
    EXPECT_GT(sounds[10 - 1].priority, sounds[5 - 1].priority);
    EXPECT_GT(sounds[11 - 1].priority, sounds[6 - 1].priority);
    EXPECT_GT(sounds[9 - 1].priority, sounds[16 - 1].priority);
}

} // namespace
} // namespace keld::sample
