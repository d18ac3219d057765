/*
 * Encodes colour indices as a PNG in memory through libpng, and lays tiles out as a sheet of such
 * indices. encode_png expands the indices to RGB or RGBA samples and points one row pointer at
 * each image row; a PngWriter then owns the libpng structures for that single encoding. Output
 * arrives through append_to_memory, and failures inside libpng's calls come back as a flag or a
 * longjmp, which PngWriter turns into C++ exceptions.
 */
#include "tools/keld_tool/png_writer.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <new>
#include <stdexcept>
#include <vector>

#include "formats/ega_colours.h"

namespace keld::tool {

namespace {

constexpr std::uint8_t kTransparent = 255;
constexpr int kTileSide = 16;

struct MemoryOutput {
    gw2::Bytes bytes;
    bool out_of_memory = false;
};

void append_to_memory(png_structp png, png_bytep data, png_size_t size) {
    auto* output = static_cast<MemoryOutput*>(png_get_io_ptr(png));
    // An exception must not unwind through libpng's C frames, so the failure is only noted here.
    // Encoding carries on, and PngWriter::write throws once libpng has returned.
    try {
        output->bytes.insert(output->bytes.end(), data, data + size);
    } catch (const std::bad_alloc&) {
        output->out_of_memory = true;
    }
}

// Given a null flush function, libpng would fall back on its own, which expects the io pointer to
// be a FILE.
void flush_nothing(png_structp) {}
void ignore_warning(png_structp, png_const_charp) {}

// Holds no C++ object of its own, so libpng's longjmp on an error skips no destructor.
bool write_png(png_structp png, png_infop info, png_bytepp rows, png_uint_32 width, png_uint_32 height,
               int colour_type) {
    // Returns 0 when first called and nonzero when libpng jumps back on an error, so it must
    // precede the libpng calls below.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, width, height, 8, colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

class PngWriter {
public:
    // The null error handler selects libpng's default one, which ends in the longjmp that
    // write_png expects.
    PngWriter() : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignore_warning)) {
        if (png_ != nullptr) info_ = png_create_info_struct(png_);
        if (png_ == nullptr || info_ == nullptr) {
            // The destructor does not run when a constructor throws, so whatever was created is
            // released here; null structures are accepted.
            png_destroy_write_struct(&png_, &info_);
            throw std::bad_alloc();
        }
    }
    ~PngWriter() { png_destroy_write_struct(&png_, &info_); }
    // A copy would destroy the same libpng structures a second time.
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    gw2::Bytes write(std::vector<png_bytep>& rows, int width, int height, bool alpha) {
        MemoryOutput output;
        png_set_write_fn(png_, &output, append_to_memory, flush_nothing);
        const bool written =
            write_png(png_, info_, rows.data(), static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                      alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
        // Tested apart from the result, because a failed append does not make write_png return
        // false.
        if (output.out_of_memory) throw std::bad_alloc();
        if (!written) throw std::runtime_error("PNG encoding failed");
        return std::move(output.bytes);
    }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

} // namespace

gw2::Bytes encode_png(const gw2::Bytes& indices, int width, int height) {
    if (width <= 0 || height <= 0) throw std::runtime_error("an empty image cannot be written as PNG");
    const auto pixel_count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (indices.size() != pixel_count) throw std::invalid_argument("image is not width x height pixels");

    const bool alpha = std::find(indices.begin(), indices.end(), kTransparent) != indices.end();
    // One transparent pixel gives the whole image four channels: indices 255 and 4 in a 2 × 1
    // image take 8 samples, the first four of them 0.
    const std::size_t channels = alpha ? 4 : 3;
    gw2::Bytes samples(pixel_count * channels);
    for (std::size_t i = 0; i < pixel_count; ++i) {
        std::uint8_t* sample = &samples[i * channels];
        if (indices[i] == kTransparent) {
            std::fill_n(sample, channels, std::uint8_t{0});
            continue;
        }
        const gw2::Rgb colour = gw2::EGA_COLOURS[indices[i] & 15];
        sample[0] = colour.r;
        sample[1] = colour.g;
        sample[2] = colour.b;
        if (alpha) sample[3] = 255;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        // The rows point into samples, which must be neither resized nor destroyed before write()
        // returns.
        rows[y] = &samples[y * static_cast<std::size_t>(width) * channels];
    }
    PngWriter writer;
    return writer.write(rows, width, height, alpha);
}

gw2::Bytes tile_sheet(const gw2::Bytes& tile_pixels, int count, int per_row, int& width, int& height) {
    // Fewer tiles than per_row give a narrower sheet. With 40 tiles at 16 per row it is 256 × 48
    // pixels, and the last 8 cells keep the transparent fill. per_row must be above 0; a count of
    // 0 gives an empty sheet, which encode_png refuses.
    const int columns = std::min(count, per_row);
    const int tile_rows = (count + per_row - 1) / per_row;
    width = columns * kTileSide;
    height = tile_rows * kTileSide;
    gw2::Bytes sheet(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kTransparent);
    for (int t = 0; t < count; ++t) {
        const int left = t % per_row * kTileSide;
        const int top = t / per_row * kTileSide;
        for (int y = 0; y < kTileSide; ++y) {
            // Tiles lie one after another, 256 bytes each, so row 3 of tile 2 starts at (2 * 16 +
            // 3) * 16 = 560. tile_pixels must hold count * 256 bytes.
            const auto from = tile_pixels.begin() + (t * kTileSide + y) * kTileSide;
            std::copy(from, from + kTileSide, sheet.begin() + (static_cast<std::ptrdiff_t>(top + y) * width + left));
        }
    }
    return sheet;
}

} // namespace keld::tool
