/*
 * Bounds-checked writes into a byte buffer owned by the caller. Each write checks its whole range
 * before it changes a byte, so one that throws leaves the buffer as it was.
 */
#include "tools/sample_data/image_layout.h"

#include <stdexcept>

namespace keld::sample {

void ByteWriter::check(std::size_t at, std::size_t count) const {
    // Subtracting instead of adding `at` and `count` avoids overflow, and the first test keeps the
    // subtraction from going below zero.
    if (at > bytes_.size() || count > bytes_.size() - at) throw std::out_of_range("sample image write out of range");
}

void ByteWriter::u8(std::size_t at, std::uint8_t value) {
    check(at, 1);
    bytes_[at] = value;
}

void ByteWriter::u16(std::size_t at, std::uint16_t value) {
    check(at, 2);
    gw2::put_u16(bytes_, at, value);
}

void ByteWriter::u32(std::size_t at, std::uint32_t value) {
    check(at, 4);
    gw2::put_u32(bytes_, at, value);
}

void ByteWriter::bytes(std::size_t at, const gw2::Bytes& values) {
    check(at, values.size());
    for (std::size_t i = 0; i < values.size(); ++i) bytes_[at + i] = values[i];
}

void ByteWriter::text(std::size_t at, std::string_view value) {
    check(at, value.size() + 1);
    for (std::size_t i = 0; i < value.size(); ++i) bytes_[at + i] = static_cast<std::uint8_t>(value[i]);
    bytes_[at + value.size()] = 0;
}

// A longer name is cut, and one that fills the field gets no terminating zero.
void ByteWriter::name(std::size_t at, std::string_view value, std::size_t field) {
    check(at, field);
    for (std::size_t i = 0; i < field; ++i) {
        bytes_[at + i] = i < value.size() ? static_cast<std::uint8_t>(value[i]) : std::uint8_t{0};
    }
}

} // namespace keld::sample
