/*
 * Packs a program image into an MZ file with an LZ-style code stream, and separately patches four
 * bytes to reach a wanted CRC-32. lzexe_pack walks the image greedily: MatchFinder looks for an
 * earlier copy, the stream writer emits a match or a literal, and the covered positions are then
 * added to the finder. LzexeStreamWriter mixes 16-bit control words with data bytes by reserving
 * room for each word before its bits are known. wrap_lzexe_stream adds the header and the
 * parameter block once the end marker is written.
 */
#include "tools/encoders/lzexe_packer.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "formats/crc32.h"

namespace gw2::enc {
namespace {

// A long match stores 13 displacement bits, which reach back 8192 bytes; a short match stores 8,
// which reach back 256.
constexpr int kLongWindow = 8192;
constexpr int kShortWindow = 256;
constexpr int kMaxLength = 256;
// Limits the candidates tried at each position, so repetitive data stays fast at the price of
// sometimes missing a longer match.
constexpr int kChainDepth = 48;
constexpr int kHashBits = 15;

// A length of 0 means that no match was found.
struct Match {
    int length = 0;
    int distance = 0;
};

// Hash chains over 3-byte prefixes within the long window, and the last position of
// every 2-byte pair for the short matches of length 2.
class MatchFinder {
public:
    // Keeps a reference to the data, so the buffer must outlive the finder and keep its contents.
    // In the tables -1 means no position.
    explicit MatchFinder(const Bytes& data)
        : data_(data), head3_(std::size_t{1} << kHashBits, -1), head2_(65536, -1), prev_(data.size(), -1) {}

    // Expects the positions before pos, and none from pos on, to have been inserted.
    Match find(std::size_t pos) const {
        Match best;
        const std::size_t limit = std::min<std::size_t>(kMaxLength, data_.size() - pos);
        if (limit >= 3) {
            int candidate = head3_[hash3(pos)];
            for (int depth = 0; candidate >= 0 && depth < kChainDepth; ++depth) {
                const std::size_t from = static_cast<std::size_t>(candidate);
                // Chains run from the newest position to the oldest, so once one is too far back
                // the rest are too.
                if (pos - from > kLongWindow) break;
                // Different prefixes can share a hash, so the bytes are compared from the start.
                // The source may overlap the target: in a run of equal bytes, distance 1 can still
                // give a long match.
                const int length = common_length(from, pos, limit);
                // The strict comparison keeps the nearest of equally long matches, which has the
                // best chance of fitting the short form.
                if (length > best.length) best = {length, static_cast<int>(pos - from)};
                if (static_cast<std::size_t>(length) == limit) break;
                candidate = prev_[from];
            }
        }
        // A hash collision can leave a best length of 1 or 2 here; it is dropped, because length 2
        // is valid only within the short window checked next.
        if (best.length >= 3) return best;
        if (limit >= 2) {
            const int candidate = head2_[key2(pos)];
            if (candidate >= 0 && pos - static_cast<std::size_t>(candidate) <= kShortWindow)
                return {2, static_cast<int>(pos - static_cast<std::size_t>(candidate))};
        }
        return {};
    }

    // The old head must be saved in prev_ before it is replaced, or the chain is cut. Positions
    // too near the end to have a full 3-byte or 2-byte key are left out of that table.
    void insert(std::size_t pos) {
        if (pos + 3 <= data_.size()) {
            const std::size_t h = hash3(pos);
            prev_[pos] = head3_[h];
            head3_[h] = static_cast<int>(pos);
        }
        if (pos + 2 <= data_.size()) head2_[key2(pos)] = static_cast<int>(pos);
    }

private:
    std::size_t key2(std::size_t pos) const { return data_[pos] | (static_cast<std::size_t>(data_[pos + 1]) << 8); }
    std::size_t hash3(std::size_t pos) const {
        const std::uint32_t v = data_[pos] | (static_cast<std::uint32_t>(data_[pos + 1]) << 8) |
                                (static_cast<std::uint32_t>(data_[pos + 2]) << 16);
        return (v * 2654435761u) >> (32 - kHashBits);
    }
    int common_length(std::size_t a, std::size_t b, std::size_t limit) const {
        std::size_t n = 0;
        while (n < limit && data_[a + n] == data_[b + n]) ++n;
        return static_cast<int>(n);
    }

