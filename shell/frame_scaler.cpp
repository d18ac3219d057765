#include "shell/frame_scaler.h"

#include <algorithm>
#include <cstring>

#include "machine/machine.h"
#include "machine/video.h"

namespace keld {
namespace {

constexpr int kFrameWidth = Machine::kScreenWidth;
constexpr int kFrameHeight = Machine::kScreenHeight;
constexpr int kAreaHeight = 240; // the 4:3 area the 200 rows are stretched over

// The frame's pixel under the centre of window pixel `at`, counted over a destination of
// `length` pixels from `start`: floor((i + 0.5) × size / length), in whole numbers.
int source_under(int at, int start, int length, int size) {
    const std::int64_t i = at - start;
    if (i < 0 || i >= length) return -1;
    return static_cast<int>((2 * i + 1) * size / (2 * std::int64_t{length}));
}

} // namespace

PixelRect frame_destination(PixelSize window, bool square_pixels) {
    if (square_pixels) {
        const int scale = std::max(1, std::min(window.width / kFrameWidth, window.height / kFrameHeight));
        const int width = kFrameWidth * scale;
        const int height = kFrameHeight * scale;
        return {(window.width - width) / 2, (window.height - height) / 2, width, height};
    }
    // Wider than 4:3: bars left and right; else above and below.
    const std::int64_t wide = std::int64_t{window.width} * kAreaHeight;
    const std::int64_t tall = std::int64_t{window.height} * kFrameWidth;
    if (wide > tall) {
        const int width = static_cast<int>(tall / kAreaHeight);
        return {(window.width - width) / 2, 0, width, window.height};
    }
    const int height = static_cast<int>(wide / kFrameWidth);
    return {0, (window.height - height) / 2, window.width, height};
}

std::array<std::uint32_t, 16> window_colours(const std::array<std::uint8_t, 16>& palette, const WindowPixels& format) {
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const Rgb colour = EGA_COLOURS[ega_colour_of_register(palette[i])];
        colours[i] = std::uint32_t{colour.r} << format.red_shift | std::uint32_t{colour.g} << format.green_shift |
                     std::uint32_t{colour.b} << format.blue_shift | format.opaque_bits;
    }
    return colours;
}

void FrameScaler::plan(const WindowPixels& target, const PixelRect& destination) {
    const PixelSize size{target.width, target.height};
    if (destination == planned_for_ && size.width == planned_size_.width && size.height == planned_size_.height &&
        !columns_.empty())
        return;
    columns_.resize(static_cast<std::size_t>(target.width));
    rows_.resize(static_cast<std::size_t>(target.height));
    for (int x = 0; x < target.width; ++x)
        columns_[static_cast<std::size_t>(x)] = source_under(x, destination.x, destination.width, kFrameWidth);
    for (int y = 0; y < target.height; ++y)
        rows_[static_cast<std::size_t>(y)] = source_under(y, destination.y, destination.height, kFrameHeight);
    planned_for_ = destination;
    planned_size_ = size;
}

void FrameScaler::draw(std::span<const std::uint8_t> indices, const std::array<std::uint8_t, 16>& palette,
                       const WindowPixels& target, const PixelRect& destination) {
    if (target.pixels == nullptr || target.width <= 0 || target.height <= 0) return;
    plan(target, destination);
    const std::array<std::uint32_t, 16> colours = window_colours(palette, target);
    const std::uint32_t black = target.opaque_bits;
    const bool has_frame = indices.size() == std::size_t{kFrameWidth} * kFrameHeight;
    const auto row_at = [&target](int y) {
        return reinterpret_cast<std::uint32_t*>(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch);
    };
    const auto row_bytes = static_cast<std::size_t>(target.width) * 4;
    for (int y = 0; y < target.height; ++y) {
        std::uint32_t* out = row_at(y);
        const int source_row = rows_[static_cast<std::size_t>(y)];
        // Most window rows repeat the one above: copied, not converted again.
        if (y > 0 && source_row == rows_[static_cast<std::size_t>(y) - 1]) {
            std::memcpy(out, row_at(y - 1), row_bytes);
            continue;
        }
        if (source_row < 0 || !has_frame) {
            std::fill(out, out + target.width, black);
            continue;
        }
        const std::uint8_t* source = indices.data() + static_cast<std::ptrdiff_t>(source_row) * kFrameWidth;
        for (int x = 0; x < target.width; ++x) {
            const int column = columns_[static_cast<std::size_t>(x)];
            out[x] = column < 0 ? black : colours[source[column] & 15];
        }
    }
}

} // namespace keld
