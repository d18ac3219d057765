/*
 * Decodes the input as tiles and checks that an accepted one leaves no bytes over.
 */
#include <cstddef>
#include <cstdint>
#include <exception>

#include "formats/picture.h"
#include "fuzz/formats/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const gw2::Bytes input(data, data + size);
    try {
        const gw2::TileSet tiles = gw2::decode_tiles(input);
        FUZZ_CHECK(static_cast<std::size_t>(tiles.count) * 128 == size);
        // Two pixels come from each input byte: 384 bytes make 3 tiles and 768 pixels.
        FUZZ_CHECK(tiles.pixels.size() == size * 2);
        for (const std::uint8_t pixel : tiles.pixels) FUZZ_CHECK(pixel < 16);
    } catch (const std::exception&) {
    }
    return 0;
}
