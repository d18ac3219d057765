#pragma once

// The sample game's data set and a save state of its level 1 with the hero walking, as a
// headless run takes it after tick 390: the fixture of what reads and takes states.
#include <cstdint>
#include <filesystem>
#include <string>

#include "assets/data_set.h"
#include "formats/crc32.h"
#include "machine/scan_codes.h"
#include "tools/keld_tool/play.h"
#include "tools/sample_data/sample_data.h"

namespace gw2::test {

struct SampleLevelState {
    gw2::GameData data;
    std::uint32_t crc = 0;
    gw2::Bytes file;
};

// `scratch` names the temporary folder the sample game is written into and read from.
inline SampleLevelState sample_level_state(const std::string& scratch) {
    SampleLevelState s;
    const auto folder = std::filesystem::temp_directory_path() / scratch;
    keld::sample::write_sample_data(folder.string());
    s.data = gw2::load_game_data(folder.string());
    std::filesystem::remove_all(folder);
    s.crc = gw2::crc32(s.data.image);
    keld::tool::PlaySettings settings;
    settings.ticks = 400;
    keld::InputEvent space;
    space.tick = 60;
    space.code = keld::xt::kSpace;
    keld::InputEvent right = space;
    right.tick = 300;
    right.code = keld::xt::kRight;
    settings.input = {space, right};
    settings.save_state_tick = 390;
    settings.on_save_state = [&](const gw2::Bytes& state) { s.file = state; };
    keld::tool::play(s.data, settings);
    return s;
}

} // namespace gw2::test
