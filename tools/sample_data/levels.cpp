#include "tools/sample_data/levels.h"

#include <stdexcept>
#include <string>

#include "tools/sample_data/catalogue.h"

namespace keld::sample {

namespace {

// Info values: 255 the hero's start, 1 … 19 monsters and prizes, 0x8000 and above
// doors and blocks (0x8000 the way out, 0x8000 | x << 8 | y a door leading to the
// cell (x, y), 0x8001 … 0x8006 a shrine holding prize 0 … 5).
constexpr std::uint16_t kDoorBase = 0x8000;

struct Cell {
    int tile = -1; // -1: the level's background
    std::uint16_t info = 0;
};

Cell cell_of(char c) {
    switch (c) {
    case '.': return {};
    case ' ': return {tile::kBackdrop};
    case '#': return {tile::kStone};
    case 'B': return {tile::kBrick};
    case '=': return {tile::kGrass};
    case '%': return {tile::kEarth};
    case 'm': return {tile::kMoss};
    case '-': return {tile::kPlank};
    case '<': return {tile::kPlankLeft};
    case '>': return {tile::kPlankRight};
    case '_': return {tile::kBeam};
    case '^': return {tile::kSpikes};
    case '~': return {tile::kLavaTop};
    case 'L': return {tile::kLava};
    case 'T': return {tile::kTorch};
    case 'w': return {tile::kWindow};
    case 'v': return {tile::kVines};
    case 'c': return {tile::kColumn};
    case 'C': return {tile::kColumnTop};
    case 'b': return {tile::kBush};
    case 'k': return {tile::kSkulls};
    case 'h': return {tile::kChain};
    case '*': return {tile::kStars};
    case 'r': return {tile::kBrickBack};
    case 'P': return {-1, 255};
    case '1': return {-1, 1};  // crawler
    case '2': return {-1, 2};  // gunner
    case '3': return {-1, 3};  // flipper
    case '4': return {-1, 4};  // ghoul, asleep in its mound
    case '5': return {-1, 5};  // ghoul, sunk below the floor
    case '6': return {-1, 6};  // spider
    case '7': return {-1, 7};  // wisp
    case '9': return {-1, 9};  // hopper
    case 'X': return {-1, 11}; // the warden
    case 'Y': return {-1, 12}; // the drake
    case 'Z': return {-1, 13}; // the cage
    case '!': return {-1, 14}; // prizes: coin, gem, chalice, crown, star, heart (a life)
    case '$': return {-1, 15};
    case '&': return {-1, 16};
    case '@': return {-1, 17};
    case '+': return {-1, 18};
    case 'H': return {-1, 19};
    default: break;
    }
    throw std::invalid_argument(std::string("unknown level character '") + c + "'");
}

struct Builder {
    gw2::Level level;
    std::vector<std::pair<int, int>> open_doors; // middle right cells, in reading order

    void put(int x, int y, int t, std::uint16_t info) {
        if (x >= level.width || y >= level.height) throw std::invalid_argument("a piece reaches past the level's edge");
        const auto at = static_cast<std::size_t>(y * level.width + x);
        level.layer0[at] = static_cast<std::uint16_t>(t);
        level.layer1[at] = info;
    }
    void tile(int x, int y, int t) {
        put(x, y, t,
            x < level.width && y < level.height ? level.layer1[static_cast<std::size_t>(y * level.width + x)] : 0);
    }
    // A 2 × 3 block drawn from its first tile, its top-left corner at (x, y).
    void block(int x, int y, int first) {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 2; ++column) tile(x + column, y + row, first + row * 2 + column);
        }
    }
};

// Upper-case letters that mark big pieces: their top-left corner.
bool place_piece(Builder& b, char c, int x, int y, int& shrine_count) {
    switch (c) {
    case 'E':
        for (int i = 0; i < 4; ++i) b.tile(x + i % 2, y + i / 2, tile::kExitTopLeft + i);
        return true;
    case 'D': // a sealed door: opened, it leads out of the level
        b.block(x, y, tile::kSealedDoor);
        b.put(x + 1, y + 1, tile::kSealedDoor + 3, kDoorBase);
        return true;
    case 'O':
        b.block(x, y, tile::kOpenDoor);
        b.open_doors.emplace_back(x + 1, y + 1);
        return true;
    case 'S':
        b.block(x, y, tile::kShrine);
        b.put(x + 1, y + 1, tile::kShrine + 3, static_cast<std::uint16_t>(kDoorBase + 1 + shrine_count % 5));
        ++shrine_count;
        return true;
    default: return false;
    }
}

// Open doors lead to each other in pairs, in reading order.
void link_doors(Builder& b) {
    if (b.open_doors.size() % 2 != 0) throw std::invalid_argument("an open door without a partner");
    for (std::size_t i = 0; i < b.open_doors.size(); ++i) {
        const auto [x, y] = b.open_doors[i];
        const auto [to_x, to_y] = b.open_doors[i ^ 1];
        b.put(x, y, tile::kOpenDoor + 3, static_cast<std::uint16_t>(kDoorBase | to_x << 8 | to_y));
    }
}

} // namespace

gw2::Level build_level(const LevelPlan& plan) {
    Builder b;
    b.level.height = static_cast<int>(plan.rows.size());
    b.level.width = static_cast<int>(plan.rows.front().size());
    if (b.level.width > 127 || b.level.height > 127) throw std::invalid_argument("level too big for door links");
    b.level.layer_count = 2;
    b.level.layer_stride = b.level.width * b.level.height;
    const auto cells = static_cast<std::size_t>(b.level.layer_stride);
    b.level.layer0.assign(cells, static_cast<std::uint16_t>(plan.background));
    b.level.layer1.assign(cells, 0);
    int shrine_count = 0;
    for (int y = 0; y < b.level.height; ++y) {
        const std::string_view row = plan.rows[static_cast<std::size_t>(y)];
        if (static_cast<int>(row.size()) != b.level.width) throw std::invalid_argument("ragged level plan");
        for (int x = 0; x < b.level.width; ++x) {
            const char c = row[static_cast<std::size_t>(x)];
            if (c == '|') continue; // covered by a piece placed to its left or above
            if (place_piece(b, c, x, y, shrine_count)) continue;
            const Cell cell = cell_of(c);
            b.put(x, y, cell.tile < 0 ? plan.background : cell.tile, cell.info);
        }
    }
    link_doors(b);
    return b.level;
}

std::vector<gw2::Level> make_levels() {
    std::vector<gw2::Level> levels;
    for (const LevelPlan& plan : level_plans()) levels.push_back(build_level(plan));
    return levels;
}

} // namespace keld::sample
