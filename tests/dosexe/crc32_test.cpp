/*
 * Checks the CRC-32 against known values, and checks that forge_crc32 can change four bytes so
 * that the whole buffer gets a chosen checksum.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "formats/crc32.h"
#include "tools/encoders/lzexe_packer.h"

namespace {

gw2::Bytes bytes_of(const std::string& text) { return gw2::Bytes(text.begin(), text.end()); }

TEST(Crc32, KnownValues) {
    EXPECT_EQ(gw2::crc32(gw2::Bytes{}), 0x00000000u);
    EXPECT_EQ(gw2::crc32(bytes_of("123456789")), 0xCBF43926u);
    EXPECT_EQ(gw2::crc32(bytes_of("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
}

TEST(ForgeCrc32, HitsTheTargetAtAnyPosition) {
    std::mt19937 random(7);
    gw2::Bytes bytes(1000);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    // 996 is the last position with four of the 1000 bytes left. The rounds share one buffer, so
    // later ones start from bytes already forged.
    for (std::size_t position : {std::size_t{0}, std::size_t{1}, std::size_t{500}, std::size_t{996}}) {
        for (std::uint32_t target : {0u, 0xE7C07BB3u, 0xFFFFFFFFu}) {
            gw2::enc::forge_crc32(bytes, position, target);
            EXPECT_EQ(gw2::crc32(bytes), target) << position;
        }
    }
    gw2::Bytes four(4);
    gw2::enc::forge_crc32(four, 0, 0x12345678u);
    EXPECT_EQ(gw2::crc32(four), 0x12345678u);
}

TEST(ForgeCrc32, RefusesAPositionWithoutFourBytes) {
    gw2::Bytes bytes(10);
    // Position 7 leaves three bytes; 11 lies past the end, where an unsigned 10 - 11 would wrap to
    // a huge count.
    EXPECT_THROW(gw2::enc::forge_crc32(bytes, 7, 0), std::invalid_argument);
    EXPECT_THROW(gw2::enc::forge_crc32(bytes, 11, 0), std::invalid_argument);
}

} // namespace
