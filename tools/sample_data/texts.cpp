#include "tools/sample_data/data_segment.h"

#include <array>

#include "tools/sample_data/image_layout.h"

namespace keld::sample {

namespace {

// Windows are white inside and text is XORed onto them, so the colour letter names
// the XOR value: ~P (15) gives black ink, ~L red, ~O blue, ~N green.
constexpr std::array kTexts{
    // Help (F1)
    NamedText{314, "~OHow to play~P\n"},
    NamedText{339, "the caves of Grimwold\n"},
    NamedText{365, " Arrows walk, aim\n"},
    NamedText{387, " Ctrl jump (hold: higher)\n"},
    NamedText{417, " Alt  fire the gun\n"},
    NamedText{438, " Down+Ctrl  drop\n"},
    NamedText{456, " Up  doors\n"},
    NamedText{468, " Stand still: reload\n"},
    NamedText{490, " Eight shells a load.\n"},
    NamedText{513, "\n Tab status  F2 sound\n"},
    NamedText{540, " F3 keys  F4 gamepad\n"},
    NamedText{563, " F5 end this game\n"},
    NamedText{584, " Esc leave Grimwold\n\n"},
    NamedText{606, "~LPress any key~P"},
    // Debug keys and questions
    NamedText{679, "Mortal again"},
    NamedText{692, "Invincible!"},
    NamedText{704, "Go to level (1-8): "},
    NamedText{730, "Sound? (Y/N)"},
    NamedText{743, "End game? (Y/N)"},
    NamedText{761, "Quit? (Y/N)"},
    // Status (Tab)
    NamedText{774, "Score\n"},
    NamedText{781, "\n\n"},
    NamedText{784, "Best score\n"},
    NamedText{796, "\n\n"},
    NamedText{799, "Lives in reserve\n"},
    // The ending
    NamedText{1033, "Victory, Velt!\n"},
    NamedText{1051, "The drake lies still and\n"},
    NamedText{1080, "its cage is broken.\n"},
    NamedText{1101, "Mira is free!\n"},
    NamedText{1117, "Together you climb up\n"},
    NamedText{1140, "of the caves of Grimwold,\n"},
    NamedText{1167, "into the grey dawn.\n"},
    NamedText{1189, "The valley is safe.\n"},
    NamedText{1211, "The bells of Keld ring\n"},
    NamedText{1239, "for the hero of the deep.\n"},
    NamedText{1269, "Thank you for playing\n"},
    NamedText{1297, "this little game of\n"},
    NamedText{1322, "our own making.\n"},
    NamedText{1343, "~LThe End~P"},
    // Level titles, nine bytes apart
    NamedText{1364, "The Gate"},
    NamedText{1373, "Old Mine"},
    NamedText{1382, "Deepwell"},
    NamedText{1391, "Warden"},
    NamedText{1400, "Lavafall"},
    NamedText{1409, "Bat Cave"},
    NamedText{1418, "The Rift"},
    NamedText{1427, "Drake"},
    NamedText{1436, "Get ready!"},
    // Single-tick mode, game over, high score and continue
    NamedText{2075, " step"},
    NamedText{2081, "~LGAME  OVER~P"},
    NamedText{2099, "~ONew record!~P\n"},
    NamedText{2116, "Score\n"},
    NamedText{2123, "\n\n"},
    NamedText{2126, "Was\n"},
    NamedText{2131, "\n"},
    NamedText{2133, "Well done, Velt!\n"},
    NamedText{2151, ""}, // one byte before the next text: room for its zero only
    NamedText{2152, "Continue on level "},
    NamedText{2173, "? "},
    // Gamepad buttons (F4)
    NamedText{10874, "~OGamepad buttons~P\n"},
    NamedText{
        10898,
        "\n Normal: the south button\n jumps, east or west fires.\n\n Swapped: east or west\n jumps, south fires.\n"},
    NamedText{11055, "\n Type A to swap them: "},
    // Key names
    NamedText{11095, "Esc"},
    NamedText{11099, "Bksp"},
    NamedText{11104, "Tab"},
    NamedText{11108, "Ctrl"},
    NamedText{11113, "LShift"},
    NamedText{11120, "Space"},
    NamedText{11126, "CapsLk"},
    NamedText{11133, "F"},
    NamedText{11135, "F11"},
    NamedText{11139, "F12"},
    NamedText{11143, "Scroll"},
    NamedText{11150, "Enter"},
    NamedText{11156, "RShift"},
    NamedText{11163, "Pad *"},
    NamedText{11169, "Alt"},
    NamedText{11173, "Home"},
    NamedText{11178, "PgUp"},
    NamedText{11183, "End"},
    NamedText{11187, "PgDn"},
    NamedText{11192, "Ins"},
    NamedText{11196, "Del"},
    NamedText{11200, "NumLk"},
    NamedText{11206, "Up"},
    NamedText{11209, "Down"},
    NamedText{11214, "Left"},
    NamedText{11219, "Right"},
    // Keyboard setup (F3)
    NamedText{11225, "~OKeyboard setup~P"},
    NamedText{11248, "Press 1-6 to change\n"},
    NamedText{11271, "1 Up\n"},
    NamedText{11280, "2 Right"},
    NamedText{11288, "\n3 Down"},
    NamedText{11297, "\n4 Left"},
    NamedText{11305, "\n5 Jump"},
    NamedText{11316, "\n6 Fire"},
    NamedText{11327, "\n\n\nChange which? "},
    NamedText{11350, "= "},
    NamedText{11356, ": press a key"},
    NamedText{11376, "= "},
};

} // namespace

std::span<const NamedText> named_texts() { return kTexts; }

std::string stored_text(std::string_view text) {
    std::string stored(text);
    for (char& c : stored) {
        if (c == '~') c = '\x7f';
    }
    return stored;
}

void write_texts(gw2::Bytes& image) {
    ByteWriter writer(image);
    for (const NamedText& named : kTexts) writer.text(kDataSegmentOffset + named.offset, stored_text(named.text));
}

} // namespace keld::sample
