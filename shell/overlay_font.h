#pragma once

#include <array>
#include <cstdint>

namespace keld {

// The port's own lettering for the menu and the notices: 5 × 7 pixel glyphs of printable
// ASCII, drawn in code so that it needs none of the game's data. A glyph sits in a cell
// of kCellWidth × kCellHeight pixels: one blank row above, seven rows, two for the
// descenders of g, j, p, q and y, one blank row below; one blank column to its right.
struct Glyph {
    std::array<std::uint8_t, 7> rows; // bit 4 is the leftmost column
    bool descends;                    // drawn two rows lower
};

inline constexpr int kGlyphWidth = 5;
inline constexpr int kCellWidth = 6;
inline constexpr int kCellHeight = 11;

// The glyph of a character; '?' for one outside printable ASCII.
const Glyph& glyph_of(char ch);

} // namespace keld
