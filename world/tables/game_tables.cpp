/*
 * Decodes sprite records and actor states from the bytes of the game's executable and answers
 * lookups on them. An install builds a complete GameTables value and then swaps it into one
 * process-wide pointer, which the lookups reach through a check that throws when nothing is
 * installed. Sprites and states are decoded up front, while tile properties are read from the
 * retained image bytes on each call. Installing and uninstalling take no lock, so neither may
 * overlap with a lookup on another thread.
 */
#include "world/tables/game_tables.h"

#include <memory>
#include <stdexcept>

#include "formats/error.h"
#include "formats/file_names.h"

namespace gw2 {
namespace {

constexpr int kLastTile = kTileCount - 1;

const std::string kNotLoaded = "game tables not loaded (" + std::string(kExecutableName) + ")";
const std::string kPastEnd = "table read past the end of " + std::string(kExecutableName);

// Process-wide: installed on the main thread before the game thread starts, then only read.
std::unique_ptr<GameTables> g_tables;
// Goes up by one per successful install and back to 0 on uninstall, so a number can recur after an
// uninstall.
int g_generation = 0;

// Stops at a zero byte, at kSpriteNameLength characters or at the end of the image, so a
// full-length name needs no terminator and a cut-off one does not throw.
std::string record_name(const Bytes& image, std::size_t position) {
    std::string name;
    for (std::size_t i = 0; i < kSpriteNameLength && position + i < image.size(); ++i) {
        const std::uint8_t c = image[position + i];
        if (c == 0) break;
        name.push_back(static_cast<char>(c));
    }
    return name;
}

SpriteInfo read_sprite_record(const Bytes& image, std::size_t record) {
    const auto word = [&image, record](std::size_t at) { return read_u16(image, record + at, kPastEnd.c_str()); };
    SpriteInfo info;
    // The width is a single byte, but the record's first two bytes must exist.
    info.width_bytes = static_cast<std::uint8_t>(word(0) & 0xFF);
    info.height = word(2);
    info.unread_word_at_4 = word(4);
    info.unread_word_at_6 = word(6);
    // The cast restores the sign: a stored 0xFFF0 becomes -16, one pixel in the negative
    // direction.
    info.box_left = static_cast<std::int16_t>(word(8));
    info.box_top = static_cast<std::int16_t>(word(10));
    info.box_right = static_cast<std::int16_t>(word(12));
    info.box_bottom = static_cast<std::int16_t>(word(14));
    // The offsets do not follow the box directly; bytes 16 to 27 of the record are not read here.
    info.offset_x = static_cast<std::int16_t>(word(28));
    info.offset_y = static_cast<std::int16_t>(word(30));
    return info;
}

const GameTables& installed() {
    if (!g_tables) throw Error(kNotLoaded);
    return *g_tables;
}

// Empty when the image ends before the end of the state table.
std::vector<ActorState> read_states(const Bytes& image) {
    std::vector<ActorState> states;
    // A short image yields no states instead of an exception, so the install can still succeed;
    // find_state reports the gap later.
    if (image.size() < kDataSegmentOffset + kLastStateId + kStateSize) return states;
    states.reserve(kStateCount);
    for (int k = 0; k < kStateCount; ++k) {
        const auto id = static_cast<std::uint16_t>(kFirstStateId + kStateSize * k);
        // Here i counts words, not bytes as in read_sprite_record: word(3) reads at byte 6 of the
        // state.
        const auto word = [&image, id](int i) {
            return read_u16(image, kDataSegmentOffset + id + 2 * static_cast<std::size_t>(i), kPastEnd.c_str());
        };
        ActorState state;
        state.id = id;
        state.sprite_left = static_cast<std::int16_t>(word(0));
        state.sprite_right = static_cast<std::int16_t>(word(1));
        state.every_tick = word(2);
        state.duration = static_cast<std::int16_t>(word(3));
        state.step_x = static_cast<std::int16_t>(word(4));
        state.step_y = static_cast<std::int16_t>(word(5));
        state.think = word(6);
        state.contact = word(7);
        state.react = word(8);
        state.next = word(9);
        states.push_back(state);
    }
    return states;
}

} // namespace

GameTables read_game_tables(const Bytes& image) {
    GameTables tables;
    // The tables keep their own copy, because table_word and table_byte read from it long after
    // the load.
    tables.image = image;
    tables.sprite_names.reserve(kSpriteCount);
    tables.sprites.reserve(kSpriteCount);
    for (std::size_t i = 0; i < kSpriteCount; ++i) {
        const std::size_t record = kSpriteTableOffset + kSpriteRecordSize * i;
        tables.sprite_names.push_back(record_name(image, record + kSpriteNameOffset));
        tables.sprites.push_back(read_sprite_record(image, record));
    }
    // The names are complete, so their addresses no longer move.
    for (std::size_t i = 0; i < kSpriteCount; ++i) tables.sprites[i].name = &tables.sprite_names[i];
    tables.states = read_states(image);
    // Moving the vectors hands over their buffers, so the name pointers stay valid; a copy's
    // sprites would still point into the source's names.
    return tables;
}

void install_game_tables(const Bytes& image) {
    // The assignment destroys the previous tables, so a reference obtained from sprite_info must
    // not be kept across an install.
    g_tables = std::make_unique<GameTables>(read_game_tables(image));
    ++g_generation;
}

bool game_tables_loaded() { return g_tables != nullptr; }

void uninstall_game_tables() {
    g_tables.reset();
    g_generation = 0;
}

int tables_generation() { return g_generation; }

std::uint16_t table_word(std::uint16_t offset) {
    const Bytes& image = installed().image;
    return read_u16(image, kDataSegmentOffset + offset, kPastEnd.c_str());
}

std::uint8_t table_byte(std::uint16_t offset) {
    const Bytes& image = installed().image;
    // The sum is wider than 16 bits and does not wrap, so an offset near 65535 is still checked
    // against the real image size.
    const std::size_t position = kDataSegmentOffset + offset;
    if (position >= image.size()) throw Error(kPastEnd);
    return image[position];
}

const SpriteInfo& sprite_info(int index) {
    const GameTables& tables = installed();
    if (index < 0 || index >= kSpriteCount) throw std::out_of_range("sprite index out of range");
    return tables.sprites[static_cast<std::size_t>(index)];
}

std::vector<SpriteSize> sprite_sizes(const GameTables& tables) {
    std::vector<SpriteSize> sizes;
    for (const SpriteInfo& info : tables.sprites) sizes.push_back({info.width_bytes, info.height});
    return sizes;
}

std::vector<SpriteSize> sprite_sizes() { return sprite_sizes(installed()); }

// An id below kFirstStateId wraps to a large value and fails the range test; kFirstStateId +
// kStateSize gives index 1, and one byte more leaves a remainder and gives none. Ids are tested
// before the tables, so one that names no state returns none even when nothing is installed.
std::optional<ActorState> find_state(std::uint16_t id) {
    const auto relative = static_cast<std::uint16_t>(id - kFirstStateId);
    if (relative >= kStateCount * kStateSize || relative % kStateSize != 0) return std::nullopt;
    const GameTables& tables = installed();
    if (tables.states.empty()) throw Error(kPastEnd);
    return tables.states[relative / kStateSize];
}

bool tile_solid(int tile, TileSide side) {
    if (tile < 0 || tile > kLastTile) return false;
    // The start is looked up in a table of words indexed by the TileSide value, so the enum's
    // numbers must match the table's order: left, 3, reads the word 6 bytes in.
    const auto start = table_word(static_cast<std::uint16_t>(kTileSolidStarts + 2 * static_cast<int>(side)));
    return table_byte(static_cast<std::uint16_t>(kTilePropertyBlock + start + tile)) != 0;
}

// Returns the tile's raw property byte, with 0 also standing for a tile number out of range, which
// needs no installed tables.
int tile_special(int tile) {
    if (tile < 0 || tile > kLastTile) return 0;
    const auto start = table_word(kTileSpecialStart);
    return table_byte(static_cast<std::uint16_t>(kTilePropertyBlock + start + tile));
}

} // namespace gw2
