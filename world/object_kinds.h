#pragma once

// What an object is: the World's contact pass and a few routines decide by its kind,
// and a death by contact ends the level with the cause the kind gives.
namespace keld {

namespace kind {
inline constexpr int kGone = 0; // removed from the list at the end of the tick
inline constexpr int kHero = 1;
inline constexpr int kCrawler = 2;
inline constexpr int kGunner = 3;
inline constexpr int kFlipper = 4;
inline constexpr int kSpider = 5;
inline constexpr int kMound = 6;
inline constexpr int kHopper = 7;
inline constexpr int kWisp = 8;
inline constexpr int kPrize = 9;
inline constexpr int kWarden = 10; // a boss
inline constexpr int kDrake = 11;  // a boss
inline constexpr int kCage = 12;
// Never spawned: from here on, an object that leaves the view is gone.
inline constexpr int kFirstTransient = 13;
inline constexpr int kBossMinion = 14;
inline constexpr int kVolleyShot = 15;
inline constexpr int kEnemyBolt = 16;
inline constexpr int kWardenOrb = 17;
inline constexpr int kEffect = 18; // debris and score pop-ups
} // namespace kind

// The level's outcome when the hero dies: the Game picks the death animation by it.
namespace death {
inline constexpr int kEnemyBolt = -1;
inline constexpr int kFlipper = -2;
inline constexpr int kCrawler = -3;
inline constexpr int kSpider = -4;
inline constexpr int kMound = -5;
inline constexpr int kHopper = -6;
inline constexpr int kBossAndBrood = -7; // the bosses, the wisp and what the bosses send
inline constexpr int kDeadlyTile = -8;
} // namespace death

} // namespace keld
