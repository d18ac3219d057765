#include "formats/level.h"

#include <algorithm>

#include "formats/error.h"

namespace gw2 {

namespace {

constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kRunBytes = 6;                 // tag, count, value
constexpr std::size_t kLongestRunBytes = 0xFFFF * 2; // what one run can produce
// Layers 0 and 1 end at most two layer sizes (a 16-bit byte count) after the header.
constexpr std::size_t kMostLayerBytes = kHeaderBytes + 2 * 0xFFFF;

// The most output the RLEW words in `remaining` bytes can produce: runs of the greatest
// count, then plain words for what is left.
std::size_t most_rlew_output(std::size_t remaining) {
    return remaining / kRunBytes * kLongestRunBytes + remaining % kRunBytes / 2 * 2;
}

// Appends up to `count` copies of a word, but never beyond `keep` bytes.
void append_words(Bytes& out, std::size_t count, std::uint16_t word, std::size_t keep) {
    const std::size_t start = out.size();
    out.resize(start + 2 * std::min(count, (keep - start) / 2));
    for (std::size_t at = start; at < out.size(); at += 2) {
        out[at] = static_cast<std::uint8_t>(word);
        out[at + 1] = static_cast<std::uint8_t>(word >> 8);
    }
}

// Walks the whole RLEW stream with every check of a full expansion, but keeps only the
// first `keep` bytes (an even number) of the output: a level needs only its first two
// layers, whatever length its header claims.
Bytes rlew_expand_prefix(const Bytes& bytes, std::size_t offset, std::uint16_t tag, std::size_t length,
                         std::size_t keep) {
    if (length % 2 != 0) throw Error("RLEW output length must be even");
    const std::size_t remaining = offset < bytes.size() ? bytes.size() - offset : 0;
    keep = std::min(keep, length);
    Bytes out;
    out.reserve(std::min(keep, most_rlew_output(remaining)));

    std::size_t produced = 0;
    std::size_t at = offset;
    while (produced < length) {
        const std::uint16_t word = read_u16(bytes, at);
        if (word != tag) {
            if (out.size() < keep) {
                append_u16(out, word);
            }
            produced += 2;
            at += 2;
            continue;
        }
        if (at > bytes.size() || bytes.size() - at < kRunBytes) throw Error("unexpected end of data");
        const std::size_t count = read_u16(bytes, at + 2);
        const std::uint16_t value = read_u16(bytes, at + 4);
        at += kRunBytes;
        // A run past the end would be reported right after it is appended; report it
        // without growing the output.
        if (count > (length - produced) / 2) throw Error("RLEW run overruns expected length");
        append_words(out, count, value, keep);
        produced += 2 * count;
    }
    return out;
}

std::vector<std::uint16_t> read_layer(const Bytes& data, std::size_t offset, std::size_t cells) {
    std::vector<std::uint16_t> layer(cells);
    for (std::size_t i = 0; i < cells; ++i) layer[i] = read_u16(data, offset + 2 * i);
    return layer;
}

} // namespace

Bytes rlew_expand(const Bytes& bytes, std::size_t offset, std::uint16_t tag, std::size_t length) {
    return rlew_expand_prefix(bytes, offset, tag, length, length);
}

Level decode_level(const Bytes& file) {
    const std::size_t length = read_u32(file, 0);
    if (length < kHeaderBytes || length % 2 != 0) throw Error("bad level length");
    const Bytes data = rlew_expand_prefix(file, 4, kLevelRlewTag, length, kMostLayerBytes);

    Level level;
    for (std::size_t i = 0; i < level.header.size(); ++i) level.header[i] = read_u16(data, 2 * i);
    const std::uint64_t width = level.header[0];
    const std::uint64_t height = level.header[1];
    const std::uint64_t layers = level.header[2];
    const std::uint64_t layer_bytes = level.header[7];
    if (width == 0 || height == 0 || layers < 2) throw Error("bad level header");
    if (layer_bytes / 2 < width * height) throw Error("level layer stride too small");
    if (length != layers * layer_bytes + kHeaderBytes) throw Error("level length/header mismatch");

    level.width = static_cast<std::int32_t>(width);
    level.height = static_cast<std::int32_t>(height);
    level.layer_count = static_cast<std::int32_t>(layers);
    level.layer_stride = static_cast<std::int32_t>(layer_bytes / 2);
    const auto cells = static_cast<std::size_t>(width * height);
    level.layer0 = read_layer(data, kHeaderBytes, cells);
    // Within the file, whose length was checked above, so it fits a size_t.
    level.layer1 = read_layer(data, static_cast<std::size_t>(kHeaderBytes + layer_bytes), cells);
    return level;
}

Level load_level(const std::filesystem::path& path) { return decode_level(read_whole_file(path)); }

} // namespace gw2
