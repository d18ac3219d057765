#include "tools/sample_data/states.h"

#include <map>
#include <stdexcept>

#include "tools/sample_data/catalogue.h"
#include "tools/sample_data/data_segment.h"
#include "tools/sample_data/image_layout.h"
#include "world/routine_numbers.h"

namespace keld::sample {

namespace {

using namespace keld::routines;

struct Table {
    std::map<std::uint16_t, gw2::ActorState> rows;

    // A state whose left- and right-facing sprites are `sprite` and `sprite` + 1.
    void pair(std::uint16_t id, int sprite, std::uint16_t every_tick, int duration, int step_x, int step_y,
              std::uint16_t think, std::uint16_t react, std::uint16_t next, std::uint16_t contact = 0) {
        add(id, sprite, sprite + 1, every_tick, duration, step_x, step_y, think, react, next, contact);
    }
    // A state that looks the same both ways.
    void one(std::uint16_t id, int sprite, std::uint16_t every_tick, int duration, int step_x, int step_y,
             std::uint16_t think, std::uint16_t react, std::uint16_t next, std::uint16_t contact = 0) {
        add(id, sprite, sprite, every_tick, duration, step_x, step_y, think, react, next, contact);
    }
    void add(std::uint16_t id, int left, int right, std::uint16_t every_tick, int duration, int step_x, int step_y,
             std::uint16_t think, std::uint16_t react, std::uint16_t next, std::uint16_t contact) {
        if (rows.count(id) != 0) throw std::logic_error("state " + std::to_string(id) + " written twice");
        rows[id] = {id,
                    static_cast<std::int16_t>(left),
                    static_cast<std::int16_t>(right),
                    every_tick,
                    static_cast<std::int16_t>(duration),
                    static_cast<std::int16_t>(step_x),
                    static_cast<std::int16_t>(step_y),
                    think,
                    contact,
                    react,
                    next};
    }
};

// Durations in ticks, steps in world units (16 a pixel) per state end.
void hero(Table& t) {
    t.pair(2236, spr::kHeroStand, 1, 20, 0, 0, kGroundControl, kOnGround, 2236);
    // Walking: five pixels a stride of four ticks, a little slower than a leap carries him.
    t.pair(2256, spr::kHeroWalkA, 1, 4, 80, 0, kGroundControl, kOnGround, 2276);
    t.pair(2276, spr::kHeroWalkB, 1, 4, 80, 0, kGroundControl, kOnGround, 2256);
    t.one(2416, spr::kHeroBack, 0, 8, 0, 0, kOpenBlock, kStandingOnGround, 2456);
    t.one(2436, spr::kHeroBack, 0, 8, 0, 0, kGoThroughDoor, kStandingOnGround, 2476);
    t.one(2456, spr::kHeroBack, 0, 16, 0, 0, 0, kStandingOnGround, 2236);
    t.one(2476, spr::kHeroBack, 0, 12, 0, 0, 0, kStandingOnGround, 2236);
    t.pair(2496, spr::kHeroJump, 1, 100, 0, 0, kAirControl, kInAir, 2496);
    t.pair(2516, spr::kHeroJump, 1, 100, 0, 0, kAirControl, kInAir, 2516);
    t.pair(2536, spr::kHeroFall, 1, 100, 0, 0, kAirControl, kInAir, 2536);
    t.pair(2556, spr::kHeroFall, 1, 100, 0, 0, kAirControl, kInAir, 2556);
    t.pair(2576, spr::kHeroShoot, 0, 1, 0, 0, kShoot, kStandingOnGround, 2616);
    t.pair(2596, spr::kHeroShoot, 0, 12, 0, 0, 0, kStandingOnGround, 2236);
    t.pair(2616, spr::kHeroShoot, 0, 12, 0, 0, 0, kStandingOnGround, 2236);
    t.pair(2636, spr::kHeroAimUp, 1, 20, 0, 0, kAimControl, kStandingOnGround, 2636);
    t.pair(2656, spr::kHeroShootUp, 0, 1, 0, 0, kShoot, kStandingOnGround, 2696);
    t.pair(2676, spr::kHeroShootUp, 0, 12, 0, 0, 0, kStandingOnGround, 2636);
    t.pair(2696, spr::kHeroShootUp, 0, 12, 0, 0, 0, kStandingOnGround, 2636);
    t.pair(2716, spr::kHeroCrouch, 1, 20, 0, 0, kAimControl, kStandingOnGround, 2716);
    t.pair(2736, spr::kHeroShootDown, 0, 1, 0, 0, kShoot, kStandingOnGround, 2776);
    t.pair(2756, spr::kHeroShootDown, 0, 12, 0, 0, 0, kStandingOnGround, 2716);
    t.pair(2776, spr::kHeroShootDown, 0, 12, 0, 0, 0, kStandingOnGround, 2716);
    // Reloading: the controls stay live between shells.
    t.pair(2796, spr::kHeroReload, 1, 12, 0, 0, kGroundControl, kOnGround, 2816);
    t.pair(2816, spr::kHeroReload, 0, 1, 0, 0, kReloadOne, kOnGround, 2796);
    // Trails: muzzle flashes and the puff where a shot ends (also a bolt hitting a wall).
    t.pair(2856, spr::kMuzzleUp, 0, 4, 0, 0, 0, 0, 0);
    t.pair(2916, spr::kMuzzleLevel, 0, 4, 0, 0, 0, 0, 0);
    t.pair(2976, spr::kMuzzleDown, 0, 4, 0, 0, 0, 0, 0);
    t.one(3036, spr::kImpact, 0, 4, 0, 0, 0, 0, 2996);
    t.one(2996, spr::kImpact + 1, 0, 4, 0, 0, 0, 0, 3016);
    t.one(3016, spr::kImpact + 2, 0, 4, 0, 0, 0, 0, 0);
}

void prizes_and_effects(Table& t) {
    for (int bonus = 0; bonus < 6; ++bonus) {
        const auto id = static_cast<std::uint16_t>(3056 + 40 * bonus);
        t.one(id, spr::kPrize + bonus, 0, 20, 0, 0, 0, kLeaveCheck, id);
    }
    // Score pop-ups rise a pixel every two ticks for two seconds.
    static constexpr std::uint16_t kPopups[] = {3296, 3316, 3336, 3356, 3376, 3396};
    for (int popup = 0; popup < 6; ++popup) {
        t.one(kPopups[popup], spr::kPopup + popup, 0, 2, 0, 16, kPopupTimer, 0, kPopups[popup]);
    }
    t.one(3416, spr::kDebris, 1, 4, 0, 0, kDebrisFly, kDebrisBounce, 3436);
    t.one(3436, spr::kDebris + 1, 1, 4, 0, 0, kDebrisFly, kDebrisBounce, 3416);
    t.one(3456, spr::kDebris + 2, 1, 4, 0, 0, kDebrisFly, kDebrisBounce, 3476);
    t.one(3476, spr::kDebris + 3, 1, 4, 0, 0, kDebrisFly, kDebrisBounce, 3456);
    t.one(3496, spr::kDebrisRest, 0, 1, 0, 0, kRestTimer, 0, 3496);
}

void walkers(Table& t) {
    // Crawler: four walking frames (the level starts each in a random one), a bite
    // that only hurts at its peak (3656), and a drop onto a hero below.
    t.pair(3536, spr::kCrawlerA, 0, 5, 40, 0, kDropOnPlayer, kWalkToLedge, 3556);
    t.pair(3556, spr::kCrawlerB, 0, 5, 40, 0, kDropOnPlayer, kWalkToLedge, 3576);
    t.pair(3576, spr::kCrawlerA, 0, 5, 40, 0, kDropOnPlayer, kWalkToLedge, 3596);
    t.pair(3596, spr::kCrawlerB, 0, 5, 40, 0, kDropOnPlayer, kWalkToLedge, 3536);
    t.pair(3616, spr::kCrawlerBite, 0, 10, 0, 0, 0, kClipFlashLeave, 3636);
    t.pair(3636, spr::kCrawlerA, 0, 4, 48, 0, 0, kClipFlashLeave, 3656);
    t.pair(3656, spr::kCrawlerBite, 0, 12, 0, 0, 0, kClipFlashLeave, 3536);
    t.pair(3676, spr::kCrawlerDrop, 0, 1, 0, 80, 0, kLandFromDrop, 3676);
    // Gunner: paces, keeps its distance, charges and fires a bolt.
    t.pair(3716, spr::kGunnerA, 0, 6, 40, 0, kKeepDistance, kWalkToLedge, 3736);
    t.pair(3736, spr::kGunnerB, 0, 6, 40, 0, kKeepDistance, kWalkToLedge, 3716);
    t.pair(3756, spr::kGunnerFire, 0, 12, 0, 0, 0, kClipFlashLeave, 3716);
    t.pair(3796, spr::kGunnerCharge, 0, 3, 80, 0, 0, kWalkToLedge, 3816);
    t.pair(3816, spr::kGunnerCharge, 0, 3, 80, 0, 0, kWalkToLedge, 3836);
    t.pair(3836, spr::kGunnerFire, 0, 10, 0, 0, kFireBolt, kClipFlashLeave, 3756);
    t.pair(3856, spr::kEnemyShot, 0, 1, 96, 0, 0, kBoltHitsWall, 3856);
    // Flipper: crawls on floor or ceiling and leaps from one to the other.
    t.pair(3876, spr::kFlipperCeiling, 0, 6, 32, 0, kFlipAbout, kWalkUnderCeiling, 3896);
    t.pair(3896, spr::kFlipperCeiling, 0, 6, 32, 0, kFlipAbout, kWalkUnderCeiling, 3876);
    t.pair(3916, spr::kFlipperFloor, 0, 6, 32, 0, kFlipAbout, kWalkToLedge, 3936);
    t.pair(3936, spr::kFlipperFloor, 0, 6, 32, 0, kFlipAbout, kWalkToLedge, 3916);
    t.pair(3956, spr::kFlipperJump, 0, 1, 8, 64, 0, kFlipLanding, 3976);
    t.pair(3976, spr::kFlipperJump, 0, 1, 8, 64, 0, kFlipLanding, 3956);
    t.pair(3996, spr::kFlipperJump, 0, 1, 8, 64, 0, kFlipLanding, 4016);
    t.pair(4016, spr::kFlipperJump, 0, 1, 8, 64, 0, kFlipLanding, 3996);
    t.pair(4036, spr::kFlipperCeiling, 0, 4, 0, 0, 0, kClipFlashLeave, 3876);
    t.pair(4056, spr::kFlipperFloor, 0, 4, 0, 0, 0, kClipFlashLeave, 3916);
}

void lurkers(Table& t) {
    // Ghoul: asleep in its mound until the hero comes near or treads on it.
    t.pair(4076, spr::kMoundHidden, 0, 10, 0, 0, 0, kLeaveCheck, 4076, kWakeOnTouch);
    t.pair(4096, spr::kGhoulRise, 0, 20, 0, 0, 0, kLeaveCheck, 4116);
    t.pair(4116, spr::kGhoulRise, 0, 6, 0, 0, kWake, kLeaveCheck, 4136);
    t.pair(4136, spr::kGhoulA, 1, 6, 0, 0, kChasePlayer, kClipFlashLeave, 4176);
    t.pair(4156, spr::kGhoulRise, 0, 10, 0, 0, 0, kLeaveCheck, 4116);
    t.pair(4176, spr::kGhoulB, 1, 6, 0, 0, kChasePlayer, kClipFlashLeave, 4136);
    t.pair(4196, spr::kMoundHidden, 0, 10, 0, 0, kAmbush, kLeaveCheck, 4196, kWakeOnTouch);
    // Hopper: sits, shuffles, and leaps at the hero.
    t.pair(4256, spr::kHopperSit, 0, 16, 0, 0, kHopAtPlayer, kClipFlashLeave, 4276);
    t.pair(4276, spr::kHopperSit, 0, 4, 48, 0, 0, kWalkAndLeap, 4296);
    t.pair(4296, spr::kHopperLand, 0, 4, 48, 0, 0, kWalkAndLeap, 4256);
    t.pair(4336, spr::kHopperJump, 1, 2, 48, 0, kFall, kHop, 4336);
    // Wisp: drifts slowly after the hero; shots cannot hurt it, so it only ever hurries
    // him along.
    t.pair(4376, spr::kWispA, 1, 8, 0, 0, kDrift, kClipFlashLeave, 4396);
    t.pair(4396, spr::kWispB, 1, 8, 0, 0, kDrift, kClipFlashLeave, 4376);
    // Spider: hangs by its thread and drops on a hero below.
    t.one(4416, spr::kSpiderWait, 0, 6, 0, 0, kHangAndWatch, kFlashAndLeave, 4436);
    t.one(4436, spr::kSpiderWait, 0, 6, 0, 0, kHangAndWatch, kFlashAndLeave, 4416);
    t.one(4456, spr::kSpiderMove, 0, 1, 0, 48, 0, kSpiderDown, 4456);
    t.one(4476, spr::kSpiderMove, 0, 1, 0, 24, 0, kSpiderUp, 4476);
}

void bosses(Table& t) {
    // The drake patrols its arena, calls bats and breathes embers.
    t.pair(4496, spr::kDrakeA, 1, 8, 0, 0, kBoss, kFlashAndLeave, 4516);
    t.pair(4516, spr::kDrakeB, 1, 8, 0, 0, kBoss, kFlashAndLeave, 4496);
    t.pair(4536, spr::kDrakeRoar, 0, 20, 0, 0, 0, kFlashAndLeave, 4496);
    t.pair(4556, spr::kDrakeDive, 1, 200, 0, 0, kVolley, kFlashAndLeave, 4496);
    // Bats close in on the hero: a wing beat carries them three pixels on top of their
    // slow chase.
    t.pair(4596, spr::kBatA, 1, 6, 48, 0, kMinionChase, kClipFlashLeave, 4616);
    t.pair(4616, spr::kBatB, 1, 6, 48, 0, kMinionChase, kClipFlashLeave, 4596);
    t.one(4656, spr::kEmber, 1, 4, 0, 0, kMoveBySpeed, kProjectile, 4676);
    t.one(4676, spr::kEmber + 1, 1, 4, 0, 0, kMoveBySpeed, kProjectile, 4656);
    // The cage above the arena falls when the drake is gone, and the level ends.
    t.one(4696, spr::kCage, 0, 30, 0, 0, 0, 0, 4716);
    t.one(4716, spr::kCage, 0, 30, 0, 0, 0, 0, 4696);
    t.one(4736, spr::kCage + 1, 0, 1, 0, 64, 0, kCageFalls, 4736);
    t.one(4756, spr::kCage + 2, 0, 70, 0, 0, 0, 0, 4776);
    t.one(4776, spr::kCage + 3, 0, 30, 0, 0, kEndLevel, 0, 4776);
    // The warden paces its hall and casts bouncing orbs.
    t.pair(4796, spr::kWardenWalk, 0, 6, 48, 0, kCountToCast, kWalkToLedge, 4816);
    t.pair(4816, spr::kWardenWalk2, 0, 6, 48, 0, kCountToCast, kWalkToLedge, 4796);
    t.pair(4836, spr::kWardenIdle, 0, 10, 0, 0, kFacePlayer, kClipFlashLeave, 4796);
    t.pair(4876, spr::kWardenCast, 0, 20, 0, 0, kFireOrb, kClipFlashLeave, 4896);
    t.pair(4896, spr::kWardenCast, 0, 10, 0, 0, 0, kClipFlashLeave, 4836);
    t.one(4916, spr::kOrb, 1, 3, 0, 0, kMoveDiagonal, kRicochet, 4936);
    t.one(4936, spr::kOrb + 1, 0, 1, 24, 24, kAgeOrb, kRicochet, 4916);
    t.one(4956, spr::kGlint, 0, 12, 0, 0, 0, 0, 4976);
    t.one(4976, spr::kGlint + 1, 0, 12, 0, 0, 0, 0, 0);
}

} // namespace

std::vector<gw2::ActorState> make_states() {
    Table table;
    hero(table);
    prizes_and_effects(table);
    walkers(table);
    lurkers(table);
    bosses(table);
    std::vector<gw2::ActorState> states;
    for (int k = 0; k < gw2::kStateCount; ++k) {
        const auto id = static_cast<std::uint16_t>(gw2::kFirstStateId + gw2::kStateSize * k);
        const auto found = table.rows.find(id);
        if (found != table.rows.end()) {
            states.push_back(found->second);
        } else {
            // Nothing enters these; they glint in place should anything ever do.
            states.push_back({id, spr::kGlint, spr::kGlint, 0, 20, 0, 0, 0, 0, 0, id});
        }
    }
    if (table.rows.size() > states.size()) throw std::logic_error("a state outside the table");
    return states;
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
