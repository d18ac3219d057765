// The save-state reader. The first byte chooses what the rest is: a whole state file (its
// first line, header, packing and check line), the packed fields of a state given a
// header and check line that hold, or byte edits to the fields of a real state of the
// sample game, packed and checked as a file written on purpose would be. A state the reader
// accepts plays on for a few ticks, and taken again from what it restored it reads back
// the same.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "assets/data_set.h"
#include "formats/crc32.h"
#include "formats/error.h"
#include "fuzz/formats/fuzz_check.h"
#include "game/save_state.h"
#include "tests/game/sample_level_state.h"

namespace {

constexpr int kTicksPlayed = 30;
constexpr std::uint64_t kMostTick = 1u << 30; // play counts its ticks in an int

struct Sample {
    gw2::GameData data;
    std::uint32_t crc = 0;
    gw2::Bytes fields; // of a state in level 1, unpacked
};

Sample& sample() {
    static Sample made = [] {
        Sample s;
        gw2::test::SampleLevelState level = gw2::test::sample_level_state("keld-fuzz-state-game");
        s.data = std::move(level.data);
        s.crc = level.crc;
        const gw2::Bytes& file = level.file;
        const std::string text(file.begin(), file.end());
        std::size_t packed = 0;
        std::size_t unpacked = 0;
        const std::size_t at = text.find("payload ");
        std::sscanf(text.c_str() + at, "payload %zu %zu", &packed, &unpacked);
        const std::size_t start = text.find('\n', at) + 1;
        s.fields = keld::unpack_bytes(file, start, packed, unpacked);
        return s;
    }();
    return made;
}

// A file around packed fields, with a check that holds.
gw2::Bytes file_around(const gw2::Bytes& packed, std::size_t unpacked) {
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", sample().crc);
    const std::string header = "keld-state 1\ndata " + std::string(crc) + "\ntick 390\ngame 1 0 4\npayload " +
                               std::to_string(packed.size()) + ' ' + std::to_string(unpacked) + '\n';
    gw2::Bytes file(header.begin(), header.end());
    file.insert(file.end(), packed.begin(), packed.end());
    char check[16];
    std::snprintf(check, sizeof check, "check %08x\n", gw2::crc32(file));
    file.insert(file.end(), check, check + 15);
    return file;
}

gw2::Bytes file_of(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegral<std::uint8_t>() % 3) {
    case 0: return in.ConsumeRemainingBytes<std::uint8_t>();
    case 1: {
        const auto unpacked = in.ConsumeIntegralInRange<std::size_t>(0, std::size_t{1} << 20);
        return file_around(in.ConsumeRemainingBytes<std::uint8_t>(), unpacked);
    }
    default: {
        gw2::Bytes fields = sample().fields;
        while (in.remaining_bytes() >= 4) {
            const auto at = in.ConsumeIntegralInRange<std::size_t>(0, fields.size() - 1);
            fields[at] = in.ConsumeIntegral<std::uint8_t>();
        }
        return file_around(keld::pack_bytes(fields), fields.size());
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Sample& s = sample();
    FuzzedDataProvider in(bytes, size);
    std::shared_ptr<const keld::SaveState> state;
    try {
        state = std::make_shared<const keld::SaveState>(file_of(in), s.data);
    } catch (const gw2::Error&) {
        return 0;
    }

    keld::Machine machine(s.data);
    keld::SoundSynthesis synthesis;
    state->restore_machine(machine, synthesis);
    keld::Game game(machine, s.data, keld::GameOptions{});
    state->restore_game(game);
    const gw2::Bytes again = keld::take_state(game, machine, synthesis, s.crc);
    const keld::SaveState reread(again, s.data);
    FUZZ_CHECK(reread.picture() == state->picture());
    keld::Machine machine2(s.data);
    keld::SoundSynthesis synthesis2;
    reread.restore_machine(machine2, synthesis2);
    keld::Game game2(machine2, s.data, keld::GameOptions{});
    reread.restore_game(game2);
    FUZZ_CHECK(keld::take_state(game2, machine2, synthesis2, s.crc) == again);

    if (state->summary().tick > kMostTick) return 0;
    keld::tool::PlaySettings settings;
    settings.start_state = state;
    settings.ticks = static_cast<int>(state->summary().tick) + kTicksPlayed;
    try {
        keld::tool::play(s.data, settings);
    } catch (const gw2::Error&) {
        // a game thread that ended with a message is no crash
    }
    return 0;
}