    const Bytes& data_;
    std::vector<int> head3_;
    std::vector<int> head2_;
    std::vector<int> prev_;
};

// Picks the cheapest form: 4 control bits and 1 byte, then 2 bits and 2 bytes, then 2 bits and 3
// bytes.
void emit_match(LzexeStreamWriter& writer, const Match& match) {
    if (match.distance <= kShortWindow && match.length <= 5) writer.short_match(match.length, match.distance);
    else if (match.length <= 9) writer.long_match(match.length, match.distance);
    else writer.long_match_counted(match.length, match.distance);
}

// One CRC register step backwards: the register before a bit given the register after.
std::uint32_t unshift_bit(std::uint32_t after) {
    // The forward step shifts right, which clears the top bit, and mixes in the polynomial when a
    // 1 drops out. The polynomial has its top bit set, so a set top bit here shows that the lost
    // bit was 1.
    return (after & 0x80000000u) != 0 ? ((after ^ kCrc32Polynomial) << 1) | 1 : after << 1;
}

} // namespace

// The two zero bytes hold the place of the first control word, at word_position_ 0.
LzexeStreamWriter::LzexeStreamWriter() : stream_(2, 0) {}

void LzexeStreamWriter::put_bit(int bit) {
    if (bit != 0) word_ = static_cast<std::uint16_t>(word_ | (1u << bit_count_));
    if (++bit_count_ < 16) return;
    // The full word goes into its reserved place and the next place is reserved at once, so a data
    // byte written after the 16th bit lands behind the new word.
    put_u16(stream_, word_position_, word_);
    word_position_ = stream_.size();
    stream_.push_back(0);
    stream_.push_back(0);
    word_ = 0;
    bit_count_ = 0;
}

void LzexeStreamWriter::literal(std::uint8_t value) {
    put_bit(1);
    put_byte(value);
}

void LzexeStreamWriter::short_match(int length, int distance) {
    if (length < 2 || length > 5 || distance < 1 || distance > kShortWindow)
        throw std::invalid_argument("short match out of range");
    // Lengths 2 to 5 become codes 0 to 3, sent high bit first: length 3 gives the bits 0, 1.
    const int code = length - 2;
    put_bit(0);
    put_bit(0);
    put_bit((code >> 1) & 1);
    put_bit(code & 1);
    put_byte(static_cast<std::uint8_t>(256 - distance));
}

void LzexeStreamWriter::long_match_header(int distance, int length_field) {
    // The distance is stored as a negative 16-bit offset, low byte first, then its next 5 bits
    // above the 3-bit length field. Distance 1 gives 0xFFFF, so the bytes are 0xFF and 0xF8 plus
    // the field; distance 8192 gives 0xE000, whose 13 kept bits are all zero.
    const std::uint32_t displacement = static_cast<std::uint32_t>(65536 - distance);
    put_bit(0);
    put_bit(1);
    put_byte(static_cast<std::uint8_t>(displacement & 0xFF));
    put_byte(static_cast<std::uint8_t>((((displacement >> 8) & 0x1F) << 3) | static_cast<std::uint32_t>(length_field)));
}

void LzexeStreamWriter::long_match(int length, int distance) {
    if (length < 3 || length > 9 || distance < 1 || distance > kLongWindow)
        throw std::invalid_argument("long match out of range");
    // Lengths 3 to 9 become 1 to 7, because a field of 0 announces a count byte.
    long_match_header(distance, length - 2);
}

void LzexeStreamWriter::long_match_counted(int length, int distance) {
    if (length < 3 || length > kMaxLength || distance < 1 || distance > kLongWindow)
        throw std::invalid_argument("long match out of range");
    long_match_header(distance, 0);
    // Lengths 3 to 256 become counts 2 to 255, which leaves 0 for the end marker and 1 for the
    // segment marker.
    put_byte(static_cast<std::uint8_t>(length - 1));
}

void LzexeStreamWriter::segment_marker() {
    long_match_header(kLongWindow, 0);
    put_byte(1);
}

void LzexeStreamWriter::end_marker() {
    long_match_header(kLongWindow, 0);
    put_byte(0);
}

// Fills the partial word in on a copy, so more codes can be written afterwards.
Bytes LzexeStreamWriter::finish() const {
    Bytes stream = stream_;
    put_u16(stream, word_position_, word_);
    return stream;
}

Bytes wrap_lzexe_stream(const Bytes& stream) {
    constexpr std::size_t kHeaderParagraphs = 2;
    const std::size_t paragraphs = (stream.size() + 15) / 16;
    if (paragraphs > 0xFFFF) throw std::invalid_argument("LZEXE stream too large");
    const std::size_t block = (kHeaderParagraphs + paragraphs) * 16;
    // Zero filling supplies the padding after the stream and the header fields not set below,
    // among them the relocation count.
    Bytes file(block + 16, 0);
    std::copy(stream.begin(), stream.end(), file.begin() + kHeaderParagraphs * 16);
    put_u16(file, block + 8, static_cast<std::uint16_t>(paragraphs));

    const std::size_t size = file.size();
    file[0] = 'M';
    file[1] = 'Z';
    // MZ headers give the size as bytes in the last 512-byte page and a page count rounded up: an
    // 80-byte file has 80 and 1.
    put_u16(file, 0x02, static_cast<std::uint16_t>(size % 512));
    put_u16(file, 0x04, static_cast<std::uint16_t>((size + 511) / 512));
    put_u16(file, 0x08, kHeaderParagraphs);
    put_u16(file, 0x0C, 0xFFFF);
    put_u16(file, 0x10, 0x80);
    put_u16(file, 0x14, 0x0E);
    // The initial CS counts paragraphs from the end of the header, so this value points at the
    // parameter block right after the padded stream.
    put_u16(file, 0x16, static_cast<std::uint16_t>(paragraphs));
    put_u16(file, 0x18, 0x1C);
    file[0x1C] = 'L';
    file[0x1D] = 'Z';
    file[0x1E] = '9';
    file[0x1F] = '1';
    return file;
}

Bytes lzexe_pack(const Bytes& image, const LzexePackOptions& options) {
    LzexeStreamWriter writer;
    MatchFinder finder(image);
    std::size_t next_marker = options.segment_marker_every;
    std::size_t pos = 0;
    while (pos < image.size()) {
        Match match = finder.find(pos);
        std::size_t advance = 1;
        if (match.length >= 2) {
            emit_match(writer, match);
            advance = static_cast<std::size_t>(match.length);
        } else {
            writer.literal(image[pos]);
        }
        // Done after the search, so a position can't match itself, and for each byte a match
        // covers, so later matches can start inside it.
        for (std::size_t i = 0; i < advance; ++i) finder.insert(pos + i);
        pos += advance;
        // Markers fall between codes, so one may come late: with a spacing of 100 and a match
        // ending at 130, it is written there and the next is due at 230.
        if (next_marker != 0 && pos >= next_marker) {
            writer.segment_marker();
            next_marker = pos + options.segment_marker_every;
        }
    }
    writer.end_marker();
    return wrap_lzexe_stream(writer.finish());
}

void forge_crc32(Bytes& bytes, std::size_t position, std::uint32_t target) {
    if (position > bytes.size() || bytes.size() - position < 4)
        throw std::invalid_argument("forge position out of range");
    // Register before the four bytes, running forwards from the start.
    const std::uint32_t before = ~crc32(bytes.data(), position);
    // Register after the four bytes, running backwards from the wanted final register.
    std::uint32_t after = ~target;
    // Undoes the later bytes from the last to the first. Going forwards a byte is mixed in before
    // its eight shifts, so going back the shifts are undone first.
    for (std::size_t i = bytes.size(); i > position + 4; --i) {
        for (int bit = 0; bit < 8; ++bit) after = unshift_bit(after);
        after ^= bytes[i - 1];
    }
    // Feeding 32 bits is linear: after = shift32(before ^ word), so word = unshift32(after) ^ before.
    std::uint32_t word = after;
    for (int bit = 0; bit < 32; ++bit) word = unshift_bit(word);
    word ^= before;
    // The register takes in its low bits first, so the low byte of the word is stored first.
    for (int i = 0; i < 4; ++i)
        bytes[position + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((word >> (8 * i)) & 0xFF);
}

} // namespace gw2::enc
