#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "formats/level.h"
#include "formats/load_image_layout.h"

// The numbers that tie the sample game together: which sprite is which, how big it is,
// where its hit box and drawing offset lie, and which 16×16 tile does what. The state
// table, the levels and the art all refer to these.
namespace keld::sample {

using gw2::kSpriteCount;

struct SpriteSpec {
    std::string_view name; // at most 12 characters
    int width = 0;         // pixels, a multiple of 8
    int height = 0;
    // Hit box in pixels of the sprite, inclusive; converted to world units (16 a pixel).
    int box_left = 0, box_top = 0, box_right = 0, box_bottom = 0;
    // From the object's position to the sprite's top-left corner, in world units.
    int offset_x = 0, offset_y = 0;
};

const std::array<SpriteSpec, kSpriteCount>& sprite_specs();

// Sprite numbers the states and the game flow name. Pairs run left-facing, right-facing.
namespace spr {
inline constexpr int kHeroIcon = 1;
inline constexpr int kHeroStand = 2;
inline constexpr int kHeroWalkA = 4;
inline constexpr int kHeroWalkB = 6;
inline constexpr int kHeroJump = 8;
inline constexpr int kHeroFall = 10;
inline constexpr int kHeroAimUp = 12;
inline constexpr int kHeroCrouch = 14;
inline constexpr int kHeroShoot = 16;
inline constexpr int kHeroBack = 18; // one sprite, facing into the door
inline constexpr int kShells = 19;   // 19 + n: the indicator for n shells, n = 0 … 8
inline constexpr int kMuzzleUp = 28;
inline constexpr int kMuzzleLevel = 30;
inline constexpr int kMuzzleDown = 32;
inline constexpr int kImpact = 34; // three frames
inline constexpr int kHeroReload = 37;
inline constexpr int kHeroShootUp = 39;
inline constexpr int kHeroShootDown = 41;
inline constexpr int kCrawlerA = 43;
inline constexpr int kCrawlerB = 45;
inline constexpr int kCrawlerBite = 47;
inline constexpr int kCrawlerDrop = 49;
inline constexpr int kGunnerA = 51;
inline constexpr int kGunnerB = 53;
inline constexpr int kGunnerCharge = 55;
inline constexpr int kGunnerFire = 57;
inline constexpr int kEnemyShot = 59;
inline constexpr int kFlipperFloor = 61;
inline constexpr int kFlipperCeiling = 63;
inline constexpr int kFlipperJump = 65;
inline constexpr int kMarker = 67;
inline constexpr int kSpiderWait = 68;
inline constexpr int kSpiderMove = 69;
inline constexpr int kMoundHidden = 70;
inline constexpr int kGhoulA = 72;
inline constexpr int kGhoulB = 74;
inline constexpr int kGhoulRise = 76;
inline constexpr int kHopperSit = 78;
inline constexpr int kHopperJump = 80;
inline constexpr int kWispA = 82;
inline constexpr int kWispB = 84;
inline constexpr int kPrize = 86;  // 86 + bonus, bonus 0 … 5
inline constexpr int kPopup = 92;  // 100, 200, 400, 800, 1600, extra life
inline constexpr int kDebris = 98; // four tumbling frames
inline constexpr int kDebrisRest = 102;
inline constexpr int kWardenIdle = 103;
inline constexpr int kWardenWalk = 105;
inline constexpr int kWardenCast = 107;
inline constexpr int kWardenHurt = 109;
inline constexpr int kOrb = 111; // two frames
inline constexpr int kDrakeA = 113;
inline constexpr int kDrakeB = 115;
inline constexpr int kDrakeRoar = 117;
inline constexpr int kDrakeDive = 119;
inline constexpr int kBatA = 121;
inline constexpr int kBatB = 123;
inline constexpr int kEmber = 125; // two frames
inline constexpr int kCage = 127;  // shut, falling, open, empty
inline constexpr int kWispC = 131;
inline constexpr int kGhoulHit = 133;
inline constexpr int kGunnerHit = 135;
inline constexpr int kCrawlerHit = 137;
inline constexpr int kHopperLand = 139;
inline constexpr int kWardenWalk2 = 141;
inline constexpr int kDrakeC = 143;
inline constexpr int kBatDive = 145;
inline constexpr int kFlipperTurn = 147;
inline constexpr int kHeroLand = 149;
inline constexpr int kGlint = 151; // two frames
inline constexpr int kThreadKnot = 153;
inline constexpr int kThread = 154;
inline constexpr int kDigits = 155; // 0 … 9
inline constexpr int kRunes = 165;  // A … Z, then eight signs
} // namespace spr

// The 16×16 tiles of EGATILES.GW2.
enum class TileKind : std::uint8_t { Open, Solid, Platform, Deadly, Exit, Block, Door };

struct TileSpec {
    std::string_view name;
    TileKind kind = TileKind::Open;
};

namespace tile {
inline constexpr int kBackdrop = 0; // also what lies outside the map: never solid
inline constexpr int kCaveBack = 1;
inline constexpr int kBrickBack = 2;
inline constexpr int kWindow = 3;
inline constexpr int kTorch = 4;
inline constexpr int kVines = 5;
inline constexpr int kStone = 6;
inline constexpr int kBrick = 7;
inline constexpr int kGrass = 8;
inline constexpr int kEarth = 9;
inline constexpr int kPlank = 10;
inline constexpr int kPlankLeft = 11;
inline constexpr int kPlankRight = 12;
inline constexpr int kSpikes = 13;
inline constexpr int kLavaTop = 14;
inline constexpr int kLava = 15;
inline constexpr int kExitTopLeft = 16; // a 2 × 2 arch
inline constexpr int kSealedDoor = 20;  // 2 × 3, the middle right cell opens it
inline constexpr int kOpenDoor = 26;    // 2 × 3, the middle right cell leads on
inline constexpr int kShrine = 32;      // 2 × 3, the middle right cell opens it
inline constexpr int kShrineOpen = 38;  // 2 × 3
inline constexpr int kColumn = 44;
inline constexpr int kColumnTop = 45;
inline constexpr int kBush = 46;
inline constexpr int kSkulls = 47;
inline constexpr int kBeam = 48;
inline constexpr int kMoss = 49; // mossy stone, solid
inline constexpr int kChain = 50;
inline constexpr int kStars = 51;
inline constexpr int kCount = 52;
} // namespace tile

const std::array<TileSpec, tile::kCount>& tile_specs();

// 8×8 tiles in the executable: 0 blank, 1 to 8 the window frame (corners and edges),
// 27 the window's inside; the rest are ornaments.
inline constexpr int kTile8Count = 32;

// Bitmaps in the executable: 0 to 39 the death animations, 40 the ending picture.
inline constexpr int kDeathBitmapWidth = 48;
inline constexpr int kDeathBitmapHeight = 32;
inline constexpr int kEndingWidth = 208;
inline constexpr int kEndingHeight = 120;
inline constexpr int kBitmapCount = 41;

// Where the level marker stands on the progress picture, levels 1 to 8 (pixels of
// the marker sprite's top-left corner).
struct Point {
    int x = 0;
    int y = 0;
};
inline constexpr std::array<Point, gw2::kLevelCount> kMarkerPositions{
    {{118, 138}, {150, 120}, {186, 132}, {220, 112}, {250, 90}, {222, 66}, {182, 52}, {140, 36}}};

} // namespace keld::sample
