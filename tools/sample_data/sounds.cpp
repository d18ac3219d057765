/*
 * Composes the speaker sounds of the sample game and lays them out as a table inside the load
 * image. Pieces of pitch are chained on a Tune, which collects one timer divisor per tick. The
 * finished list is then written in two parts: fixed-size records first, and behind them the value
 * lists that the records point to.
 */
#include "tools/sample_data/sounds.h"

#include <cmath>

#include "tools/sample_data/image_layout.h"

namespace keld::sample {

namespace {

// Input clock of the PC's interval timer in hertz; the speaker sounds at this clock divided by the
// divisor.
constexpr double kTimerClock = 1193181.666;

// 880 Hz gives 1193181.666 / 880 = 1355.9, stored as 1356. Pitches must stay above about 18.2 Hz:
// lower ones overflow 16 bits, and 0xFFFF is the end mark.
std::uint16_t divisor(double hertz) { return static_cast<std::uint16_t>(std::lround(kTimerClock / hertz)); }

// Builds a sound from pieces, one value per speaker tick.
class Tune {
public:
    Tune& tone(double hertz, int ticks) {
        for (int i = 0; i < ticks; ++i) values_.push_back(divisor(hertz));
        return *this;
    }
    // A glide from one pitch to another, even steps on a ratio scale.
    Tune& slide(double from, double to, int ticks) {
        for (int i = 0; i < ticks; ++i) {
            // Dividing by ticks - 1 makes the last tick land exactly on `to`; a single tick stays
            // on `from` instead of dividing by zero.
            const double t = ticks > 1 ? static_cast<double>(i) / (ticks - 1) : 0.0;
            // slide(300, 900, 8) multiplies the pitch by 3^(1/7), about 1.17, each tick. Both
            // pitches must be above zero.
            values_.push_back(divisor(from * std::pow(to / from, t)));
        }
        return *this;
    }
    Tune& rest(int ticks) {
        values_.insert(values_.end(), static_cast<std::size_t>(ticks), std::uint16_t{0});
        return *this;
    }
    // A rough rumble: pitches hopping about a centre, the same on every run.
    Tune& rumble(double centre, int ticks, std::uint32_t seed) {
        for (int i = 0; i < ticks; ++i) {
            // Unsigned arithmetic wraps at 32 bits by definition, so a seed gives the same
            // sequence on every machine.
            seed = seed * 1103515245u + 12345u;
            // The remainder is 0 to 99, so the factor runs from 0.6 to 1.392. The shift skips the
            // low bits, which repeat in short cycles in this kind of generator.
            const double wobble = 0.6 + static_cast<double>((seed >> 16) % 100) / 125.0;
            values_.push_back(divisor(centre * wobble));
        }
        return *this;
    }
    std::vector<std::uint16_t> values() const { return values_; }

private:
    std::vector<std::uint16_t> values_;
};

// The tune is usually a temporary from a chain of calls; it lives until the full expression ends,
// so its values are copied in time.
SpeakerSound sound(std::string name, std::uint8_t priority, const Tune& tune) {
    return {std::move(name), priority, tune.values()};
}

} // namespace

// A sound's number is its place in this list, counted from 1, so new sounds belong at the end.
std::vector<SpeakerSound> make_sounds() {
    return {
        sound("BLIP", 5, Tune().tone(880, 3)),
        sound("THUD", 20, Tune().rumble(120, 6, 7)),                                              // 2 a monster lands
        sound("JUMP", 10, Tune().slide(300, 900, 8)),                                             // 3
        sound("LAND", 8, Tune().tone(160, 2).tone(110, 2)),                                       // 4
        sound("SHOT_HIT", 30, Tune().rumble(900, 3, 11).slide(500, 150, 6)),                      // 5
        sound("SHOT_MISS", 25, Tune().rumble(700, 4, 3).slide(400, 200, 3)),                      // 6
        sound("CLICK", 15, Tune().tone(2400, 1).rest(2).tone(2400, 1)),                           // 7 no shells
        sound("CHARGE", 35, Tune().slide(200, 600, 10).tone(600, 4)),                             // 8
        sound("GAME_OVER", 100, Tune().tone(392, 20).tone(349, 20).tone(311, 20).tone(262, 50)),  // 9
        sound("DEATH", 90, Tune().slide(1200, 80, 50).rumble(90, 20, 5)),                         // 10
        sound("LEVEL_DONE", 80, Tune().tone(523, 10).tone(659, 10).tone(784, 10).tone(1047, 30)), // 11
        sound("DOOR", 40, Tune().rumble(200, 10, 13).slide(300, 600, 8)),                         // 12 a block opens
        sound("RELOAD", 12, Tune().tone(1400, 2).rest(1).tone(1000, 2)),                          // 13
        sound("AMBUSH", 45, Tune().slide(150, 1000, 12)),                                         // 14
        sound("WAKE", 45, Tune().tone(220, 6).tone(330, 6).tone(220, 6)),                         // 15
        sound("COIN", 50, Tune().tone(1319, 4).tone(1760, 10)),                                   // 16 prizes 0 … 4
        sound("GEM", 50, Tune().tone(1568, 4).tone(2093, 10)),                                    // 17
        sound("CHALICE", 50, Tune().slide(800, 1600, 8).tone(1600, 6)),                           // 18
        sound("CROWN", 50, Tune().tone(1047, 5).tone(1319, 5).tone(1568, 8)),                     // 19
        sound("STAR", 50, Tune().slide(2000, 3000, 6).slide(3000, 2000, 6)),                      // 20
        sound("EXTRA_LIFE", 70, Tune().tone(784, 6).tone(988, 6).tone(1175, 6).tone(1568, 16)),   // 21
        sound("START", 80, Tune().tone(262, 8).tone(392, 8).tone(523, 16)),                       // 22
        sound("BOSS_ROAR", 60, Tune().rumble(140, 30, 17).slide(140, 70, 10)),                    // 23
        sound("BUMP", 9, Tune().tone(140, 3)),                                                    // 24 head bump
    };
}

void write_sound_table(gw2::Bytes& image) {
    const auto sounds = make_sounds();
    ByteWriter out(image);
    out.text(kSoundTableOffset, "SND");
    out.u16(kSoundTableOffset + 6, static_cast<std::uint16_t>(sounds.size()));
    // Value offsets count from the start of the table, not of the image. With 24 sounds the first
    // list begins at 16 + 16 * 24 = 400.
    std::size_t values_at = 16 + 16 * sounds.size();
    // Counting from 1 leaves the first record's place to the header.
    for (std::size_t j = 1; j <= sounds.size(); ++j) {
        const SpeakerSound& sound = sounds[j - 1];
        const std::size_t record = kSoundTableOffset + gw2::kSoundRecordSize * j;
        out.u16(record, static_cast<std::uint16_t>(values_at));
        out.u8(record + 2, sound.priority);
        out.name(record + gw2::kSoundNameOffset, sound.name, gw2::kSoundNameLength);
        for (const std::uint16_t value : sound.values) {
            out.u16(kSoundTableOffset + values_at, value);
            values_at += 2;
        }
        // The end mark takes a word too: BLIP's three values and mark fill 8 bytes, so THUD starts
        // at 408.
        out.u16(kSoundTableOffset + values_at, 0xFFFF);
        values_at += 2;
    }
}

} // namespace keld::sample
