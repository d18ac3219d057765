#pragma once

#include <cstdint>

// The game's sounds, by their number in the sound table: the World queues them, the
// Game plays a few of its own.
namespace keld::sound {

inline constexpr std::uint32_t kFlipperLands = 2;
inline constexpr std::uint32_t kHeroJumps = 3;
inline constexpr std::uint32_t kHeroLands = 4;
inline constexpr std::uint32_t kShotHits = 5;
inline constexpr std::uint32_t kShotMisses = 6;
inline constexpr std::uint32_t kEmptyGun = 7;
inline constexpr std::uint32_t kGunnerCharges = 8;
inline constexpr std::uint32_t kGameOver = 9;
inline constexpr std::uint32_t kDeath = 10;
inline constexpr std::uint32_t kLevelDone = 11;
inline constexpr std::uint32_t kBlockOpens = 12;
inline constexpr std::uint32_t kReload = 13;
inline constexpr std::uint32_t kAmbush = 14;
inline constexpr std::uint32_t kMoundWakes = 15;
inline constexpr std::uint32_t kFirstPickup = 16; // one sound for each prize 0 … 4
inline constexpr std::uint32_t kExtraLife = 21;
inline constexpr std::uint32_t kTitleStart = 22;
inline constexpr std::uint32_t kBossAttacks = 23;
inline constexpr std::uint32_t kHeadBump = 24;

} // namespace keld::sound
