// Each decoder on inputs of the game's sizes: output bytes per second, and the ratio of
// that to a plain memcpy of the same number of bytes, timed in the same process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>

#include "formats/huff.h"
#include "formats/level.h"
#include "formats/picture.h"
#include "tools/encoders/huff_writer.h"
#include "tools/encoders/level_writer.h"
#include "tools/encoders/picture_writer.h"
#include "tools/encoders/sprite_writer.h"

namespace {

using gw2::Bytes;

constexpr std::size_t kSpriteFileBytes = 60 * 1024; // the compressed size we aim for

double memcpy_bytes_per_second(std::size_t size) {
    const Bytes from(size, 0x5A);
    Bytes to(size);
    using Clock = std::chrono::steady_clock;
    std::size_t copies = 0;
    const auto start = Clock::now();
    auto elapsed = Clock::duration::zero();
    while (elapsed < std::chrono::milliseconds(100)) {
        for (int i = 0; i < 16; ++i, ++copies) {
            std::memcpy(to.data(), from.data(), size);
            benchmark::ClobberMemory();
        }
        elapsed = Clock::now() - start;
    }
    return static_cast<double>(copies * size) / std::chrono::duration<double>(elapsed).count();
}

// Runs `decode` for every iteration and reports `output_bytes` per run as bytes per
// second of wall-clock time, with their ratio to memcpy's rate measured the same way.
template <typename Decode>
void run_and_report(benchmark::State& state, std::size_t output_bytes, Decode decode) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(decode());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double decoded_per_second =
        static_cast<double>(state.iterations()) * static_cast<double>(output_bytes) / seconds;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(output_bytes));
    state.counters["memcpy_ratio"] = decoded_per_second / memcpy_bytes_per_second(output_bytes);
}

std::mt19937 random_engine(42);

Bytes random_indices(std::size_t size) {
    Bytes pixels(size);
    for (auto& pixel : pixels) pixel = static_cast<std::uint8_t>(random_engine() % 16);
    return pixels;
}

// Sprites of 32 × 32: a disc of few colours on a transparent ground, added until the
// compressed file reaches the size of the game's larger sprite files.
Bytes sprite_file() {
    std::vector<gw2::Sprite> sprites;
    Bytes file;
    while (file.size() < kSpriteFileBytes) {
        for (int batch = 0; batch < 16; ++batch) {
            gw2::Sprite sprite;
            sprite.width = 32;
            sprite.height = 32;
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    const bool inside = (x - 16) * (x - 16) + (y - 16) * (y - 16) < 196;
                    const auto colour =
                        static_cast<std::uint8_t>(random_engine() % 6 + static_cast<unsigned>(y / 8) * 2);
                    sprite.pixels.push_back(inside ? colour : gw2::Sprite::kTransparent);
                }
            }
            sprites.push_back(std::move(sprite));
        }
        file = gw2::enc::write_sprite_file(sprites);
    }
    return file;
}

void BM_HuffExpandSpriteFile(benchmark::State& state) {
    const Bytes file = sprite_file();
    const std::size_t output = gw2::huff_expand(file).size();
    state.counters["compressed_bytes"] = static_cast<double>(file.size());
    run_and_report(state, output, [&] { return gw2::huff_expand(file); });
}
BENCHMARK(BM_HuffExpandSpriteFile)->UseRealTime();

void BM_DecodeLevel128x100(benchmark::State& state) {
    gw2::Level level;
    level.width = 128;
    level.height = 100;
    for (std::size_t i = 0; i < 12800; ++i) {
        // Rows of walls and floors with runs, and a sparse info layer.
        level.layer0.push_back(static_cast<std::uint16_t>(i % 128 < 64 ? i / 640 : random_engine() % 200));
        level.layer1.push_back(static_cast<std::uint16_t>(random_engine() % 40 == 0 ? random_engine() % 100 : 0));
    }
    const Bytes file = gw2::enc::write_level_file(level);
    state.counters["file_bytes"] = static_cast<double>(file.size());
    run_and_report(state, 2 * 12800 * sizeof(std::uint16_t), [&] { return gw2::decode_level(file); });
}
BENCHMARK(BM_DecodeLevel128x100)->UseRealTime();

void BM_DecodePicture320x200(benchmark::State& state) {
    const bool compressed = state.range(0) != 0;
    const gw2::Picture picture{320, 200, random_indices(320 * 200)};
    const Bytes file = compressed ? gw2::enc::write_pic_compressed(picture) : gw2::enc::write_pic(picture);
    state.SetLabel(compressed ? "HUFF-compressed" : "plain");
    run_and_report(state, 320 * 200, [&] { return gw2::decode_picture(file, "TITLE1.GW2"); });
}
BENCHMARK(BM_DecodePicture320x200)->Arg(0)->Arg(1)->UseRealTime();

void BM_DecodeTiles1000(benchmark::State& state) {
    const gw2::TileSet tiles{1000, random_indices(1000 * 256)};
    const Bytes file = gw2::enc::write_tiles(tiles);
    run_and_report(state, 1000 * 256, [&] { return gw2::decode_tiles(file); });
}
BENCHMARK(BM_DecodeTiles1000)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
