/*
 * Loads or checks a game folder and prints one line of text per item, with a CRC-32 in place of
 * pixel or word data. Each command passes its arguments through parse_args first, so a wrong count
 * throws UsageError before anything is loaded. The two checks report a bad folder through their
 * result and print_check, while failures elsewhere leave as exceptions.
 */
#include "tools/keld_tool/commands.h"

#include <ostream>
#include <vector>

#include "assets/data_set.h"
#include "assets/extract.h"
#include "assets/game_files.h"
#include "formats/crc32.h"
#include "formats/game_data.h"
#include "formats/sprites.h"
#include "tools/keld_tool/cli.h"
#include "world/tables/game_tables.h"

namespace keld::tool {

namespace {

void print_picture(std::ostream& out, const char* name, const gw2::Picture& picture) {
    out << "picture " << name << ' ' << picture.width << ' ' << picture.height << ' '
        << crc_hex(gw2::crc32(picture.pixels)) << '\n';
}

// The message goes to standard output for both outcomes; only the status, 0 or 1, tells them
// apart.
int print_check(std::ostream& out, const gw2::CheckResult& result) {
    out << result.message << '\n';
    return result.ok ? 0 : 1;
}

} // namespace

int run_sprites(const CommandArgs& args, std::ostream& out) {
    const std::filesystem::path folder = gw2::path_from_host(parse_args(args, 1).positional[0]);
    // Stays ahead of load_sprites: sprite_sizes() takes no argument, so whatever it knows of this
    // folder must already have been loaded.
    gw2::load_exe_data(folder);
    const std::vector<gw2::Sprite> sprites = gw2::load_sprites(folder, gw2::sprite_sizes());
    for (std::size_t j = 0; j < sprites.size(); ++j) {
        const gw2::Sprite& sprite = sprites[j];
        out << "sprite " << j << ' ' << sprite.file_index << ' ' << sprite.width << ' ' << sprite.height << ' '
            << crc_hex(gw2::crc32(sprite.pixels)) << '\n';
    }
    return 0;
}

int run_info(const CommandArgs& args, std::ostream& out) {
    const gw2::GameData data = gw2::load_game_data(parse_args(args, 1).positional[0]);
    out << "tiles " << data.tiles.count << ' ' << crc_hex(gw2::crc32(data.tiles.pixels)) << '\n';
    out << "sprites " << data.sprites.size() << '\n';
    for (std::size_t n = 0; n < data.levels.size(); ++n) {
        const gw2::Level& level = data.levels[n];
        // Levels are numbered from 1 in the output, so levels[0] prints as "level 1"; sprites keep
        // their index from 0.
        out << "level " << n + 1 << ' ' << level.width << ' ' << level.height << ' '
            << crc_hex(gw2::crc32_of_words(level.layer0)) << ' ' << crc_hex(gw2::crc32_of_words(level.layer1)) << '\n';
    }
    print_picture(out, "title1", data.title1);
    print_picture(out, "title2", data.title2);
    print_picture(out, "progpic", data.progpic);
    return 0;
}

int run_check_game(const CommandArgs& args, std::ostream& out) {
    return print_check(out, gw2::check_game_files(parse_args(args, 1).positional[0]));
}

int run_check_assets(const CommandArgs& args, std::ostream& out) {
    return print_check(out, gw2::check_assets(parse_args(args, 1).positional[0]));
}

int run_extract(const CommandArgs& args, std::ostream& out) {
    const ParsedArgs parsed = parse_args(args, 2);
    // The callback ends each message with std::endl, whose flush makes progress visible while the
    // extraction is still running.
    gw2::extract_assets(parsed.positional[0], parsed.positional[1],
                        [&out](const std::string& text) { out << text << std::endl; });
    return 0;
}

} // namespace keld::tool
