/*
 * Turns a Level, or a plain list of words, into the bytes of a level file. write_level_file lays
 * the header and layers out as one flat word array and passes it to write_level_stream, which
 * writes a 32-bit length and then the words packed by rlew_compress with kLevelRlewTag. No state
 * is kept between calls.
 */
#include "tools/encoders/level_writer.h"

#include <algorithm>
#include <stdexcept>

namespace gw2::enc {

namespace {

// A packed run takes three words, so four equal words are the first run that gets shorter; three
// would break even.
constexpr std::size_t kShortestRun = 4;
// The count is a 16-bit field, so 70000 equal words become one run of 65535 and one of 4465.
constexpr std::size_t kLongestRun = 0xFFFF;
constexpr std::size_t kHeaderWords = 16;
constexpr std::size_t kLayerBytesWord = 7;

} // namespace

Bytes rlew_compress(const std::vector<std::uint16_t>& words, std::uint16_t tag) {
    Bytes out;
    out.reserve(words.size() * 2);
    for (std::size_t i = 0; i < words.size();) {
        const std::uint16_t word = words[i];
        std::size_t run = 1;
        while (i + run < words.size() && words[i + run] == word && run < kLongestRun) ++run;
        // A word equal to the tag must be packed even when it stands alone, as tag, 1, tag;
        // written bare it would read as the start of a run.
        if (run >= kShortestRun || word == tag) {
            append_u16(out, tag);
            append_u16(out, static_cast<std::uint16_t>(run));
            append_u16(out, word);
            i += run;
        } else {
            append_u16(out, word);
            ++i;
        }
    }
    return out;
}

Bytes write_level_stream(std::uint32_t length, const std::vector<std::uint16_t>& words) {
    Bytes out;
    append_u16(out, static_cast<std::uint16_t>(length));
    append_u16(out, static_cast<std::uint16_t>(length >> 16));
    const Bytes packed = rlew_compress(words, kLevelRlewTag);
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

Bytes write_level_file(const Level& level) {
    if (level.width < 0 || level.height < 0 || level.width > 0xFFFF || level.height > 0xFFFF) {
        throw std::invalid_argument("level size out of range");
    }
    const auto cells = static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height);
    const std::size_t layer_count = level.layer_count == 0 ? 2 : static_cast<std::size_t>(level.layer_count);
    const std::size_t stride = level.layer_stride == 0 ? cells : static_cast<std::size_t>(level.layer_stride);
    // The byte size stride * 2 goes into one header word, which caps the stride at 32767 words.
    if (stride < cells || stride * 2 > 0xFFFF || layer_count > 0xFFFF) {
        throw std::invalid_argument("level layout does not fit its 16-bit header fields");
    }

    std::vector<std::uint16_t> words(kHeaderWords + layer_count * stride, 0);
    // Copied before the fixed words below are set, so that they override whatever level.header
    // holds in those places.
    std::copy(level.header.begin(), level.header.end(), words.begin());
    words[0] = static_cast<std::uint16_t>(level.width);
    words[1] = static_cast<std::uint16_t>(level.height);
    words[2] = static_cast<std::uint16_t>(layer_count);
    words[kLayerBytesWord] = static_cast<std::uint16_t>(stride * 2);
    const std::vector<std::uint16_t>* layers[] = {&level.layer0, &level.layer1};
    for (std::size_t n = 0; n < std::min<std::size_t>(layer_count, 2); ++n) {
        const auto& layer = *layers[n];
        if (layer.size() != cells) throw std::invalid_argument("level layer is not width x height");
        std::copy(layer.begin(), layer.end(), words.begin() + static_cast<std::ptrdiff_t>(kHeaderWords + n * stride));
    }
    // The length counts expanded bytes, not packed ones: two 64 x 64 layers give (16 + 8192) * 2 =
    // 16416.
    return write_level_stream(static_cast<std::uint32_t>(words.size() * 2), words);
}

} // namespace gw2::enc
