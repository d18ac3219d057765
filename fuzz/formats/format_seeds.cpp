// Writes small seed corpora for the format fuzzers, made by our own encoders.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tools/encoders/huff_writer.h"
#include "tools/encoders/level_writer.h"
#include "tools/encoders/picture_writer.h"

namespace {

namespace fs = std::filesystem;
using gw2::Bytes;

// Picture and tile seeds draw from this one engine, so the order of calls in main decides their
// bytes. The fixed seed keeps the corpus the same between runs.
std::mt19937 random_engine(2026);

Bytes random_indices(std::size_t size) {
    Bytes pixels(size);
    for (auto& pixel : pixels) pixel = static_cast<std::uint8_t>(random_engine() % 16);
    return pixels;
}

void write_seed(const fs::path& folder, const std::string& name, const Bytes& bytes) {
    // An output stream creates the file but not its folder, so the folder has to exist first.
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The inputs range from no symbols and a single repeated one to a short alphabet and all 256 byte
// values.
void huff_seeds(const fs::path& folder) {
    write_seed(folder, "empty", gw2::enc::huff_compress({}));
    write_seed(folder, "one-symbol", gw2::enc::huff_compress(Bytes(50, 7)));
    Bytes text;
    // The text has 12 characters, so i % 12 never reaches the terminating zero, and 600 bytes
    // repeat it 50 times.
    for (int i = 0; i < 600; ++i) text.push_back(static_cast<std::uint8_t>("HUFF streams"[i % 12]));
    write_seed(folder, "text", gw2::enc::huff_compress(text));
    Bytes every_value(512);
    // The cast wraps at 256, so the 512 bytes hold each value exactly twice and no symbol is more
    // frequent than another.
    for (std::size_t i = 0; i < every_value.size(); ++i) every_value[i] = static_cast<std::uint8_t>(i);
    write_seed(folder, "every-value", gw2::enc::huff_compress(every_value));
}

void level_seeds(const fs::path& folder) {
    const std::pair<int, int> sizes[] = {{1, 1}, {5, 3}, {32, 20}};
    for (const auto& [width, height] : sizes) {
        gw2::Level level;
        level.width = width;
        level.height = height;
        level.layer_count = width == 5 ? 3 : 2;
        const auto cells = static_cast<std::size_t>(width * height);
        for (std::size_t i = 0; i < cells; ++i) {
            // Every seventh cell holds the RLEW tag itself, which an RLEW stream cannot store as a
            // plain word. Between the tags, i / 6 makes short runs: cells 0 to 8 are tag, 0, 0, 0,
            // 0, 0, 1, tag, 1.
            level.layer0.push_back(static_cast<std::uint16_t>(i % 7 == 0 ? gw2::kLevelRlewTag : i / 6));
            // Mostly zeros, for long runs: in the 5 × 3 level only cell 11 is not zero.
            level.layer1.push_back(static_cast<std::uint16_t>(i % 11 == 0 ? i : 0));
        }
        write_seed(folder, "level-" + std::to_string(width) + "x" + std::to_string(height),
                   gw2::enc::write_level_file(level));
    }
}

void picture_seeds(const fs::path& folder) {
    // Widths are multiples of 8, as the picture fuzzer expects of a decoded picture; 0 × 0 covers
    // the one without pixels.
    const std::pair<int, int> sizes[] = {{0, 0}, {8, 1}, {16, 5}, {40, 24}};
    for (const auto& [width, height] : sizes) {
        const gw2::Picture picture{width, height, random_indices(static_cast<std::size_t>(width * height))};
        const std::string name = std::to_string(width) + "x" + std::to_string(height);
        write_seed(folder, "plain-" + name, gw2::enc::write_pic(picture));
        write_seed(folder, "huff-" + name, gw2::enc::write_pic_compressed(picture));
    }
}

void tile_seeds(const fs::path& folder) {
    for (const int count : {1, 3}) {
        // A tile is 256 colour indices, one byte each before encoding.
        const gw2::TileSet tiles{count, random_indices(static_cast<std::size_t>(count) * 256)};
        write_seed(folder, "tiles-" + std::to_string(count), gw2::enc::write_tiles(tiles));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: format_seeds DIR\n");
        return 2;
    }
    const fs::path root(argv[1]);
    huff_seeds(root / "huff");
    level_seeds(root / "level");
    picture_seeds(root / "picture");
    tile_seeds(root / "tiles");
    return 0;
}
