#include "tools/sample_data/states.h"

#include <map>

#include "tools/sample_data/catalogue.h"
#include "tools/sample_data/data_segment.h"
#include "tools/sample_data/image_layout.h"

namespace keld::sample {

namespace {

constexpr std::uint16_t state_id(int k) { return static_cast<std::uint16_t>(ds::kStates + ds::kStateSize * k); }

// A state that nothing drives: it shows the hero standing and stays where it is.
gw2::ActorState resting(std::uint16_t id) {
    return {id, spr::kHeroStand, spr::kHeroStand + 1, 0, 10, 0, 0, 0, 0, 0, id};
}

} // namespace

std::vector<gw2::ActorState> make_states() {
    std::vector<gw2::ActorState> rows;
    for (int k = 0; k < ds::kStateCount; ++k) rows.push_back(resting(state_id(k)));
    return rows;
}

void write_states(gw2::Bytes& image) {
    ByteWriter out(image);
    for (const gw2::ActorState& row : make_states()) {
        const std::size_t at = kDataSegmentOffset + row.id;
        const std::uint16_t words[] = {static_cast<std::uint16_t>(row.sprite_left),
                                       static_cast<std::uint16_t>(row.sprite_right),
                                       row.every_tick,
                                       static_cast<std::uint16_t>(row.duration),
                                       static_cast<std::uint16_t>(row.step_x),
                                       static_cast<std::uint16_t>(row.step_y),
                                       row.think,
                                       row.contact,
                                       row.react,
                                       row.next};
        for (std::size_t w = 0; w < 10; ++w) out.u16(at + 2 * w, words[w]);
    }
}

} // namespace keld::sample
