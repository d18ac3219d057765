#pragma once

#include <cstdint>

// The routine numbers that the game's state table stores for its think and react
// steps. The World dispatches on them and the sample data writes them.
namespace keld::routines {

// Routine numbers of the hero's states.
enum Hero : std::uint16_t {
    kGroundControl = 15256,
    kGoThroughDoor = 15446,
    kOpenBlock = 15714,
    kAimControl = 15990,
    kReloadOne = 16180,
    kShoot = 16615,
    kChoosePosture = 17274,
    kAirControl = 17278,
    kClipBoth = 12752,
    kOnGround = 17983,
    kStandingOnGround = 18055,
    kInAir = 18096,
};

// Routine numbers of the monsters' states.
enum Think : std::uint16_t {
    kFacePlayer = 13332,
    kPopupTimer = 14347,
    kRestTimer = 14373,
    kDebrisFly = 14706,
    kFlyBySpeed = 14749,
    kDropOnPlayer = 18481,
    kKeepDistance = 18907,
    kFireBolt = 19058,
    kFlipAbout = 19327,
    kAmbush = 19574,
    kWake = 19672,
    kChasePlayer = 19734,
    kHopAtPlayer = 19944,
    kFall = 20275,
    kDrift = 20506,
    kHangAndWatch = 20750,
    kCountToCast = 21153,
    kFireOrb = 21179,
    kMoveDiagonal = 21261,
    kAgeOrb = 21292,
    kBoss = 21471,
    kVolley = 21766,
    kMinionChase = 21977,
    kMoveBySpeed = 22142,
    kEndLevel = 22271,
};

enum React : std::uint16_t {
    kLeaveCheck = 12636,
    kFlashAndLeave = 12658,
    kClipAndLeave = 12727,
    kClipAndLeave2 = 20664,
    kClipFlashLeave = 12752,
    kWalkToLedge = 12824,
    kWalkUnderCeiling = 13053,
    kDebrisBounce = 14763,
    kProjectile = 14862,
    kLandFromDrop = 18730,
    kBoltHitsWall = 19133,
    kFlipLanding = 19385,
    kWalkAndLeap = 20050,
    kHop = 20279,
    kSpiderDown = 20858,
    kSpiderUp = 21009,
    kRicochet = 21314,
    kCageFalls = 22233,
};

// A state's contact routine: a monster woken by the hero's touch.
enum Contact : std::uint16_t {
    kWakeOnTouch = 19691,
};

} // namespace keld::routines
