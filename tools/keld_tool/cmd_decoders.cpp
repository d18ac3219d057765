/*
 * Implements the commands that decode one game file into another file. Each takes a source and a
 * target path, decodes the source fully, and hands the result to write_file_whole. Pictures and
 * tiles become PNG or raw pixels depending on the target's name, and their sizes or counts are
 * printed after the write.
 */
#include "tools/keld_tool/commands.h"

#include <ostream>

#include "formats/huff.h"
#include "formats/level.h"
#include "formats/picture.h"
#include "tools/keld_tool/cli.h"
#include "tools/keld_tool/png_writer.h"

namespace keld::tool {

namespace {

constexpr int kTilesPerSheetRow = 16;

// The comparison is case-sensitive, so a target ending in ".PNG" gets raw pixels.
bool wants_png(const std::string& path) { return ends_with(path, ".png"); }

} // namespace

int run_huff(const CommandArgs& args, std::ostream&) {
    const ParsedArgs parsed = parse_args(args, 2);
    // Reading and expanding finish before the write begins, so an exception from either leaves an
    // existing target alone.
    write_file_whole(parsed.positional[1], gw2::huff_expand(gw2::read_whole_file(parsed.positional[0])));
    return 0;
}

int run_level(const CommandArgs& args, std::ostream& out) {
    const ParsedArgs parsed = parse_args(args, 2);
    const gw2::Level level = gw2::load_level(parsed.positional[0]);
    gw2::Bytes words;
    // The header words and both layers are dumped back to back; the layer count and stride printed
    // below aren't applied to this layout.
    gw2::append_words(words, level.header);
    gw2::append_words(words, level.layer0);
    gw2::append_words(words, level.layer1);
    write_file_whole(parsed.positional[1], words);
    out << level.width << ' ' << level.height << ' ' << level.layer_count << ' ' << level.layer_stride << '\n';
    return 0;
}

int run_picture(const CommandArgs& args, std::ostream& out) {
    const ParsedArgs parsed = parse_args(args, 2);
    const std::string& target = parsed.positional[1];
    const gw2::Picture picture = gw2::load_picture(parsed.positional[0]);
    write_file_whole(target,
                     wants_png(target) ? encode_png(picture.pixels, picture.width, picture.height) : picture.pixels);
    // Raw output carries no dimensions, so this line is where the user learns them.
    out << picture.width << ' ' << picture.height << '\n';
    return 0;
}

int run_tiles(const CommandArgs& args, std::ostream& out) {
    const ParsedArgs parsed = parse_args(args, 2);
    const std::string& target = parsed.positional[1];
    const gw2::TileSet tiles = gw2::load_tiles(parsed.positional[0]);
    if (wants_png(target)) {
        int width = 0;
        int height = 0;
        // tile_sheet fills in width and height, which encode_png then needs.
        const gw2::Bytes sheet = tile_sheet(tiles.pixels, tiles.count, kTilesPerSheetRow, width, height);
        write_file_whole(target, encode_png(sheet, width, height));
    } else {
        write_file_whole(target, tiles.pixels);
    }
    out << tiles.count << '\n';
    return 0;
}

} // namespace keld::tool
