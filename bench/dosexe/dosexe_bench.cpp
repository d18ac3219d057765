// Unpacking and analysing an image of the release's size, against a plain copy of as
// many bytes in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "dosexe/analysis.h"
#include "dosexe/lzexe.h"
#include "tests/dosexe/test_image.h"
#include "tools/encoders/lzexe_packer.h"

namespace {

// Runs of short random strings and repeats, like code and data: roughly what a packer meets.
void fill_mixed(gw2::Bytes& image, std::size_t from, std::size_t to, unsigned seed) {
    // A fixed seed gives the same bytes in every run, so timings of different runs compare the
    // same input.
    std::mt19937 random(seed);
    std::size_t at = from;
    while (at < to) {
        // The first 16 bytes are always literals, so that a repeat has something to copy from;
        // after that about one step in three is a literal.
        if (at - from < 16 || random() % 3 == 0) {
            image[at++] = static_cast<std::uint8_t>(random() % 64);
        } else {
            // The distance runs from 1 to the bytes written so far, at most 4000, so a copy never
            // reaches back before from. With 16 bytes written it is 1 to 16.
            const std::size_t distance = 1 + random() % std::min<std::size_t>(at - from, 4000);
            // Copies 2 to 31 bytes, cut off at to. Going forward byte by byte lets a copy overlap
            // its own output: distance 1 and length 5 repeat the previous byte five times.
            for (std::size_t n = 2 + random() % 30; n > 0 && at < to; --n, ++at) image[at] = image[at - distance];
        }
    }
}

const gw2::Bytes& release_image() {
    static const gw2::Bytes image = [] {
        gw2::Bytes bytes = test_image::make_image();
        fill_mixed(bytes, 0, test_image::kFontOffset, 1);
        fill_mixed(bytes, test_image::kGraphicsPlanesOffset + 4 * test_image::kPlaneSize, test_image::kSoundTableOffset,
                   2);
        fill_mixed(bytes, test_image::kDataSegmentOffset + 20000, bytes.size(), 3);
        // Comes after the fills, as it has to work on the final bytes.
        test_image::forge_release(bytes);
        return bytes;
    }();
    return image;
}

const gw2::Bytes& packed_release() {
    static const gw2::Bytes packed = gw2::enc::lzexe_pack(release_image());
    return packed;
}

void BM_Memcpy215360(benchmark::State& state) {
    const gw2::Bytes& source = release_image();
    // Allocated outside the loop, so only the copying is timed.
    gw2::Bytes target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        // Makes the compiler treat the copied bytes as read; otherwise it could drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.size()));
}
BENCHMARK(BM_Memcpy215360);

void BM_LzexeUnpack(benchmark::State& state) {
    // Fetched before the loop, which keeps the packing out of the measured time.
    const gw2::Bytes& packed = packed_release();
    state.counters["packed_bytes"] = static_cast<double>(packed.size());
    for (auto _ : state) {
        gw2::Bytes image = gw2::lzexe_unpack(packed);
        benchmark::DoNotOptimize(image.data());
    }
    // Counts unpacked bytes, not packed ones, so the rate can be set directly against that of the
    // memcpy benchmark.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(release_image().size()));
}
BENCHMARK(BM_LzexeUnpack);

void BM_LzexePack(benchmark::State& state) {
    for (auto _ : state) {
        gw2::Bytes packed = gw2::enc::lzexe_pack(release_image());
        benchmark::DoNotOptimize(packed.data());
    }
}
BENCHMARK(BM_LzexePack)->Unit(benchmark::kMillisecond);

// The whole analysis of VELT.EXE: reading, unpacking, release check, tables, graphics, font, sounds.
void BM_AnalyseExe(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "keld-bench-VELT.EXE";
    {
        // The inner block closes the stream, and so flushes the file, before the analysis opens
        // it.
        std::ofstream out(path, std::ios::binary);
        const gw2::Bytes& packed = packed_release();
        out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
    }
    for (auto _ : state) {
        gw2::ExeData data = gw2::analyse_exe(path);
        benchmark::DoNotOptimize(data.image.data());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_AnalyseExe)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
