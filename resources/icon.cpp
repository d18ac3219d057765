/*
 * Draws the icon by working out each pixel's colour from shapes laid out in units, then packs
 * finished images into the bytes of an .ico file. draw_icon asks colour_at about each pixel's
 * centre; the shapes are tested front to back and the first hit decides, so the order of the tests
 * is the layering. encode_ico writes the directory entries first and the image data after them in
 * the same order, with image_bytes supplying the sizes and offsets that tie the two together.
 */
#include "resources/icon.h"

#include <array>
#include <cmath>

namespace keld::resources {

namespace {

struct Colour {
    std::uint8_t r, g, b;
};

constexpr Colour kSkyTop{10, 18, 56};
constexpr Colour kSkyBottom{32, 54, 112};
constexpr Colour kStar{226, 230, 255};
constexpr Colour kMoon{246, 238, 178};
constexpr Colour kGrass{47, 138, 58};
constexpr Colour kGrassEdge{74, 168, 78};
constexpr Colour kHouse{0, 0, 0};
constexpr Colour kWindow{255, 212, 72};
constexpr Colour kDoor{138, 90, 44};
constexpr Colour kRim{6, 10, 32};

// The picture is laid out on a 16-unit square; one unit is size / 16 pixels.
constexpr double kUnits = 16.0;
constexpr double kCornerRadius = 3.0;

struct Box {
    double left, top, right, bottom;
    // The left and top edges belong to the box, the right and bottom do not, so boxes that touch
    // never share a point.
    bool holds(double x, double y) const { return x >= left && x < right && y >= top && y < bottom; }
};

constexpr Box kBody{2, 8, 12, 13};
constexpr Box kChimney{9, 4.5, 10, 7};
constexpr std::array<Box, 2> kWindows = {{{3, 9, 5, 11}, {9, 9, 11, 11}}};
constexpr Box kDoorBox{6, 10, 8, 13};
constexpr double kRoofApexX = 7, kRoofApexY = 4, kRoofBaseY = 8, kRoofHalfWidth = 6;
constexpr double kMoonX = 12.5, kMoonY = 3.5, kMoonRadius = 2;
constexpr double kGroundTop = 13;
constexpr std::array<std::array<double, 2>, 4> kStars = {{{2.5, 2.5}, {5.5, 1.5}, {8.5, 2.5}, {14.5, 7.5}}};

// Distance of (x, y) outside the rounded square; 0 or less inside.
double outside_rounded_square(double x, double y) {
    // How far the point lies beyond the inner square from 3 to 13 on each axis, 0 within it. At
    // (0.5, 0.5) both are 2.5, giving 3.54 - 3 = 0.54, outside; the whole inner square gives -3.
    const double cx = std::fmax(std::fmax(kCornerRadius - x, x - (kUnits - kCornerRadius)), 0.0);
    const double cy = std::fmax(std::fmax(kCornerRadius - y, y - (kUnits - kCornerRadius)), 0.0);
    return std::hypot(cx, cy) - kCornerRadius;
}

bool in_roof(double x, double y) {
    if (y < kRoofApexY || y >= kRoofBaseY) return false;
    // The half-width grows from 0 at the apex to 6 at the base: at y = 6 it is 2 / 4 * 6 = 3, so
    // the roof spans x from 4 to 10.
    const double half = (y - kRoofApexY) / (kRoofBaseY - kRoofApexY) * kRoofHalfWidth;
    return std::fabs(x - kRoofApexX) <= half;
}

// t must stay within 0 (all a) and 1 (all b), or a channel could leave the byte's range. Red from
// 10 to 32 at t = 0.5 gives 21.
Colour mix(Colour a, Colour b, double t) {
    const auto channel = [t](std::uint8_t from, std::uint8_t to) {
        return static_cast<std::uint8_t>(std::lround(from + (to - from) * t));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

// The colour at (x, y) in units, the pixel's centre; nothing outside the rounded square.
bool colour_at(double x, double y, double pixel, Colour& colour) {
    const double outside = outside_rounded_square(x, y);
    if (outside > 0) return false;
    // The rim is about a pixel deep at each size: with 16 pixels, halfway down the left side, the
    // first centre gives -0.5 and is rim, the second -1.5 and is not.
    if (outside > -pixel) {
        colour = kRim;
        return true;
    }
    // The windows and the door lie within the body, so they are tested before it; otherwise the
    // house would cover them.
    for (const Box& window : kWindows) {
        if (window.holds(x, y)) {
            colour = kWindow;
            return true;
        }
    }
    if (kDoorBox.holds(x, y)) {
        colour = kDoor;
        return true;
    }
    if (kBody.holds(x, y) || in_roof(x, y) || kChimney.holds(x, y)) {
        colour = kHouse;
        return true;
    }
    if (y >= kGroundTop) {
        colour = y < kGroundTop + pixel ? kGrassEdge : kGrass;
        return true;
    }
    if (std::hypot(x - kMoonX, y - kMoonY) < kMoonRadius) {
        colour = kMoon;
        return true;
    }
    for (const auto& star : kStars) {
        // The 0.01 matters when a star falls on a pixel boundary. At 32 pixels the nearest centres
        // are exactly 0.25 away, half a pixel, and a strict comparison alone would lose the star;
        // with the margin it covers 2 by 2 pixels. At 16 and 48 it falls on one centre.
        if (std::fabs(x - star[0]) < pixel / 2 + 0.01 && std::fabs(y - star[1]) < pixel / 2 + 0.01) {
            colour = kStar;
            return true;
        }
    }
    // Ground was handled above, so y is below 13 and the blend factor below 1.
    colour = mix(kSkyTop, kSkyBottom, y / kGroundTop);
    return true;
}

// Low byte first, as the format requires: 0x0102 is written as 02 01. Higher bits are dropped.
void put_u16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put_u16(out, value & 0xFFFF);
    put_u16(out, value >> 16);
}

constexpr std::uint32_t kIconDirSize = 6;
constexpr std::uint32_t kIconEntrySize = 16;
constexpr std::uint32_t kBitmapHeaderSize = 40;

// The transparency mask: 1 bit a pixel, rows padded to 4 bytes.
std::uint32_t mask_row_bytes(int size) { return static_cast<std::uint32_t>((size + 31) / 32 * 4); }

// Must match exactly what encode_ico writes for an image, since later offsets are summed from it.
// For 16 pixels: 40 + 1024 + 4 * 16 = 1128.
std::uint32_t image_bytes(int size) {
    const auto side = static_cast<std::uint32_t>(size);
    return kBitmapHeaderSize + side * side * 4 + mask_row_bytes(size) * side;
}

} // namespace

IconImage draw_icon(int size) {
    IconImage image;
    image.size = size;
    // Starting from zeros leaves the pixels skipped below fully transparent.
    image.rgba.assign(static_cast<std::size_t>(size * size * 4), 0);
    const double unit = kUnits / size; // units per pixel
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Colour colour{};
            if (!colour_at((px + 0.5) * unit, (py + 0.5) * unit, unit, colour)) continue;
            const auto at = static_cast<std::size_t>((py * size + px) * 4);
            image.rgba[at] = colour.r;
            image.rgba[at + 1] = colour.g;
            image.rgba[at + 2] = colour.b;
            image.rgba[at + 3] = 255;
        }
    }
    return image;
}

