#include "dosexe/lzexe.h"

#include "formats/error.h"
#include "formats/load_image_layout.h"

namespace gw2 {
namespace {

constexpr std::size_t kReservedOutput = 0x40000;
constexpr std::size_t kMaxOutput = 0x100000;
const char* const kStreamEnd = "LZEXE stream ran off the end";

// The compressed stream: 16-bit control words interleaved with data bytes. A new
// control word is read the moment the previous one has given its 16th bit.
class LzexeStream {
public:
    LzexeStream(const Bytes& file, std::size_t position) : file_(file), position_(position) { load_word(); }

    std::uint8_t byte() {
        if (position_ >= file_.size()) throw Error(kStreamEnd);
        return file_[position_++];
    }

    int bit() {
        const int value = word_ & 1;
        word_ = static_cast<std::uint16_t>(word_ >> 1);
        if (--bits_left_ == 0) load_word();
        return value;
    }

private:
    void load_word() {
        word_ = read_u16(file_, position_, kStreamEnd);
        position_ += 2;
        bits_left_ = 16;
    }

    const Bytes& file_;
    std::size_t position_;
    std::uint16_t word_ = 0;
    int bits_left_ = 0;
};

void copy_match(Bytes& out, std::size_t distance, std::size_t length) {
    const std::size_t start = out.size();
    if (distance > start) throw Error("LZEXE back-reference before start");
    // Failing before the copy instead of after it leaves nothing different behind.
    if (start + length > kMaxOutput) throw Error("LZEXE output too large");
    out.resize(start + length);
    // Byte by byte: the source may overlap the bytes being written.
    std::uint8_t* to = out.data() + start;
    const std::uint8_t* from = to - distance;
    for (std::size_t i = 0; i < length; ++i) to[i] = from[i];
}

} // namespace

Bytes lzexe_unpack(const Bytes& file) {
    if (file.size() < 32 || file[0] != 'M' || file[1] != 'Z' || file[0x1C] != 'L' || file[0x1D] != 'Z' ||
        file[0x1E] != '9' || file[0x1F] != '1')
        throw Error("not an LZEXE 0.91 executable");
    const std::size_t hdr = read_u16(file, 0x08);
    const std::size_t cs = read_u16(file, 0x16);
    const std::size_t block = (hdr + cs) * 16;
    if (file.size() < block + 10) throw Error(kImagePastEnd);
    const std::size_t comp = read_u16(file, block + 8);
    // Unsigned on purpose: a compressed size beyond the code segment lands far past the
    // end of the file and the first control word runs off it.
    LzexeStream stream(file, (hdr + cs - comp) * 16);

    Bytes out;
    out.reserve(kReservedOutput);
    for (;;) {
        if (stream.bit() == 1) {
            out.push_back(stream.byte());
            continue;
        }
        std::size_t distance = 0;
        std::size_t length = 0;
        if (stream.bit() == 0) {
            const int b1 = stream.bit();
            const int b2 = stream.bit();
            length = static_cast<std::size_t>(2 * b1 + b2 + 2);
            distance = 256 - static_cast<std::size_t>(stream.byte());
        } else {
            const std::size_t low = stream.byte();
            const std::size_t high = stream.byte();
            distance = 0x2000 - ((((high >> 3) << 8) | low));
            const std::size_t n = high & 7;
            if (n != 0) {
                length = n + 2;
            } else {
                const std::size_t count = stream.byte();
                if (count == 0) return out;
                if (count == 1) continue;
                length = count + 1;
            }
        }
        copy_match(out, distance, length);
    }
}

} // namespace gw2
