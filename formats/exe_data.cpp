/*
 * Reads a byte, a word or a zero-terminated string from the load image, turning a 16-bit data
 * segment offset into an image index by adding the segment's start.
 */
#include "formats/exe_data.h"

#include "formats/bytes.h"
#include "formats/load_image_layout.h"

namespace gw2 {

std::uint8_t ds_byte(const Bytes& image, std::uint16_t offset) { return image.at(kDataSegmentOffset + offset); }

std::string ds_string(const Bytes& image, std::uint16_t offset) {
    std::string text;
    // Stops at the zero byte or at the image's end, so an offset past the end gives an empty
    // string.
    for (std::size_t i = kDataSegmentOffset + offset; i < image.size() && image[i] != 0; ++i)
        text.push_back(static_cast<char>(image[i]));
    return text;
}

std::uint16_t ds_word(const Bytes& image, std::uint16_t offset) {
    return read_u16(image, kDataSegmentOffset + offset, kImagePastEnd);
}

} // namespace gw2
