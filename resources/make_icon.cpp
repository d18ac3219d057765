// Writes the programs' icon file at build time, so that no image comes from outside.
// Usage: make_icon OUTPUT.ico
#include "resources/icon.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_icon OUTPUT.ico\n", stderr);
        return 2;
    }
    std::vector<keld::resources::IconImage> images;
    for (int size : {16, 32, 48}) images.push_back(keld::resources::draw_icon(size));
    const std::vector<std::uint8_t> bytes = keld::resources::encode_ico(images);
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
