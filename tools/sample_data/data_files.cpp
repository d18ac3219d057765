/*
 * Builds the sample game's data files as pairs of name and bytes, turning drawn art and level
 * plans into file contents through the encoders. make_data_files sets the order: tiles, sprites,
 * levels, then pictures. The tile and sprite helpers check each drawing's size before encoding,
 * and a mismatch throws std::logic_error, so the caller gets no partial list.
 */
#include "tools/sample_data/data_files.h"

#include <stdexcept>

#include "formats/file_names.h"
#include "formats/picture.h"
#include "formats/sprites.h"
#include "tools/encoders/level_writer.h"
#include "tools/encoders/picture_writer.h"
#include "tools/encoders/sprite_writer.h"
#include "tools/sample_data/art/art.h"
#include "tools/sample_data/catalogue.h"
#include "tools/sample_data/levels.h"

namespace keld::sample {

namespace {

gw2::Bytes tile_file() {
    gw2::TileSet tiles;
    tiles.count = tile::kCount;
    for (int t = 0; t < tile::kCount; ++t) {
        const Image image = art::tile16(t);
        // Tiles are joined with nothing between them, so tile t starts at pixel t * 256 (tile 6 at
        // 1536); one of another size would shift all that follow.
        if (image.width != 16 || image.height != 16) throw std::logic_error("tile art of the wrong size");
        tiles.pixels.insert(tiles.pixels.end(), image.pixels.begin(), image.pixels.end());
    }
    return gw2::enc::write_tiles(tiles);
}

// Takes sprites `first` up to, but not including, `end`.
gw2::Bytes sprite_file(int first, int end) {
    std::vector<gw2::Sprite> sprites;
    for (int index = first; index < end; ++index) {
        const SpriteSpec& spec = sprite_specs()[static_cast<std::size_t>(index)];
        const Image image = art::sprite(index);
        if (image.width != spec.width || image.height != spec.height) {
            throw std::logic_error("sprite art of the wrong size: " + std::string(spec.name));
        }
        gw2::Sprite sprite;
        // The number in the whole table, not the place in this file: the second file's first
        // sprite has 43, not 0.
        sprite.table_index = index;
        sprite.width = image.width;
        sprite.height = image.height;
        sprite.pixels = image.pixels;
        sprites.push_back(std::move(sprite));
    }
    return gw2::enc::write_sprite_file(sprites);
}

gw2::Picture picture_of(const Image& image) { return gw2::Picture{image.width, image.height, image.pixels}; }

} // namespace

std::vector<std::pair<std::string, gw2::Bytes>> make_data_files() {
    std::vector<std::pair<std::string, gw2::Bytes>> files;
    files.emplace_back(gw2::kTileFileName, tile_file());
    for (std::size_t file = 0; file < gw2::kSpriteFileNames.size(); ++file) {
        // Neighbouring entries bound a file: file 1 gets 43 and 103, so sprites 43 to 102. The
        // closing 199 keeps `file + 1` valid for the last file.
        files.emplace_back(gw2::kSpriteFileNames[file],
                           sprite_file(kSpriteFileStart[file], kSpriteFileStart[file + 1]));
    }
    const std::vector<gw2::Level> levels = make_levels();
    for (std::size_t n = 0; n < levels.size(); ++n) {
        // at() throws std::out_of_range if there are more levels than names.
        files.emplace_back(gw2::kLevelFileNames.at(n), gw2::enc::write_level_file(levels[n]));
    }
    // One picture stored plain, the others compressed, as the game accepts both.
    files.emplace_back(gw2::kFirstTitleName, gw2::enc::write_pic(picture_of(art::title1())));
    files.emplace_back(gw2::kSecondTitleName, gw2::enc::write_pic_compressed(picture_of(art::title2())));
    files.emplace_back(gw2::kProgressPictureName, gw2::enc::write_pic_compressed(picture_of(art::progress_picture())));
    return files;
}

} // namespace keld::sample
