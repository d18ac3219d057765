/*
 * Turns an executable, packed or already a bare load image, into decoded graphics, font and
 * sounds. analyse_exe gets the image and checks its size and CRC-32 before analyse_image runs the
 * decoders over it; the sound decoder is here. Malformed sound data throws Error, so no partial
 * result comes back.
 */
#include <algorithm>
#include <utility>

#include "dosexe/analysis_internal.h"
#include "dosexe/lzexe.h"
#include "formats/crc32.h"
#include "formats/error.h"
#include "formats/file_names.h"

namespace gw2 {
namespace exe {
namespace {

constexpr std::size_t kMaxSoundValues = 20000;
constexpr std::uint16_t kSoundEnd = 0xFFFF;

// The record's first word places the values relative to the start of the sound table, not to the
// record: 0x40 means kSoundTableOffset + 0x40. Values are read two bytes apart up to 0xFFFF, which
// is not stored. Exactly 20000 values before that mark are accepted; one more throws.
Sound read_sound(const Bytes& image, std::size_t record) {
    if (record + kSoundRecordSize > image.size()) throw Error(kImagePastEnd);
    Sound sound;
    sound.priority = image[record + 2];
    sound.name = image_text(image, record + kSoundNameOffset, kSoundNameLength);
    std::size_t position = kSoundTableOffset + read_u16(image, record, kImagePastEnd);
    for (;;) {
        const std::uint16_t value = read_u16(image, position, kImagePastEnd);
        if (value == kSoundEnd) return sound;
        if (sound.values.size() == kMaxSoundValues) throw Error("unterminated sound");
        sound.values.push_back(value);
        position += 2;
    }
}

} // namespace

// An offset at or past the image's end gives an empty text, not an error.
std::string image_text(const Bytes& image, std::size_t offset, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length && offset + i < image.size() && image[offset + i] != 0; ++i)
        text.push_back(static_cast<char>(image[offset + i]));
    return text;
}

std::vector<Sound> read_sounds(const Bytes& image) {
    const bool signed_table = image.size() >= kSoundTableOffset + 4 && image[kSoundTableOffset] == 'S' &&
                              image[kSoundTableOffset + 1] == 'N' && image[kSoundTableOffset + 2] == 'D' &&
                              image[kSoundTableOffset + 3] == 0;
    if (!signed_table) throw Error("sound table not found");
    if (image.size() < kSoundTableOffset + 8) throw Error(kImagePastEnd);
    const std::size_t count = read_u16(image, kSoundTableOffset + 6, kImagePastEnd);
    // An empty sound fills index 0, so record j lands at index j; a count of 3 gives four entries.
    std::vector<Sound> sounds(1);
    // The count comes from the image, so the reservation is capped by the records that could fit;
    // a count too large fails later in read_sound.
    sounds.reserve(std::min(count, (image.size() - kSoundTableOffset) / kSoundRecordSize) + 1);
    for (std::size_t j = 1; j <= count; ++j)
        sounds.push_back(read_sound(image, kSoundTableOffset + kSoundRecordSize * j));
    return sounds;
}

} // namespace exe

ExeData analyse_image(Bytes image) {
    ExeData data;
    const exe::GraphicsHeader header = exe::read_graphics_header(image);
    data.tiles8 = exe::read_tiles8(image, header);
    data.tile8_count = header.tile_count;
    data.bitmaps = exe::read_bitmaps(image, header);
    data.font = exe::read_font(image);
    data.sound_table = exe::read_sounds(image);
    // Moved last, because every decoder above reads the image.
    data.image = std::move(image);
    return data;
}

ExeData analyse_exe(const std::filesystem::path& path) {
    Bytes file = read_whole_file(path);
    Bytes image = file.size() >= 2 && file[0] == 'M' && file[1] == 'Z' ? lzexe_unpack(file) : std::move(file);
    if (image.size() != kSupportedImageSize || crc32(image) != kSupportedImageCrc)
        throw Error("unsupported " + std::string(kExecutableName) + " (expected the Vantorel release, version 1.12)");
    return analyse_image(std::move(image));
}

} // namespace gw2
