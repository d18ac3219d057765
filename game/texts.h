#pragma once

#include <array>
#include <cstdint>

#include "machine/scan_codes.h"

// The texts the game prints, by their offsets in the load image's data segment: the
// game reads them there, and the sample data writes its own texts at the same places.
namespace keld::texts {

// Help (F1): a title, a subtitle, the lines, then a footer.
inline constexpr std::uint16_t kHelpTitle = 314;
inline constexpr std::uint16_t kHelpSubtitle = 339;
inline constexpr std::array<std::uint16_t, 11> kHelpLines = {365, 387, 417, 438, 456, 468, 490, 513, 540, 563, 584};
inline constexpr std::uint16_t kHelpFooter = 606;

// The debugging aids and the yes-or-no questions.
inline constexpr std::uint16_t kMortalText = 679;
inline constexpr std::uint16_t kInvincibleText = 692;
inline constexpr std::uint16_t kWarpQuestion = 704;
inline constexpr std::uint16_t kSoundQuestion = 730;
inline constexpr std::uint16_t kEndGameQuestion = 743;
inline constexpr std::uint16_t kQuitQuestion = 761;

// Status (Tab).
inline constexpr std::uint16_t kStatusScore = 774;
inline constexpr std::uint16_t kStatusAfterScore = 781;
inline constexpr std::uint16_t kStatusBest = 784;
inline constexpr std::uint16_t kStatusAfterBest = 796;
inline constexpr std::uint16_t kStatusLives = 799;

// The ending's lines, in the order its windows show them.
inline constexpr std::array<std::uint16_t, 14> kEndingLines = {1033, 1051, 1080, 1101, 1117, 1140, 1167,
                                                               1189, 1211, 1239, 1269, 1297, 1322, 1343};

// Level n's title (1 … 8), nine bytes apart, and the introduction's footer.
constexpr std::uint16_t level_title(int level) { return static_cast<std::uint16_t>(1355 + 9 * level); }
inline constexpr std::uint16_t kIntroFooter = 1436;

// Single-tick mode, game over, the high score and the offer to continue.
inline constexpr std::uint16_t kStepText = 2075;
inline constexpr std::uint16_t kGameOverText = 2081;
inline constexpr std::uint16_t kRecordTitle = 2099;
inline constexpr std::uint16_t kRecordScore = 2116;
inline constexpr std::uint16_t kRecordAfterScore = 2123;
inline constexpr std::uint16_t kRecordOld = 2126;
inline constexpr std::uint16_t kRecordAfterOld = 2131;
inline constexpr std::uint16_t kRecordPraise = 2133;
inline constexpr std::uint16_t kRecordPraise2 = 2151;
inline constexpr std::uint16_t kContinueBefore = 2152; // then the level number
inline constexpr std::uint16_t kContinueAfter = 2173;

// The gamepad screen (F4).
inline constexpr std::uint16_t kPadTitle = 10874;
inline constexpr std::uint16_t kPadSubtitle = 10898;
inline constexpr std::uint16_t kPadQuestion = 11055;

// The names of the keys that type no character of their own.
struct KeyName {
    int scan_code;
    std::uint16_t text;
};
// Searched from the first; the keys not here are named by their character.
inline constexpr std::array<KeyName, 25> kKeyNames = {{
    {xt::kEsc, 11095},       {xt::kBackspace, 11099},  {xt::kTab, 11104},      {xt::kCtrl, 11108},
    {xt::kLeftShift, 11113}, {xt::kSpace, 11120},      {xt::kCapsLock, 11126}, {xt::kF11, 11135},
    {xt::kF12, 11139},       {xt::kScrollLock, 11143}, {xt::kEnter, 11150},    {xt::kRightShift, 11156},
    {xt::kPadStar, 11163},   {xt::kAlt, 11169},        {xt::kHome, 11173},     {xt::kPgUp, 11178},
    {xt::kEnd, 11183},       {xt::kPgDn, 11187},       {xt::kIns, 11192},      {xt::kDel, 11196},
    {xt::kNumLock, 11200},   {xt::kUp, 11206},         {xt::kDown, 11209},     {xt::kLeft, 11214},
    {xt::kRight, 11219},
}};
inline constexpr std::uint16_t kFunctionKeyName = 11133; // followed by the number 1 … 10

// The keyboard screen (F3): the title, the subtitle, the menu's lines, and what the
// rows and the prompt print between the names.
inline constexpr std::uint16_t kKeysTitle = 11225;
inline constexpr std::uint16_t kKeysSubtitle = 11248;
inline constexpr std::array<std::uint16_t, 7> kKeysMenu = {11271, 11280, 11288, 11297, 11305, 11316, 11327};
inline constexpr std::uint16_t kKeysRowSeparator = 11350;
inline constexpr std::uint16_t kKeysPressPrompt = 11356;
inline constexpr std::uint16_t kKeysNewSeparator = 11376;

} // namespace keld::texts
