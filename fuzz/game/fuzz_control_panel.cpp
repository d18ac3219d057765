// The control-panel file as the game reads it, then shows and saves it: the input's first
// bytes are the file (any length), the rest a level to start and key presses among the
// stored keys and those of the key, gamepad, status and help screens.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/data_set.h"
#include "formats/file_io.h"
#include "formats/game_data.h"
#include "fuzz/formats/fuzz_check.h"
#include "fuzz/formats/fuzz_folder.h"
#include "tools/keld_tool/play.h"
#include "tools/sample_data/sample_data.h"

namespace {

using keld::tool::InputEvent;

constexpr int kTicks = 500;

// F1 help, F3 keys, F4 gamepad, Tab status, 1 … 7 and 0, Y, N, Enter, Space, Esc.
constexpr std::array<int, 17> kScreenKeys = {59, 61, 62, 15, 2, 3, 4, 5, 6, 7, 8, 11, 0x15, 0x31, 28, 57, 1};

// The sample game, and the control-panel file beside it.
struct Fixture {
    FuzzFolder folder{"fuzz_control_panel"};
    gw2::GameData data;
    Fixture() {
        keld::sample::write_sample_data(folder / "game");
        data = gw2::load_game_data(folder / "game");
    }
};

Fixture& fixture() {
    static Fixture made;
    return made;
}

std::vector<InputEvent> key_presses(FuzzedDataProvider& in, const gw2::Bytes& panel) {
    std::vector<InputEvent> events;
    int tick = 0;
    while (in.remaining_bytes() >= 2 && tick < kTicks) {
        tick += in.ConsumeIntegralInRange(1, 40);
        const auto pick = in.ConsumeIntegralInRange<std::size_t>(0, kScreenKeys.size() + 9);
        int code = 0;
        if (pick < kScreenKeys.size()) {
            code = kScreenKeys[pick];
        } else {
            const std::size_t entry = pick - kScreenKeys.size();
            code = entry < panel.size() ? panel[entry] & 0x7F : 0x48;
        }
        InputEvent down;
        down.tick = tick;
        down.code = code;
        InputEvent up = down;
        up.kind = InputEvent::Kind::key_up;
        up.tick = tick + in.ConsumeIntegralInRange(1, 8);
        events.push_back(down);
        events.push_back(up);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.tick < b.tick; });
    return events;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const gw2::Bytes panel = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 20));
    const std::string path = fixture().folder / "CTLPANEL.GW2";
    gw2::write_file_replacing(path, panel);

    keld::tool::PlaySettings settings;
    settings.ticks = kTicks;
    settings.control_panel_path = path;
    settings.start_level = in.ConsumeIntegralInRange(0, 8);
    settings.input = key_presses(in, panel);
    keld::tool::play(fixture().data, settings);

    // The file is the one written or a saved one of 14 bytes.
    const std::size_t saved = gw2::read_whole_file(path).size();
    FUZZ_CHECK(saved == panel.size() || saved == 14);
    return 0;
}
