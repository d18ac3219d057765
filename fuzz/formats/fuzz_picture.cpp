/*
 * Decodes the input as a picture and checks that an accepted one has whole groups of 8 pixels per
 * row, a matching pixel count and only 16 colours. A height of zero passes.
 */
#include <cstddef>
#include <cstdint>
#include <exception>

#include "formats/picture.h"
#include "fuzz/formats/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const gw2::Bytes input(data, data + size);
    try {
        const gw2::Picture picture = gw2::decode_picture(input, "fuzz.GW2");
        FUZZ_CHECK(picture.width % 8 == 0 && picture.height >= 0);
        FUZZ_CHECK(picture.pixels.size() ==
                   static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
        for (const std::uint8_t pixel : picture.pixels) FUZZ_CHECK(pixel < 16);
    } catch (const std::exception&) {
    }
    return 0;
}
