/*
 * Places the frame in the window and scales it there in software. Each draw first has plan work
 * out which frame pixels every window column and row shows; that result is kept until the window
 * size, destination or scaling changes. The palette is turned into window colours on each draw, so
 * a new palette needs no new plan. Window rows are then blackened, copied from the row above, or
 * written by draw_row from the planned taps.
 */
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

using Tap = FrameScaler::Tap;

// The frame's pixel under the centre of window pixel `at`, counted over a destination of
// `length` pixels from `start`: floor((i + 0.5) × size / length), in whole numbers.
Tap nearest_tap(int at, int start, int length, int size) {
    const std::int64_t i = at - start;
    if (i < 0 || i >= length) return {};
    // Doubling both sides keeps the half pixel in whole numbers. With 320 pixels over 960, i = 4
    // gives 9 × 320 / 1920 = 1.5, so pixel 1. As i stays below length, the result stays below
    // size.
    const auto source = static_cast<int>((2 * i + 1) * size / (2 * std::int64_t{length}));
    return {source, source, 0};
}

// Through the image scaled by the whole factor: the centre of window pixel `at` lies
// between two of its pixels' centres, at (i + 0.5) × size × factor / length − 0.5, and a
// linear filter mixes them by the distance (in 1/256ths); both belong to frame pixels.
Tap sharp_tap(int at, int start, int length, int size, int factor) {
    const std::int64_t i = at - start;
    if (i < 0 || i >= length) return {};
    const std::int64_t scaled = std::int64_t{size} * factor;
    // Position is in 1/256ths of a scaled pixel; the lower bound catches window pixels left of the
    // first centre. With size 200, factor 2 and length 500, i = 2 gives 5 × 400 × 128 / 500 − 128
    // = 384: scaled pixel 1 with weight 128, so frame pixels 0 and 1 are mixed half and half.
    const std::int64_t position = std::max<std::int64_t>(0, (2 * i + 1) * scaled * 128 / length - 128);
    const auto first = static_cast<int>(std::min(position >> 8, scaled - 1));
    // Past the last centre there is no further pixel to mix in: second stays on the last one and
    // the weight becomes 0.
    const int second = static_cast<int>(std::min<std::int64_t>(first + 1, scaled - 1));
    const auto weight = static_cast<int>(position & 255);
    const Tap tap{first / factor, second / factor, first == second ? 0 : weight};
    // Two scaled pixels cut from one frame pixel have the same colour. Dropping the weight makes
    // such taps compare equal, which lets draw copy rows and plan recognise unmixed columns.
    return tap.first == tap.second ? Tap{tap.first, tap.first, 0} : tap;
}

std::uint32_t channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 255u; }

// The two colours mixed, the second by weight / 256, channel by channel.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, int weight, const WindowPixels& format) {
    if (weight == 0 || a == b) return a;
    const auto w = static_cast<std::uint32_t>(weight);
    const auto one = [&](int shift) {
        // The weights add up to 256 and 128 rounds to nearest. The largest sum, 255 × 256 + 128,
        // still gives 255, so no channel spills into its neighbour.
        return ((channel(a, shift) * (256 - w) + channel(b, shift) * w + 128) >> 8) << shift;
    };
    return one(format.red_shift) | one(format.green_shift) | one(format.blue_shift) | format.opaque_bits;
}

} // namespace

PixelRect frame_destination(PixelSize window, bool square_pixels) {
    if (square_pixels) {
        // A 1000×700 window gives min(3, 3) = 3: 960×600 at (20, 50). In a window smaller than the
        // frame the scale stays 1 and the offsets turn negative, which crops the frame evenly on
        // both sides.
        const int scale = std::max(1, std::min(window.width / kFrameWidth, window.height / kFrameHeight));
        const int width = kFrameWidth * scale;
        const int height = kFrameHeight * scale;
        return {(window.width - width) / 2, (window.height - height) / 2, width, height};
    }
    // Wider than 4:3: bars left and right; else above and below.
    const std::int64_t wide = std::int64_t{window.width} * kAreaHeight;
    const std::int64_t tall = std::int64_t{window.height} * kFrameWidth;
    // Compares width / height with 320 / 240 without dividing. For 1920×1080 wide is 460800 and
    // tall 345600, so the width becomes 345600 / 240 = 1440, with bars of 240.
    if (wide > tall) {
        const int width = static_cast<int>(tall / kAreaHeight);
        return {(window.width - width) / 2, 0, width, window.height};
    }
    const int height = static_cast<int>(wide / kFrameWidth);
    return {0, (window.height - height) / 2, window.width, height};
}

FrameScaling sharp_scaling(const PixelRect& destination) {
    // The two factors may differ: 1440×1080 gives 4 across and 5 down. The lower bound of 1
    // matters because sharp_tap divides by the factor.
    return {std::max(1, destination.width / kFrameWidth), std::max(1, destination.height / kFrameHeight)};
}

std::array<std::uint32_t, 16> window_colours(const std::array<std::uint8_t, 16>& palette, const WindowPixels& format) {
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Each index goes through its palette register to an EGA colour, then into the channel
        // positions of the window's format.
        const Rgb colour = EGA_COLOURS[ega_colour_of_register(palette[i])];
        colours[i] = std::uint32_t{colour.r} << format.red_shift | std::uint32_t{colour.g} << format.green_shift |
                     std::uint32_t{colour.b} << format.blue_shift | format.opaque_bits;
    }
    return colours;
}