std::vector<std::uint8_t> encode_ico(const std::vector<IconImage>& images) {
    std::vector<std::uint8_t> out;
    put_u16(out, 0); // reserved
    put_u16(out, 1); // an icon, not a cursor
    put_u16(out, static_cast<unsigned>(images.size()));
    // Data begins after the whole directory: with three images at 6 + 3 * 16 = 54, and after a
    // 16-pixel one the next begins at 54 + 1128 = 1182.
    std::uint32_t offset = kIconDirSize + kIconEntrySize * static_cast<std::uint32_t>(images.size());
    for (const IconImage& image : images) {
        out.push_back(static_cast<std::uint8_t>(image.size & 0xFF)); // 256 would be written as 0
        out.push_back(static_cast<std::uint8_t>(image.size & 0xFF));
        out.push_back(0); // no palette
        out.push_back(0);
        put_u16(out, 1);  // planes
        put_u16(out, 32); // bits a pixel
        put_u32(out, image_bytes(image.size));
        put_u32(out, offset);
        offset += image_bytes(image.size);
    }
    for (const IconImage& image : images) {
        const auto side = static_cast<std::uint32_t>(image.size);
        put_u32(out, kBitmapHeaderSize);
        put_u32(out, side);
        put_u32(out, side * 2); // the colours and the mask, stacked
        put_u16(out, 1);
        put_u16(out, 32);
        put_u32(out, 0); // uncompressed
        // Counts the colours and the mask but not the header: 1088 for 16 pixels.
        put_u32(out, image_bytes(image.size) - kBitmapHeaderSize);
        for (int i = 0; i < 4; ++i) put_u32(out, 0); // resolution and palette: unused
        // Bitmap rows run from the bottom up; pixels are blue, green, red, alpha.
        for (int y = image.size - 1; y >= 0; --y) {
            for (int x = 0; x < image.size; ++x) {
                const auto at = static_cast<std::size_t>((y * image.size + x) * 4);
                // rgba is indexed unchecked, so it must hold size * size * 4 bytes.
                out.insert(out.end(), {image.rgba[at + 2], image.rgba[at + 1], image.rgba[at], image.rgba[at + 3]});
            }
        }
        for (int y = image.size - 1; y >= 0; --y) {
            std::vector<std::uint8_t> row(mask_row_bytes(image.size), 0);
            for (int x = 0; x < image.size; ++x) {
                const bool clear = image.rgba[static_cast<std::size_t>((y * image.size + x) * 4 + 3)] == 0;
                // A set bit means transparent, and the leftmost pixel is the highest bit: x = 10
                // sets 0x20 in byte 1.
                if (clear) row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
            out.insert(out.end(), row.begin(), row.end());
        }
    }
    return out;
}

} // namespace keld::resources
