/*
 * Assembles the load image from zeros: each writer fills its own part, then four spare bytes are
 * set so that the checksum matches.
 */
#include "tools/sample_data/load_image.h"

#include <stdexcept>

#include "formats/crc32.h"
#include "tools/encoders/lzexe_packer.h"
#include "tools/sample_data/data_segment.h"
#include "tools/sample_data/graphics.h"
#include "tools/sample_data/image_layout.h"
#include "tools/sample_data/sounds.h"

namespace keld::sample {

gw2::Bytes build_load_image() {
    gw2::Bytes image(gw2::kSupportedImageSize, 0);
    ByteWriter(image).text(0, "KeldPort sample game: made by our own generator, not the original program.");
    write_font(image);
    write_graphics(image);
    write_sprite_table(image);
    write_sound_table(image);
    write_data_segment(image);
    // Must stay after the writers, since a later change to the image would alter the checksum
    // again.
    gw2::enc::forge_crc32(image, kCrcPatchOffset, gw2::kSupportedImageCrc);
    if (gw2::crc32(image) != gw2::kSupportedImageCrc) throw std::logic_error("sample image checksum not forged");
    return image;
}

} // namespace keld::sample
