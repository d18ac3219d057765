#pragma once

// The IBM PC/XT set-1 make codes: what the game reads for a key, whatever the host's
// keyboard. The extended keys (the arrows of their own block, right Ctrl and Alt) give
// the codes of their twins on the keypad and the main block.
namespace keld::xt {

// clang-format off
inline constexpr int kEsc = 0x01;
inline constexpr int k1 = 0x02, k2 = 0x03, k3 = 0x04, k4 = 0x05, k5 = 0x06,
                     k6 = 0x07, k7 = 0x08, k8 = 0x09, k9 = 0x0A, k0 = 0x0B;
inline constexpr int kMinus = 0x0C, kEquals = 0x0D, kBackspace = 0x0E, kTab = 0x0F;
inline constexpr int kQ = 0x10, kW = 0x11, kE = 0x12, kR = 0x13, kT = 0x14,
                     kY = 0x15, kU = 0x16, kI = 0x17, kO = 0x18, kP = 0x19;
inline constexpr int kLeftBracket = 0x1A, kRightBracket = 0x1B, kEnter = 0x1C, kCtrl = 0x1D;
inline constexpr int kA = 0x1E, kS = 0x1F, kD = 0x20, kF = 0x21, kG = 0x22,
                     kH = 0x23, kJ = 0x24, kK = 0x25, kL = 0x26;
inline constexpr int kSemicolon = 0x27, kQuote = 0x28, kBackquote = 0x29, kLeftShift = 0x2A, kBackslash = 0x2B;
inline constexpr int kZ = 0x2C, kX = 0x2D, kC = 0x2E, kV = 0x2F, kB = 0x30, kN = 0x31, kM = 0x32;
inline constexpr int kComma = 0x33, kPeriod = 0x34, kSlash = 0x35, kRightShift = 0x36, kPadStar = 0x37;
inline constexpr int kAlt = 0x38, kSpace = 0x39, kCapsLock = 0x3A;
inline constexpr int kF1 = 0x3B, kF2 = 0x3C, kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F,
                     kF6 = 0x40, kF7 = 0x41, kF8 = 0x42, kF9 = 0x43, kF10 = 0x44;
inline constexpr int kNumLock = 0x45, kScrollLock = 0x46;
// The keypad, which is also where the arrows and the block above them report.
inline constexpr int kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kPadMinus = 0x4A,
                     kLeft = 0x4B, kPad5 = 0x4C, kRight = 0x4D, kPadPlus = 0x4E,
                     kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kIns = 0x52, kDel = 0x53;
inline constexpr int kF11 = 0x57, kF12 = 0x58;
// clang-format on

} // namespace keld::xt
