#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "formats/bytes.h"
#include "formats/error.h"

// The two ends of a save state's fields: one function per record lists its fields once and
// is run with a writer to save and with a reader to load, so the two cannot drift apart.
// Every value is little-endian at its own width; a bool is one byte, a double its 64 bits.
namespace keld::state {

inline constexpr const char* kDamaged = "the save state is damaged";

// The bits of a double and back. Not std::bit_cast: the browser build's standard library
// (Emscripten 3.1.6) lacks it; copying the bytes is the same thing.
inline std::uint64_t bits_of(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
inline double double_of(std::uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

class FieldWriter {
public:
    static constexpr bool kReading = false;

    template <typename T>
    requires std::is_integral_v<T>
    void operator()(const T& value) {
        auto bits = static_cast<std::make_unsigned_t<T>>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            out.push_back(static_cast<std::uint8_t>(bits & 0xFF));
            if constexpr (sizeof(T) > 1) bits = static_cast<std::make_unsigned_t<T>>(bits >> 8);
        }
    }
    void operator()(const bool& value) { out.push_back(value ? 1 : 0); }
    void operator()(const double& value) { (*this)(bits_of(value)); }
    template <typename T, std::size_t N>
    void operator()(const std::array<T, N>& values) {
        for (const T& value : values) (*this)(value);
    }
    void operator()(const std::vector<std::uint8_t>& values, std::size_t /*most*/) {
        (*this)(static_cast<std::uint32_t>(values.size()));
        out.insert(out.end(), values.begin(), values.end());
    }
    // A sequence: its length, then each element through `each`.
    template <typename Sequence, typename Each>
    void list(const Sequence& sequence, std::size_t /*most*/, Each each) {
        (*this)(static_cast<std::uint32_t>(sequence.size()));
        for (const auto& element : sequence) each(*this, element);
    }

    gw2::Bytes out;
};

// Reads what FieldWriter wrote; anything that does not fit throws gw2::Error(kDamaged).
class FieldReader {
public:
    static constexpr bool kReading = true;

    FieldReader(const gw2::Bytes& bytes, std::size_t offset) : in_(bytes), pos_(offset) {}

    template <typename T>
    requires std::is_integral_v<T>
    void operator()(T& value) {
        need(sizeof(T));
        std::make_unsigned_t<T> bits = 0;
        for (std::size_t i = sizeof(T); i-- > 0;) {
            if constexpr (sizeof(T) > 1) bits = static_cast<std::make_unsigned_t<T>>(bits << 8);
            bits = static_cast<std::make_unsigned_t<T>>(bits | in_[pos_ + i]);
        }
        pos_ += sizeof(T);
        value = static_cast<T>(bits);
    }
    void operator()(bool& value) {
        need(1);
        const std::uint8_t byte = in_[pos_++];
        if (byte > 1) throw gw2::Error(kDamaged);
        value = byte == 1;
    }
    void operator()(double& value) {
        std::uint64_t bits = 0;
        (*this)(bits);
        value = double_of(bits);
        if (!std::isfinite(value)) throw gw2::Error(kDamaged);
    }
    template <typename T, std::size_t N>
    void operator()(std::array<T, N>& values) {
        for (T& value : values) (*this)(value);
    }
    void operator()(std::vector<std::uint8_t>& values, std::size_t most) {
        const std::size_t count = length(most, 1);
        values.assign(in_.begin() + static_cast<std::ptrdiff_t>(pos_),
                      in_.begin() + static_cast<std::ptrdiff_t>(pos_ + count));
        pos_ += count;
    }
    template <typename Sequence, typename Each>
    void list(Sequence& sequence, std::size_t most, Each each) {
        // Every element takes at least a byte: a hostile length costs nothing.
        const std::size_t count = length(most, 1);
        sequence.clear();
        sequence.resize(count);
        for (auto& element : sequence) each(*this, element);
    }

    std::size_t position() const { return pos_; }
    bool at_end() const { return pos_ == in_.size(); }

private:
    void need(std::size_t count) const {
        if (pos_ > in_.size() || in_.size() - pos_ < count) throw gw2::Error(kDamaged);
    }
    std::size_t length(std::size_t most, std::size_t element_bytes) {
        std::uint32_t count = 0;
        (*this)(count);
        if (count > most) throw gw2::Error(kDamaged);
        need(std::size_t{count} * element_bytes);
        return count;
    }

    const gw2::Bytes& in_;
    std::size_t pos_;
};

} // namespace keld::state
