/*
 * Decodes the input as a level and checks that an accepted one has positive sides, at least two
 * layers and exactly width × height cells in both.
 */
#include <cstddef>
#include <cstdint>
#include <exception>

#include "formats/level.h"
#include "fuzz/formats/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const gw2::Bytes input(data, data + size);
    try {
        const gw2::Level level = gw2::decode_level(input);
        // Both sides are widened before multiplying, so large ones cannot overflow a 32-bit int.
        const auto cells = static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height);
        FUZZ_CHECK(level.width > 0 && level.height > 0 && level.layer_count >= 2);
        FUZZ_CHECK(level.layer0.size() == cells && level.layer1.size() == cells);
        FUZZ_CHECK(cells <= static_cast<std::size_t>(level.layer_stride));
    } catch (const std::exception&) {
    }
    return 0;
}