void FrameScaler::plan(const WindowPixels& target, const PixelRect& destination, const FrameScaling& scaling) {
    const PixelSize size{target.width, target.height};
    // The taps hold positions only, so neither palette nor pixel format is compared. The check for
    // empty columns forces the first plan even if the request equals the members' initial values.
    if (destination == planned_for_ && size.width == planned_size_.width && size.height == planned_size_.height &&
        scaling == planned_scaling_ && !columns_.empty())
        return;
    const auto tap = [&scaling](int at, int start, int length, int frame_size, int factor) {
        return scaling.smooth() ? sharp_tap(at, start, length, frame_size, factor)
                                : nearest_tap(at, start, length, frame_size);
    };
    // The tables span the whole window, bars included; there the taps keep first at -1, which is
    // drawn black.
    columns_.resize(static_cast<std::size_t>(target.width));
    rows_.resize(static_cast<std::size_t>(target.height));
    for (int x = 0; x < target.width; ++x)
        columns_[static_cast<std::size_t>(x)] = tap(x, destination.x, destination.width, kFrameWidth, scaling.whole_x);
    for (int y = 0; y < target.height; ++y)
        rows_[static_cast<std::size_t>(y)] = tap(y, destination.y, destination.height, kFrameHeight, scaling.whole_y);
    // Columns in the bars have weight 0 as well, so they do not rule out the quicker paths of
    // draw_row.
    columns_unmixed_ =
        std::all_of(columns_.begin(), columns_.end(), [](const Tap& column) { return column.weight == 0; });
    planned_for_ = destination;
    planned_size_ = size;
    planned_scaling_ = scaling;
}

void FrameScaler::draw_row(std::uint32_t* out, int width, std::span<const std::uint8_t> indices, const Tap& row,
                           const std::array<std::uint32_t, 16>& colours, std::uint32_t black,
                           const WindowPixels& format) const {
    // The caller must pass a row inside the frame and a complete frame: neither is checked here.
    // When the row is unmixed, lower is not needed.
    const std::uint8_t* upper = indices.data() + static_cast<std::ptrdiff_t>(row.first) * kFrameWidth;
    const std::uint8_t* lower = indices.data() + static_cast<std::ptrdiff_t>(row.second) * kFrameWidth;
    if (columns_unmixed_ && row.weight == 0) {
        for (int x = 0; x < width; ++x) {
            const int column = columns_[static_cast<std::size_t>(x)].first;
            // The mask keeps the index within the 16 colours whatever the byte holds.
            out[x] = column < 0 ? black : colours[upper[column] & 15];
        }
        return;
    }
    if (columns_unmixed_) {
        // Only the rows mix, by one weight: the 256 mixtures of two colours, once.
        std::array<std::uint32_t, 256> mixed{};
        for (std::size_t i = 0; i < mixed.size(); ++i)
            mixed[i] = mix(colours[i >> 4], colours[i & 15], row.weight, format);
        for (int x = 0; x < width; ++x) {
            const int column = columns_[static_cast<std::size_t>(x)].first;
            // The upper pixel fills the high four bits and the lower one the low four, as in the
            // table's loop: colours 3 and 10 meet at 3 × 16 + 10 = 58.
            out[x] = column < 0 ? black : mixed[(upper[column] & 15u) << 4 | (lower[column] & 15u)];
        }
        return;
    }
    for (int x = 0; x < width; ++x) {
        const Tap& column = columns_[static_cast<std::size_t>(x)];
        if (column.first < 0) {
            out[x] = black;
            continue;
        }
        // Mixes across in the upper row first, then across in the lower row, and last the two
        // results downwards by the row's weight.
        const std::uint32_t top =
            mix(colours[upper[column.first] & 15], colours[upper[column.second] & 15], column.weight, format);
        if (row.weight == 0) {
            out[x] = top;
            continue;
        }
        const std::uint32_t bottom =
            mix(colours[lower[column.first] & 15], colours[lower[column.second] & 15], column.weight, format);
        out[x] = mix(top, bottom, row.weight, format);
    }
}

void FrameScaler::draw(std::span<const std::uint8_t> indices, const std::array<std::uint8_t, 16>& palette,
                       const WindowPixels& target, const PixelRect& destination, const FrameScaling& scaling) {
    if (target.pixels == nullptr || target.width <= 0 || target.height <= 0) return;
    plan(target, destination, scaling);
    const std::array<std::uint32_t, 16> colours = window_colours(palette, target);
    const std::uint32_t black = target.opaque_bits;
    // Indices of any other size count as no frame, so draw_row cannot read past their end.
    const bool has_frame = indices.size() == std::size_t{kFrameWidth} * kFrameHeight;
    const auto row_at = [&target](int y) {
        return reinterpret_cast<std::uint32_t*>(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch);
    };
    const auto row_bytes = static_cast<std::size_t>(target.width) * 4;
    for (int y = 0; y < target.height; ++y) {
        std::uint32_t* out = row_at(y);
        const Tap& row = rows_[static_cast<std::size_t>(y)];
        // Most window rows repeat the one above: copied, not converted again.
        if (y > 0 && row == rows_[static_cast<std::size_t>(y) - 1]) {
            // The columns are the same for the whole window, so equal row taps mean equal pixels.
            // The row above is already finished, as rows are written from the top down.
            std::memcpy(out, row_at(y - 1), row_bytes);
        } else if (row.first < 0 || !has_frame) {
            std::fill(out, out + target.width, black);
        } else {
            draw_row(out, target.width, indices, row, colours, black, target);
        }
    }
}

} // namespace keld
