#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/file_io.h"

namespace gw2 {

// What the game plays from in its executable besides the game tables: the executable
// analysis decodes it, the data set carries it.
struct Bitmap {
    std::int32_t width = 0; // pixels
    std::int32_t height = 0;
    Bytes pixels; // colour indices, row-major
    std::string name;

    bool operator==(const Bitmap&) const = default;
};

struct Font {
    std::int32_t height = 0; // rows
    std::array<std::uint8_t, 256> widths{};
    std::array<Bytes, 256> glyphs; // height × widths[c] values of 0 or 1, row-major

    bool operator==(const Font&) const = default;
};

struct Sound {
    std::string name;
    std::uint8_t priority = 0;
    std::vector<std::uint16_t> values; // timer divisors, 0 = silence

    bool operator==(const Sound&) const = default;
};

struct ExeData {
    Bytes image; // the load image
    std::int32_t tile8_count = 0;
    Bytes tiles8; // tile g is bytes 64g to 64g + 63: 8 rows of 8 colour indices
    std::vector<Bitmap> bitmaps;
    Font font;
    std::vector<Sound> sound_table; // entry 0 is an empty placeholder

    bool operator==(const ExeData&) const = default;
};

// Reads from the game's data segment (image offset kDataSegmentOffset + offset).
std::uint8_t ds_byte(const Bytes& image, std::uint16_t offset);  // std::out_of_range past the end
std::string ds_string(const Bytes& image, std::uint16_t offset); // never fails
std::uint16_t ds_word(const Bytes& image, std::uint16_t offset); // Error past the end

} // namespace gw2
