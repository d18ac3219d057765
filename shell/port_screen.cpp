/*
 * Lays out and paints the port's own layer over the game. overlay_layout picks the image's size
 * and scale for a window, and draw_port_view then paints the parts of a PortView into an image of
 * that size, later parts over earlier ones. Positions are worked out afresh on each call from the
 * image's size and the text widths, and nothing is kept between calls. The image is not cleared
 * here, so it has to come in transparent.
 */
#include "shell/port_screen.h"

#include <algorithm>
#include <string_view>

#include "formats/ega_colours.h"
#include "shell/overlay_font.h"

namespace keld {
namespace {

// These sizes are in overlay pixels; overlay_layout's scale turns them into window pixels.
constexpr int kBaseWidth = 320;
constexpr int kBaseHeight = 240;
constexpr int kMargin = 4;
constexpr int kPadding = 6;
constexpr int kValueGap = 3 * kCellWidth; // between the longest label and the values

// The EGA's own colours, so that the menu looks at home over the game.
constexpr Colour kDim{0, 0, 0, 150};
constexpr Colour kPanel{0, 0, 170, 235};
constexpr Colour kFrame{85, 255, 255, 255};
constexpr Colour kText{255, 255, 255, 255};
constexpr Colour kTitle{255, 255, 85, 255};
constexpr Colour kChosenBar{85, 255, 255, 255};
constexpr Colour kChosenText{0, 0, 0, 255};
constexpr Colour kStrip{0, 0, 0, 190};
constexpr Colour kRecording{255, 85, 85, 255};
constexpr Colour kPlaying{85, 255, 85, 255};

constexpr const char* kHint = "Return or A: choose   Esc or B: back";

// A line on a dark strip, its left edge at x.
void strip(OverlayImage& image, int x, int y, std::string_view line, Colour colour) {
    // The strip reaches kMargin past the text on both sides and one pixel above and below. Callers
    // that centre a line therefore subtract kMargin from the text's own centred position.
    image.fill(x, y, OverlayImage::text_width(line) + 2 * kMargin, kCellHeight + 2, kStrip);
    image.text(x + kMargin, y + 1, line, colour);
}

// The corners are filled twice, which would show with a translucent colour; kFrame is opaque.
void frame(OverlayImage& image, int x, int y, int width, int height, Colour colour) {
    image.fill(x, y, width, 1, colour);
    image.fill(x, y + height - 1, width, 1, colour);
    image.fill(x, y, 1, height, colour);
    image.fill(x + width - 1, y, 1, height, colour);
}

std::string value_text(const MenuItem& item) {
    // Actions and pages have no value function, and calling an empty std::function throws.
    if (!item.value) return {};
    return item.steps ? "< " + item.value() + " >" : item.value();
}

void draw_menu(const PortMenu& menu, OverlayImage& image) {
    image.fill(0, 0, image.width(), image.height(), kDim);
    const MenuPage& page = menu.page();
    // The title counts as a label, so the panel is at least as wide as its title.
    int label_width = OverlayImage::text_width(page.title);
    int value_width = 0;
    for (const MenuItem& item : page.items) {
        label_width = std::max(label_width, OverlayImage::text_width(item.label));
        value_width = std::max(value_width, OverlayImage::text_width(value_text(item)));
    }
    // The gap is added when some item shows a value; a page of plain actions stays as narrow as
    // its labels.
    const int inner_width = label_width + (value_width > 0 ? kValueGap + value_width : 0);
    const int rows = static_cast<int>(page.items.size()) + 2; // the title and a blank row
    const int width = inner_width + 2 * kPadding;
    const int height = rows * kCellHeight + 2 * kPadding;
    const int left = (image.width() - width) / 2;
    const int top = (image.height() - height) / 2;
    image.fill(left, top, width, height, kPanel);
    frame(image, left, top, width, height, kFrame);

    const int text_left = left + kPadding;
    image.text(left + (width - OverlayImage::text_width(page.title)) / 2, top + kPadding, page.title, kTitle);
    // Skips the title and the blank row, the two extra rows counted in the panel's height.
    int y = top + kPadding + 2 * kCellHeight;
    for (int i = 0; i < static_cast<int>(page.items.size()); ++i, y += kCellHeight) {
        const MenuItem& item = page.items[static_cast<std::size_t>(i)];
        Colour colour = kText;
        if (i == menu.selected()) {
            // Two pixels in from each side, so that the bar leaves the one-pixel frame whole.
            image.fill(left + 2, y, width - 4, kCellHeight, kChosenBar);
            colour = kChosenText;
        }
        image.text(text_left, y, item.label, colour);
        const std::string value = value_text(item);
        // Values line up at the right edge, so their left edges differ with their lengths.
        image.text(left + width - kPadding - OverlayImage::text_width(value), y, value, colour);
    }
    const std::string_view hint = kHint;
    strip(image, (image.width() - OverlayImage::text_width(hint)) / 2 - kMargin, top + height + kMargin, hint, kText);
}

// A picture of EGA colour indices: beside the menu at its own size, or in place of the game's
// picture, stretched as the game's 4:3 picture is, so that it covers the game's.
void draw_picture(const PortView::Picture& picture, OverlayImage& image) {
    const std::vector<std::uint8_t>& pixels = *picture.pixels;
    // A buffer too short for its stated size is not drawn at all, as the loop below would read
    // past its end.
    if (pixels.size() < static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) return;
    int width = picture.width;
    int height = picture.height;
    int left = image.width() - width - 2 * kMargin;
    int top = 2 * kMargin; // above the menu's panel
    if (picture.whole) {
        // The largest 4:3 area that fits, centred: a 400 × 240 image gives min(240, 300) = 240
        // high and 320 wide, with 40 pixels left free on either side.
        height = std::min(image.height(), image.width() * 3 / 4);
        width = height * 4 / 3;
        left = (image.width() - width) / 2;
        top = (image.height() - height) / 2;
    } else {
        // One pixel outside the picture on each side, so that the pixels drawn next do not cover
        // it.
        frame(image, left - 1, top - 1, width + 2, height + 2, kFrame);
    }
    for (int y = 0; y < height; ++y) {
        // Nearest source row, multiplied before dividing so that the fraction is not lost early.
        // With 200 rows stretched to 240, rows 0 and 1 both show source row 0, and row 239 shows
        // 199, the last.
        const int row = y * picture.height / height;
        for (int x = 0; x < width; ++x) {
            const auto at = static_cast<std::size_t>(row * picture.width + x * picture.width / width);
            // The mask keeps the index within 0 to 15 whatever the byte holds.
            const gw2::Rgb rgb = gw2::EGA_COLOURS[pixels[at] & 15];
            image.fill(left + x, top + y, 1, 1, {rgb.r, rgb.g, rgb.b, 255});
        }
    }
    if (!picture.caption.empty()) {
        // Top right: the game keeps its shell count at the top left.
        const int caption_left = left + width - OverlayImage::text_width(picture.caption) - 3 * kMargin;
        strip(image, caption_left, top + kMargin, picture.caption, kTitle);
    }
    if (!picture.hint.empty()) {
        // The strip is kCellHeight + 2 high, so this leaves kMargin below it inside the picture.
        strip(image, (image.width() - OverlayImage::text_width(picture.hint)) / 2 - kMargin,
              top + height - kMargin - kCellHeight - 2, picture.hint, kText);
    }
}

void draw_mark(PortView::Mark mark, OverlayImage& image) {
    if (mark == PortView::Mark::none) return;
    const bool recording = mark == PortView::Mark::recording;
    const char* word = recording ? "REC" : mark == PortView::Mark::playing_back ? "PLAYBACK" : "Playback ended";
    const std::string line = std::string("  ") + word; // the first cell holds the dot
    // Two margins are the strip's own padding, and the third keeps it off the image's right edge.
    const int x = image.width() - kMargin - OverlayImage::text_width(line) - 2 * kMargin;
    strip(image, x, kMargin, line, kText);
    // Placed where the line's first blank cell begins. Playback and its end share the green dot,
    // so the word tells them apart.
    image.fill(x + kMargin, kMargin + 3, kGlyphWidth, kGlyphWidth, recording ? kRecording : kPlaying);
}

} // namespace

OverlayLayout overlay_layout(PixelSize window) {
    // A 1000 × 720 window gives min(3, 3) = 3, and so an image of 334 × 240, whose last column
    // reaches 2 pixels past the edge. A window under 320 × 240 would give 0, which max raises to
    // 1.
    const int scale = std::max(1, std::min(window.width / kBaseWidth, window.height / kBaseHeight));
    // Rounded up: the last overlay pixel may reach past the window's edge.
    return {(window.width + scale - 1) / scale, (window.height + scale - 1) / scale, scale};
}

// The order is the stacking: a whole picture covers an open menu, while the mark and the notice
// come last and stay readable over both.
void draw_port_view(const PortView& view, OverlayImage& image) {
    if (view.paused) {
        const std::string line = "Paused";
        strip(image, (image.width() - OverlayImage::text_width(line)) / 2 - kMargin, image.height() / 2 - kCellHeight,
              line, kText);
    }
    if (view.menu != nullptr && view.menu->is_open()) draw_menu(*view.menu, image);
    if (view.picture.pixels != nullptr) draw_picture(view.picture, image);
    draw_mark(view.mark, image);
    if (!view.notice.empty()) strip(image, kMargin, image.height() - kMargin - kCellHeight - 2, view.notice, kText);
}

} // namespace keld
