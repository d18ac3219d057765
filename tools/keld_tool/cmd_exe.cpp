/*
 * Unpacks an LZEXE program to a file, or lists the contents of a game executable as lines of
 * sizes, names and CRC-32 values. run_exe loads everything, lets the print helpers add their lines
 * to one string stream, and copies that to the output in a single step at the end.
 */
#include "tools/keld_tool/commands.h"

#include <ostream>
#include <sstream>

#include "assets/data_set.h"
#include "dosexe/analysis.h"
#include "dosexe/lzexe.h"
#include "formats/crc32.h"
#include "tools/keld_tool/cli.h"
#include "world/tables/game_tables.h"

namespace keld::tool {
namespace {

// Fields are separated by single blanks, so an empty name would shift the ones after it for a
// reader that splits on blanks; the dash holds its place.
std::string printable_name(const std::string& name) { return name.empty() ? "-" : name; }

std::string crc_of(const gw2::Bytes& bytes) { return crc_hex(gw2::crc32(bytes)); }

void print_font(const gw2::Font& font, std::ostream& out) {
    const gw2::Bytes widths(font.widths.begin(), font.widths.end());
    gw2::Bytes glyphs;
    // The glyphs are joined in index order so that one CRC covers them all.
    for (const gw2::Bytes& glyph : font.glyphs) glyphs.insert(glyphs.end(), glyph.begin(), glyph.end());
    out << "font " << font.height << ' ' << crc_of(widths) << ' ' << crc_of(glyphs) << '\n';
}

void print_sprite_info(std::ostream& out) {
    for (int i = 0; i < gw2::kSpriteCount; ++i) {
        const gw2::SpriteInfo& info = gw2::sprite_info(i);
        // The int{} makes a byte-sized field print as a number, where a stream would write a
        // character.
        out << "sprite-info " << i << ' ' << int{info.width_bytes} << ' ' << info.height << ' ' << info.box_left << ' '
            << info.box_top << ' ' << info.box_right << ' ' << info.box_bottom << ' ' << info.offset_x << ' '
            << info.offset_y << ' ' << printable_name(*info.name) << '\n';
    }
}

} // namespace

int run_unpack(const CommandArgs& args, std::ostream&) {
    const ParsedArgs parsed = parse_args(args, 2);
    // Reading and unpacking finish before write_file_whole is entered, so a failure in either
    // leaves the output path untouched.
    write_file_whole(parsed.positional[1], gw2::lzexe_unpack(gw2::read_whole_file(parsed.positional[0])));
    return 0;
}

int run_exe(const CommandArgs& args, std::ostream& out) {
    const ParsedArgs parsed = parse_args(args, 1);
    const gw2::ExeData data = gw2::load_exe(parsed.positional[0]);
    // Everything is gathered first so that a failure leaves standard output untouched.
    std::ostringstream text;
    text << "image " << data.image.size() << ' ' << crc_of(data.image) << '\n';
    text << "tiles8 " << data.tile8_count << ' ' << crc_of(data.tiles8) << '\n';
    for (std::size_t i = 0; i < data.bitmaps.size(); ++i) {
        const gw2::Bitmap& bitmap = data.bitmaps[i];
        text << "bitmap " << i << ' ' << printable_name(bitmap.name) << ' ' << bitmap.width << ' ' << bitmap.height
             << ' ' << crc_of(bitmap.pixels) << '\n';
    }
    print_font(data.font, text);
    // Entry 0 is not listed, and the printed numbers are the table's own indices. An empty table
    // prints nothing.
    for (std::size_t j = 1; j < data.sound_table.size(); ++j) {
        const gw2::Sound& sound = data.sound_table[j];
        text << "sound " << j << ' ' << printable_name(sound.name) << ' ' << int{sound.priority} << ' '
             << sound.values.size() << ' ' << crc_hex(gw2::crc32_of_words(sound.values)) << '\n';
    }
    print_sprite_info(text);
    out << text.str();
    return 0;
}

} // namespace keld::tool
