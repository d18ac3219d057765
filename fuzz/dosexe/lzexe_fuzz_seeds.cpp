// Usage: lzexe_fuzz_seeds FOLDER — writes a few small packed files as a starting corpus.
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "tools/encoders/lzexe_packer.h"

namespace {

void write(const std::string& path, const gw2::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Mixes fresh values 0 to 15 with copies of earlier bytes, so the packer meets both literals and
// matches. A fixed seed gives the same bytes each run. The result can pass `size` by up to 20: a
// 21-byte copy begun at 299 of 300 ends at 320.
gw2::Bytes repetitive(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    gw2::Bytes bytes;
    while (bytes.size() < size) {
        if (bytes.size() < 8 || random() % 3 == 0) {
            bytes.push_back(static_cast<std::uint8_t>(random() % 16));
        } else {
            const std::size_t distance = 1 + random() % bytes.size();
            // The size grows with each push, so the source moves along with the end. A copy may
            // therefore be longer than its distance: distance 1 repeats the last byte.
            for (std::size_t n = 2 + random() % 20; n > 0; --n) bytes.push_back(bytes[bytes.size() - distance]);
        }
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lzexe_fuzz_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    write(folder + "/empty", gw2::enc::lzexe_pack({}));
    write(folder + "/small", gw2::enc::lzexe_pack(repetitive(300, 1)));
    write(folder + "/markers", gw2::enc::lzexe_pack(repetitive(600, 2), {.segment_marker_every = 100}));
    write(folder + "/long", gw2::enc::lzexe_pack(gw2::Bytes(2000, 7)));
    return 0;
}
