// Writes the programs' icon as a PNG at build time, for the desktop's icon theme.
// Usage: make_icon_png SIZE OUTPUT.png
#include <stb_image_write.h>

#include <cstdio>
#include <string>

#include "resources/icon.h"

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size <= 0) {
        std::fputs("usage: make_icon_png SIZE OUTPUT.png\n", stderr);
        return 2;
    }
    const keld::resources::IconImage icon = keld::resources::draw_icon(size);
    std::FILE* file = std::fopen(argv[2], "wb");
    if (!file) {
        std::perror(argv[2]);
        return 1;
    }
    const auto write = [](void* context, void* data, int length) {
        std::fwrite(data, 1, static_cast<std::size_t>(length), static_cast<std::FILE*>(context));
    };
    const bool encoded = stbi_write_png_to_func(write, file, size, size, 4, icon.rgba.data(), size * 4) != 0;
    if (std::fclose(file) != 0 || !encoded) {
        std::perror(argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
