/*
 * Unpacks the input and traps if the image exceeds 1 MiB; a standard exception counts as a
 * rejected file.
 */
#include <cstddef>
#include <cstdint>
#include <exception>

#include "dosexe/lzexe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const gw2::Bytes file(data, data + size);
    try {
        const gw2::Bytes image = gw2::lzexe_unpack(file);
        if (image.size() > 0x100000) __builtin_trap();
    } catch (const std::exception&) {
    }
    return 0;
}
