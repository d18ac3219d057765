/*
 * Expands the input and holds accepted output to the size stored at byte 4 and to a limit set by
 * the input's length.
 */
#include <cstddef>
#include <cstdint>
#include <exception>

#include "formats/huff.h"
#include "fuzz/formats/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const gw2::Bytes input(data, data + size);
    try {
        const gw2::Bytes output = gw2::huff_expand(input);
        FUZZ_CHECK(output.size() == gw2::read_u32(input, 4));
        // Each output byte needs at least one bit after the first 1028 bytes: an input of 1030
        // yields at most 16.
        FUZZ_CHECK(output.size() <= (size - 1028) * 8);
    } catch (const std::exception&) {
    }
    return 0;
}
