/*
 * Names the key numbers that arrive in Event::scancode, so that code can compare them without bare
 * numbers. Several names also exist in keld::xt with other values (kA is 4 here and 0x1E there),
 * so the two sets must not be mixed without a translation.
 */
#pragma once

// The host's scancodes: the USB HID usage numbers of the physical keys, which SDL's
// scancodes are and which Event::scancode carries, whatever the keyboard's layout.
namespace keld::host {

// clang-format off
inline constexpr int kA = 4, kB = 5, kC = 6, kD = 7, kE = 8, kF = 9, kG = 10, kH = 11, kI = 12,
                     kJ = 13, kK = 14, kL = 15, kM = 16, kN = 17, kO = 18, kP = 19, kQ = 20,
                     kR = 21, kS = 22, kT = 23, kU = 24, kV = 25, kW = 26, kX = 27, kY = 28, kZ = 29;
// Zero follows nine, as on the keyboard: digits 1 to 9 are 29 plus the digit, but 0 is 39, not 29.
inline constexpr int k1 = 30, k2 = 31, k3 = 32, k4 = 33, k5 = 34, k6 = 35, k7 = 36, k8 = 37, k9 = 38, k0 = 39;
inline constexpr int kReturn = 40, kEscape = 41, kBackspace = 42, kTab = 43, kSpace = 44;
inline constexpr int kMinus = 45, kEquals = 46, kLeftBracket = 47, kRightBracket = 48, kBackslash = 49,
                     kNonUsHash = 50, kSemicolon = 51, kApostrophe = 52, kGrave = 53, kComma = 54,
                     kPeriod = 55, kSlash = 56, kCapsLock = 57;
inline constexpr int kF1 = 58, kF2 = 59, kF3 = 60, kF4 = 61, kF5 = 62, kF6 = 63,
                     kF7 = 64, kF8 = 65, kF9 = 66, kF10 = 67, kF11 = 68, kF12 = 69;
inline constexpr int kPrintScreen = 70, kScrollLock = 71, kPause = 72;
inline constexpr int kInsert = 73, kHome = 74, kPageUp = 75, kDelete = 76, kEnd = 77, kPageDown = 78;
// The order is right, left, down, up, so arithmetic on these codes must not assume another.
inline constexpr int kRight = 79, kLeft = 80, kDown = 81, kUp = 82;
inline constexpr int kNumLock = 83, kKeypadDivide = 84, kKeypadMultiply = 85, kKeypadMinus = 86, kKeypadPlus = 87,
                     kKeypadEnter = 88, kKeypad1 = 89, kKeypad2 = 90, kKeypad3 = 91, kKeypad4 = 92, kKeypad5 = 93,
                     kKeypad6 = 94, kKeypad7 = 95, kKeypad8 = 96, kKeypad9 = 97, kKeypad0 = 98, kKeypadPeriod = 99;
inline constexpr int kNonUsBackslash = 100, kApplication = 101;
// Each right-hand modifier is its left-hand twin plus 4.
inline constexpr int kLeftCtrl = 224, kLeftShift = 225, kLeftAlt = 226, kLeftGui = 227,
                     kRightCtrl = 228, kRightShift = 229, kRightAlt = 230, kRightGui = 231;
// clang-format on

} // namespace keld::host
