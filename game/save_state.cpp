/*
 * Turns a running session into one self-checking byte string and back. The same templated field
 * functions serve both directions: a FieldWriter appends the values, a FieldReader assigns them,
 * so the order of the calls is the binary layout. take_state writes the machine, the synthesis
 * carry and the game, packs them and frames them with header and check line. The SaveState
 * constructor undoes this, checking each layer before it uses the next, and rehearses the whole
 * load on scratch objects. Restoring then reads the unpacked fields in two parts, the game's part
 * beginning where the machine's ended.
 */
#include "game/save_state.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "formats/crc32.h"
#include "formats/error.h"
#include "game/state_fields.h"
#include "machine/video.h"

namespace keld {

namespace {

using state::FieldReader;
using state::FieldWriter;
using state::kDamaged;

// Bounds a hostile file cannot get past; the game's own values lie far below them.
constexpr std::size_t kMostQueuedValues = 1 << 12;
constexpr std::size_t kMostObjects = 1 << 14;
constexpr std::size_t kMostTrails = 1 << 10;
constexpr std::size_t kMostMapCells = 1 << 22;
constexpr std::size_t kMostSounds = 1 << 12;
// 64 MiB, applied to the unpacked size the header states before anything is unpacked.
constexpr std::size_t kMostFieldBytes = std::size_t{64} << 20;
constexpr std::size_t kPageBytes = std::size_t{Machine::kPageWidth} * Machine::kPageHeight;
constexpr std::string_view kCheckWord = "check ";
constexpr std::size_t kCheckLineSize = 6 + 8 + 1; // "check " + 8 hex digits + line feed

// A is the reader or the writer. S is deduced as const while a state is taken, so one body serves
// both. Adding, moving or resizing a field here or in the functions below changes the file's
// layout, and kStateVersion has to change with it.
template <typename A, typename S>
void actor_state_fields(A& a, S& s) {
    a(s.id);
    a(s.sprite_left);
    a(s.sprite_right);
    a(s.every_tick);
    a(s.duration);
    a(s.step_x);
    a(s.step_y);
    a(s.think);
    a(s.contact);
    a(s.react);
    a(s.next);
}

template <typename A, typename T>
void touch_fields(A& a, T& t) {
    a(t.touched);
    a(t.tile_x);
    a(t.tile_y);
    a(t.info);
    a(t.tile);
    a(t.special);
}

// The part that player and enemy records share; both begin with it.
template <typename A, typename O>
void object_fields(A& a, O& o) {
    a(o.x);
    a(o.y);
    a(o.move_x);
    a(o.move_y);
    a(o.speed_x);
    a(o.speed_y);
    a(o.dir_x);
    a(o.dir_y);
    actor_state_fields(a, o.state);
    a(o.ticks);
    a(o.think_delay);
    a(o.sprite);
    // The list compiles only while all sixteen fields have one type. Their order here is their
    // order in the file.
    for (auto* field : {&o.left, &o.top, &o.right, &o.bottom, &o.tile_left, &o.tile_top, &o.tile_right, &o.tile_bottom,
                        &o.old_left, &o.old_top, &o.old_right, &o.old_bottom, &o.old_tile_left, &o.old_tile_top,
                        &o.old_tile_right, &o.old_tile_bottom}) {
        a(*field);
    }
    a(o.has_box);
    a(o.hit_floor);
    a(o.hit_ceiling);
    a(o.hit_left);
    a(o.hit_right);
    a(o.remove);
}

template <typename A, typename P>
void player_fields(A& a, P& p) {
    object_fields(a, p);
    a(p.invincible);
    a(p.input.direction);
    a(p.input.jump);
    a(p.input.fire);
    a(p.last_direction);
    a(p.jump_latch);
    a(p.fire_ready);
    a(p.jump_timer);
    a(p.ammo);
    a(p.idle_ticks);
    a(p.camera_x);
    a(p.camera_y);
    a.list(p.trails, kMostTrails, [](A& b, auto& trail) {
        actor_state_fields(b, trail.state);
        b(trail.x);
        b(trail.y);
        b(trail.dir_x);
        b(trail.ticks);
    });
    touch_fields(a, p.touch);
    a(p.action);
}

// An object's context pointer is not among the fields; world_fields sets it after reading.
template <typename A, typename E>
void enemy_fields(A& a, E& e) {
    object_fields(a, e);
    a(e.kind);
    a(e.active);
    a(e.shootable);
    a(e.damageable);
    a(e.hit_points);
    a(e.flash);
    a(e.aux);
    a(e.aux2);
    a(e.serial);
    a(e.minion_a);
    a(e.minion_b);
    a(e.attack_timer);
    a(e.timer_b);
    a(e.timer_a);
    a(e.bonus);
    a(e.bumped);
}

template <typename A, typename L>
void map_fields(A& a, L& map) {
    a(map.width);
    a(map.height);
    a(map.layer_count);
    a(map.layer_stride);
    a(map.header);
    for (auto* layer : {&map.layer0, &map.layer1}) {
        a.list(*layer, kMostMapCells, [](A& b, auto& word) { b(word); });
    }
}

// The World's reference to its level record, as the record's number in the data set.
template <typename A, typename W>
void level_reference(A& a, W& world, const gw2::GameData& data) {
    // A pointer means nothing in another run, so the record's index stands in for it. It stays −1
    // when the level is null or points at no record of this data set.
    std::int32_t index = -1;
    if constexpr (!A::kReading) {
        for (std::size_t i = 0; i < data.levels.size(); ++i) {
            if (world.level == &data.levels[i]) index = static_cast<std::int32_t>(i);
        }
    }
    a(index);
    if constexpr (A::kReading) {
        // With ten records, −1 to 9 pass; anything else would index past the table.
        if (index < -1 || index >= static_cast<std::int32_t>(data.levels.size())) throw gw2::Error(kDamaged);
        world.level = index < 0 ? nullptr : &data.levels[static_cast<std::size_t>(index)];
    }
}

template <typename A, typename W>
void world_fields(A& a, W& w, const gw2::GameData& data) {
    a(w.invincible);
    a(w.reset_random_per_level);
    map_fields(a, w.map);
    level_reference(a, w, data);
    touch_fields(a, w.touch);
    player_fields(a, w.player);
    a.list(w.objects, kMostObjects, [](A& b, auto& object) { enemy_fields(b, object); });
    a(w.context.view_x);
    a(w.context.view_y);
    a(w.random_index);
    a(w.score);
    a(w.next_life_base);
    a(w.lives);
    a(w.outcome);
    a(w.level_number);
    a(w.next_serial);
    a.list(w.sounds, kMostSounds, [](A& b, auto& number) { b(number); });
    if constexpr (A::kReading) {
        if (w.random_index < 0 || w.random_index > 255) throw gw2::Error(kDamaged);
        // Each object needs the address of the context in the World it now lives in. This has to
        // follow the reading of the list, which brings the objects in.
        for (Enemy& object : w.objects) object.context = &w.context;
    }
}

template <typename A, typename G>
void game_fields(A& a, G& g) {
    a(g.level);
    a(g.abort_game);
    a(g.frame_step);
    a(g.fade_in_pending);
    a(g.keep_level);
    a(g.intro_ticks);
    a(g.intro_units);
    a(g.pad_buttons_normal);
    world_fields(a, g.world, g.data);
    // The keys and the high score are the control-panel file's whenever the Game has one,
    // so that a state never lowers a record; a session without the file keeps them here.
    ControlPanel panel = g.control_panel;
    // Both values are read even when they are then dropped: the reader must move past them, or
    // restore_game would find bytes left over and refuse the state.
    a(panel.scan_codes);
    a(panel.high_score);
    if constexpr (A::kReading) {
        if (g.options.control_panel_path.empty()) g.control_panel = panel;
    }
}

// The sound playing, as its number in the sound table; −1 for none.
template <typename A, typename M>
void sound_reference(A& a, M& m) {
    std::int32_t number = -1;
    if constexpr (!A::kReading) {
        // The distance from the table's start is the number: a pointer to the third entry gives 2.
        if (m.current_sound != nullptr) number = static_cast<std::int32_t>(m.current_sound - m.data.sound_table.data());
    }
    a(number);
    if constexpr (A::kReading) {
        if (number < -1 || number >= static_cast<std::int32_t>(m.data.sound_table.size())) throw gw2::Error(kDamaged);
        m.current_sound = number < 0 ? nullptr : &m.data.sound_table[static_cast<std::size_t>(number)];
    }
}

template <typename A, typename M>
void machine_fields(A& a, M& m) {
    a(m.pixels, kPageBytes);
    if constexpr (A::kReading) {
        // The limit in the call above only caps the size; a shorter page is refused here, because
        // the page is exactly kPageWidth × kPageHeight bytes.
        if (m.pixels.size() != kPageBytes) throw gw2::Error(kDamaged);
    }
    a(m.pan_x);
    a(m.pan_y);
    a(m.origin_x);
    a(m.origin_y);
    a(m.palette);
    a(m.cursor_x);
    a(m.cursor_y);
    a(m.window_left);
    a(m.window_right);
    a(m.text_colour);
    a(m.centre_col);
    a(m.centre_row);
    a(m.keys);
    a(m.last_scan);
    a(m.last_char_value);
    a(m.pad_present);
    a(m.pad_direction);
    a(m.pad_button1);
    a(m.pad_button2);
    a(m.sound_on);
    a.list(m.sound_queue, kMostQueuedValues, [](A& b, auto& value) { b(value); });
    sound_reference(a, m);
    // Goes through a 64-bit copy so that the file does not depend on the width of size_t.
    std::uint64_t position = m.sound_pos;
    a(position);
    if constexpr (A::kReading) m.sound_pos = static_cast<std::size_t>(position);
    a(m.sound_priority);
}

template <typename A, typename C>
void carry_fields(A& a, C& c) {
    a(c.tick_fraction);
    a(c.phase);
    a(c.stage1);
    a(c.stage2);
    if constexpr (A::kReading) {
        // The synthesis keeps these in these ranges; others would make samples out of range.
        const bool sane = c.tick_fraction >= 0 && c.tick_fraction < 1 && c.phase >= 0 && c.phase < 1 &&
                          std::abs(c.stage1) <= SoundSynthesis::kAmplitude &&
                          std::abs(c.stage2) <= SoundSynthesis::kAmplitude;
        // A NaN fails these comparisons as well, so it is refused along with values out of range.
        if (!sane) throw gw2::Error(kDamaged);
    }
}

// Eight lower-case digits with leading zeros: 255 becomes 000000ff. The ninth character is the
// terminator. Readers compare against this spelling, so a checksum has just one accepted form.
std::string hex8(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// The header's lines, read strictly: each the expected word and numbers, one space apart.
class HeaderReader {
public:
    // Keeps a reference to the file, and the words that line() returns are views into it, so the
    // file must outlive both. No line is looked for at or beyond end.
    HeaderReader(const gw2::Bytes& file, std::size_t end) : file_(file), end_(end) {}

    // Consumes one line and returns its words without the leading one: for "game 3 1200 5" with
    // numbers = 3 it gives "3", "1200" and "5".
    std::vector<std::string_view> line(std::string_view word, std::size_t numbers) {
        const std::string_view rest(reinterpret_cast<const char*>(file_.data()) + pos_, end_ - pos_);
        const std::size_t stop = rest.find('\n');
        if (stop == std::string_view::npos) throw gw2::Error(kDamaged);
        pos_ += stop + 1;
        std::vector<std::string_view> words;
        std::string_view text = rest.substr(0, stop);
        // Two spaces in a row leave an empty word, which either spoils the count below or is
        // refused by number().
        for (std::size_t space; (space = text.find(' ')) != std::string_view::npos; text.remove_prefix(space + 1)) {
            words.push_back(text.substr(0, space));
        }
        words.push_back(text);
        if (words.size() != numbers + 1 || words[0] != word) throw gw2::Error(kDamaged);
        words.erase(words.begin());
        return words;
    }

    // The whole text has to be the number. Trailing characters, an empty text and a value too
    // large for T all count as damage; from_chars itself takes no leading space or plus sign.
    template <typename T>
    static T number(std::string_view text, int base = 10) {
        T value{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
        if (error != std::errc{} || end != text.data() + text.size() || text.empty()) throw gw2::Error(kDamaged);
        return value;
    }

    // Once the payload line has been read, this is the offset of the first packed byte.
    std::size_t position() const { return pos_; }
    void skip(std::size_t count) { pos_ += count; }

private:
    const gw2::Bytes& file_;
    std::size_t end_;
    std::size_t pos_ = 0;
};

// Runs before the checksum test, so that a foreign file or a state of another version gets its own
// message instead of being called damaged.
void check_version(const gw2::Bytes& file) {
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    const std::size_t stop = text.find('\n');
    constexpr std::string_view kWord = "keld-state ";
    if (stop == std::string_view::npos) {
        // A state cut inside its first line is still recognisably one.
        const bool cut = !text.empty() && kWord.substr(0, std::min(text.size(), kWord.size())) ==
                                              text.substr(0, std::min(text.size(), kWord.size()));
        // Without a line feed, "keld-st" counts as damaged, while an empty file or one with
        // another beginning is not a state at all.
        throw gw2::Error(cut ? kDamaged : "not a save state");
    }
    const std::string_view first = text.substr(0, stop);
    if (first.substr(0, kWord.size()) != kWord) throw gw2::Error("not a save state");
    const std::string_view version = first.substr(kWord.size());
    const bool digits =
        !version.empty() && version.size() <= 9 && version.find_first_not_of("0123456789") == std::string_view::npos;
    if (!digits) throw gw2::Error(kDamaged);
    // Compared as text, so "01" passes the digit test but is reported as another version.
    if (version != std::to_string(kStateVersion)) {
        throw gw2::Error("the save state is of another version (keld-state " + std::string(version) +
                         "; this program reads keld-state " + std::to_string(kStateVersion) + ")");
    }
}

// The offset of the check line, once the check holds.
std::size_t check_integrity(const gw2::Bytes& file) {
    if (file.size() < kCheckLineSize) throw gw2::Error(kDamaged);
    // The check line has a fixed length of 15 bytes, so it is found from the end: in a file of
    // 1000 bytes it starts at 985. Searching for the word could hit packed data instead.
    const std::size_t at = file.size() - kCheckLineSize;
    const std::string_view line(reinterpret_cast<const char*>(file.data()) + at, kCheckLineSize);
    if (line.substr(0, kCheckWord.size()) != kCheckWord || line.back() != '\n') throw gw2::Error(kDamaged);
    const auto stored = HeaderReader::number<std::uint32_t>(line.substr(kCheckWord.size(), 8), 16);
    // The first comparison refuses upper-case digits, which the parser would accept. The checksum
    // covers the bytes before the check line, header included.
    if (line.substr(kCheckWord.size(), 8) != hex8(stored) || stored != gw2::crc32(file.data(), at)) {
        throw gw2::Error(kDamaged);
    }
    return at;
}

} // namespace

// The steps depend on each other: the check line's offset bounds the header, the header gives the
// payload's sizes, and the unpacked fields feed the rehearsal. An exception at any step means that
// no SaveState comes into being.
SaveState::SaveState(gw2::Bytes file, const gw2::GameData& data) : file_(std::move(file)) {
    check_version(file_);
    const std::size_t check_at = check_integrity(file_);
    HeaderReader header(file_, check_at);
    // The version is already checked; this only moves the reader past the first line.
    header.line("keld-state", 1);
    const std::string crc_text(header.line("data", 1)[0]);
    const std::uint32_t own_crc = gw2::crc32(data.image);
    if (crc_text != hex8(HeaderReader::number<std::uint32_t>(crc_text, 16))) throw gw2::Error(kDamaged);
    if (crc_text != hex8(own_crc)) {
        throw gw2::Error("the save state was made with another data set (" + crc_text + "; this one is " +
                         hex8(own_crc) + ")");
    }
    summary_.tick = HeaderReader::number<std::uint64_t>(header.line("tick", 1)[0]);
    const auto game = header.line("game", 3);
    summary_.level = HeaderReader::number<std::int32_t>(game[0]);
    summary_.score = HeaderReader::number<std::uint32_t>(game[1]);
    summary_.lives = HeaderReader::number<std::int32_t>(game[2]);
    const auto sizes = header.line("payload", 2);
    const auto packed = HeaderReader::number<std::size_t>(sizes[0]);
    const auto unpacked = HeaderReader::number<std::size_t>(sizes[1]);
    // The payload must fill the space up to the check line exactly: if the header ends at 90 and
    // the check line starts at 5090, packed has to be 5000.
    if (packed != check_at - header.position() || unpacked > kMostFieldBytes) throw gw2::Error(kDamaged);
    fields_ = unpack_bytes(file_, header.position(), packed, unpacked);

    // Every field is read once into scratch objects here, so that loading cannot fail half-way.
    Machine machine(data);
    SoundSynthesis synthesis;
    // Must come before restore_game, which starts reading at the offset stored here.
    game_fields_ = read_machine(machine, synthesis);
    Game game_scratch(machine, data, GameOptions{});
    restore_game(game_scratch);
    picture_ = machine.visible_pixels();
    // A pixel's low four bits pick a palette register: 0x1F picks register 15. The picture thus
    // holds the colours as displayed, with the palette of the saved moment applied.
    for (std::uint8_t& index : picture_) index = ega_colour_of_register(machine.palette[index & 15]);
}

void SaveState::restore_machine(Machine& machine, SoundSynthesis& synthesis) const { read_machine(machine, synthesis); }

// Reads in the order in which take_state writes. The carry is complete and checked before
// set_carry, so a refused one does not reach the synthesis.
std::size_t SaveState::read_machine(Machine& machine, SoundSynthesis& synthesis) const {
    FieldReader reader(fields_, 0);
    machine_fields(reader, machine);
    SoundSynthesis::Carry carry;
    carry_fields(reader, carry);
    synthesis.set_carry(carry);
    return reader.position();
}

void SaveState::restore_game(Game& game) const {
    FieldReader reader(fields_, game_fields_);
    game_fields(reader, game);
    // Bytes left over mean that the fields and this layout do not match.
    if (!reader.at_end()) throw gw2::Error(kDamaged);
    // These two flags are not in the file. They are set only after all fields have been read.
    game.in_level = true;
    game.resume_pending = true;
}

// The order machine, carry, game is the one read_machine and restore_game rely on.
gw2::Bytes take_state(const Game& game, const Machine& machine, const SoundSynthesis& synthesis,
                      std::uint32_t data_crc) {
    FieldWriter fields;
    machine_fields(fields, machine);
    const SoundSynthesis::Carry carry = synthesis.carry();
    carry_fields(fields, carry);
    game_fields(fields, game);
    const gw2::Bytes packed = pack_bytes(fields.out);

    // Level, score and lives repeat values from the packed fields; the summary is taken from these
    // text copies.
    const std::string header = "keld-state " + std::to_string(kStateVersion) + "\ndata " + hex8(data_crc) + "\ntick " +
                               std::to_string(machine.ticks_run()) + "\ngame " + std::to_string(game.level) + ' ' +
                               std::to_string(game.world.score) + ' ' + std::to_string(game.world.lives) +
                               "\npayload " + std::to_string(packed.size()) + ' ' + std::to_string(fields.out.size()) +
                               '\n';
    gw2::Bytes file(header.begin(), header.end());
    file.insert(file.end(), packed.begin(), packed.end());
    // Computed before the check line is appended, so it covers the same bytes that check_integrity
    // tests.
    const std::string check = std::string(kCheckWord) + hex8(gw2::crc32(file)) + '\n';
    file.insert(file.end(), check.begin(), check.end());
    return file;
}

void restart_from_state(Machine& machine, SoundSynthesis& synthesis, const SaveState& state, bool count_from_state,
                        Machine::GameFunction run) {
    // The thread has to end first, since it works on the Machine whose fields are replaced next;
    // the new one starts only when they are all in place.
    machine.stop_game_thread();
    state.restore_machine(machine, synthesis);
    // The tick count is not among the machine's fields, so without this call the Machine goes on
    // with its own.
    if (count_from_state) machine.set_ticks_run(state.summary().tick);
    machine.start_game_thread(std::move(run));
}

// A control byte n below 128 is followed by n + 1 literal bytes; one above 128 by a byte
// that stands 257 − n times. Runs of three or more are worth a control byte of their own.
gw2::Bytes pack_bytes(const gw2::Bytes& bytes) {
    gw2::Bytes out;
    out.reserve(bytes.size() / 4);
    // Everything before this index is already in out; the bytes from here to i are literals still
    // waiting.
    std::size_t literal_start = 0;
    const auto flush_literals = [&](std::size_t end) {
        while (literal_start < end) {
            // 300 waiting literals go out as stretches of 128, 128 and 44, with the control bytes
            // 127, 127 and 43.
            const std::size_t count = std::min<std::size_t>(end - literal_start, 128);
            out.push_back(static_cast<std::uint8_t>(count - 1));
            out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(literal_start),
                       bytes.begin() + static_cast<std::ptrdiff_t>(literal_start + count));
            literal_start += count;
        }
    };
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Stopping at 128 keeps the control byte at 129 or more, so 128 itself is not produced.
        // 200 equal bytes become runs of 128 and 72, with the control bytes 129 and 185.
        std::size_t run = 1;
        while (i + run < bytes.size() && run < 128 && bytes[i + run] == bytes[i]) ++run;
        if (run >= 3) {
            // The waiting literals stand before the run and must be written first. AAAABC becomes
            // 253, A, 1, B, C.
            flush_literals(i);
            out.push_back(static_cast<std::uint8_t>(257 - run));
            out.push_back(bytes[i]);
            i += run;
            literal_start = i;
        } else {
            // A run of one or two joins the literals, as literal_start stays where it was.
            i += run;
        }
    }
    flush_literals(bytes.size());
    return out;
}

gw2::Bytes unpack_bytes(const gw2::Bytes& packed, std::size_t offset, std::size_t length, std::size_t size) {
    // Subtracting after the first test avoids offset + length, which could wrap round and pass.
    if (offset > packed.size() || packed.size() - offset < length) throw gw2::Error(kDamaged);
    gw2::Bytes out;
    out.reserve(std::min(size, length * 128)); // what the packed bytes can give at most
    const std::size_t end = offset + length;
    for (std::size_t i = offset; i < end;) {
        const std::uint8_t control = packed[i++];
        if (control < 128) {
            const std::size_t count = std::size_t{control} + 1;
            // Both the packed bytes left and the room left in the output must suffice. Since out
            // does not grow past size, the subtraction cannot wrap.
            if (end - i < count || size - out.size() < count) throw gw2::Error(kDamaged);
            out.insert(out.end(), packed.begin() + static_cast<std::ptrdiff_t>(i),
                       packed.begin() + static_cast<std::ptrdiff_t>(i + count));
            i += count;
        } else {
            const std::size_t count = 257 - std::size_t{control};
            // pack_bytes does not write 128, so it counts as damage here, as does a run whose
            // value byte is cut off.
            if (control == 128 || i == end || size - out.size() < count) throw gw2::Error(kDamaged);
            out.insert(out.end(), count, packed[i++]);
        }
    }
    // Too many bytes are caught inside the loop; this catches too few.
    if (out.size() != size) throw gw2::Error(kDamaged);
    return out;
}

} // namespace keld
