#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "formats/file_io.h"
#include "formats/load_image_layout.h"

// The sample game's data segment: the texts the program shows and the tables it plays
// by, each at the offset where the program looks for it.
namespace keld::sample {

// A text the program prints, found by its offset. In `text`, '~' stands for the
// colour escape (byte 127): the letter after it picks the colour.
struct NamedText {
    std::uint16_t offset = 0;
    std::string_view text;
};

// A table the program reads: where it starts and how many bytes it takes.
struct NamedTable {
    std::uint16_t offset = 0;
    std::uint16_t size = 0;
    std::string_view what;
};

// Every text the program names, in offset order.
std::span<const NamedText> named_texts();
// Every table the program names, in offset order.
std::span<const NamedTable> named_tables();

// The bytes stored for a text: '~' becomes 127.
std::string stored_text(std::string_view text);

// Writes the texts and every table into the data segment of `image`.
void write_data_segment(gw2::Bytes& image);

// The parts written by write_data_segment, also used by the tests.
void write_texts(gw2::Bytes& image);
void write_tables(gw2::Bytes& image);
void write_states(gw2::Bytes& image);

// The palette register values for fade step 0 (black) to 3 (the normal colours).
std::uint8_t fade_value(int step, int colour);

} // namespace keld::sample
