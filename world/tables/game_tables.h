#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/file_io.h"
#include "formats/load_image_layout.h"
#include "formats/sprites.h"

namespace gw2 {

// One record of the game's sprite table. Box and offsets are in world units (1/16 pixel).
struct SpriteInfo {
    const std::string* name = nullptr;  // the matching entry of GameTables::sprite_names
    std::uint8_t width_bytes = 0;       // bytes per plane row, 8 pixels each
    std::uint16_t height = 0;           // pixels
    std::uint16_t unread_word_at_4 = 0; // two further words of the record, which the game
    std::uint16_t unread_word_at_6 = 0; // logic never reads
    std::int16_t box_left = 0;
    std::int16_t box_top = 0;
    std::int16_t box_right = 0;
    std::int16_t box_bottom = 0;
    std::int16_t offset_x = 0;
    std::int16_t offset_y = 0;
};

struct ActorState {
    std::uint16_t id = 0; // the state's data-segment offset
    std::int16_t sprite_left = 0;
    std::int16_t sprite_right = 0;
    std::uint16_t every_tick = 0;
    std::int16_t duration = 0; // ticks
    std::int16_t step_x = 0;   // world units per state end
    std::int16_t step_y = 0;
    std::uint16_t think = 0;
    std::uint16_t contact = 0;
    std::uint16_t react = 0;
    std::uint16_t next = 0; // 0: the object is removed when the state ends
};

struct GameTables {
    Bytes image;
    std::vector<std::string> sprite_names;
    std::vector<SpriteInfo> sprites;
    std::vector<ActorState> states; // by (id - kFirstStateId) / kStateSize; empty when the image ends first
};

enum class TileSide { top = 0, bottom = 1, right = 2, left = 3 };

// The tables of `image`, as a value that installs nothing. Its sprites name their entries
// of sprite_names, so it is moved, never copied.
GameTables read_game_tables(const Bytes& image);

// Replaces the process-wide tables, built whole from `image`; on a throw the installed
// ones stay. Installs happen on the main thread before the game thread starts; nothing in
// the tables changes until the next install, so any thread may read them without a lock.
void install_game_tables(const Bytes& image);
bool game_tables_loaded();
int tables_generation();

// Back to the start-up state: no tables, generation 0. For tests of what happens before
// the first install, whatever ran before them in the same process.
void uninstall_game_tables();

// `offset` is a data-segment offset; callers add offsets modulo 65536 before calling.
// Throw Error when no tables are installed or the read leaves the image.
std::uint16_t table_word(std::uint16_t offset);
std::uint8_t table_byte(std::uint16_t offset);

// Index 0 to 198. Throws Error when no tables are installed, std::out_of_range otherwise.
const SpriteInfo& sprite_info(int index);
// The 199 sprites' sizes, in table order, for the sprite loader. Throws Error when no
// tables are installed.
std::vector<SpriteSize> sprite_sizes();
std::vector<SpriteSize> sprite_sizes(const GameTables& tables);

// The state whose data-segment offset is `id`, or none when `id` names no state. Where an
// object enters a state by id (a routine's choice or a state's `next`), none means the
// object is removed: a `next` of 0 and an id that names no state are treated alike, so a
// damaged table ends the object instead of leaving it without a state.
std::optional<ActorState> find_state(std::uint16_t id);

// Tile numbers above 857 are neither solid nor special.
bool tile_solid(int tile, TileSide side);
int tile_special(int tile);

} // namespace gw2
