/*
 * Holds the wording of the sample game and writes it into the data segment of the load image. Each
 * entry pairs a fixed data-segment offset with a text, written in a readable form where a tilde
 * announces a colour letter. On the way into the image each text passes through stored_text, which
 * swaps the tilde for the byte kept in the image. Since the offsets are fixed, a text can't push
 * the next one along: new wording has to fit, with its closing zero, into the space before the
 * following offset.
 */
#include "tools/sample_data/data_segment.h"

#include <array>

#include "game/texts.h"
#include "tools/sample_data/image_layout.h"

namespace keld::sample {

namespace {

// Windows are white inside and text is XORed onto them, so the colour letter names
// the XOR value: ~P (15) gives black ink, ~L red, ~O blue, ~N green.
constexpr std::array kTexts{
    // Help (F1)
    NamedText{texts::kHelpTitle, "~OHow to play~P\n"},
    NamedText{texts::kHelpSubtitle, "the caves of Grimwold\n"},
    NamedText{texts::kHelpLines[0], " Arrows walk, aim\n"},
    NamedText{texts::kHelpLines[1], " Ctrl jump (hold: higher)\n"},
    NamedText{texts::kHelpLines[2], " Alt  fire the gun\n"},
    NamedText{texts::kHelpLines[3], " Down+Ctrl  drop\n"},
    NamedText{texts::kHelpLines[4], " Up  doors\n"},
    NamedText{texts::kHelpLines[5], " Stand still: reload\n"},
    NamedText{texts::kHelpLines[6], " Eight shells a load.\n"},
    NamedText{texts::kHelpLines[7], "\n Tab status  F2 sound\n"},
    NamedText{texts::kHelpLines[8], " F3 keys  F4 gamepad\n"},
    NamedText{texts::kHelpLines[9], " F5 end this game\n"},
    NamedText{texts::kHelpLines[10], " Esc leave Grimwold\n\n"},
    NamedText{texts::kHelpFooter, "~LPress any key~P"},
    // Debug keys and questions
    NamedText{texts::kMortalText, "Mortal again"},
    NamedText{texts::kInvincibleText, "Invincible!"},
    NamedText{texts::kWarpQuestion, "Go to level (1-8): "},
    NamedText{texts::kSoundQuestion, "Sound? (Y/N)"},
    NamedText{texts::kEndGameQuestion, "End game? (Y/N)"},
    NamedText{texts::kQuitQuestion, "Quit? (Y/N)"},
    // Status (Tab)
    NamedText{texts::kStatusScore, "Score\n"},
    NamedText{texts::kStatusAfterScore, "\n\n"},
    NamedText{texts::kStatusBest, "Best score\n"},
    NamedText{texts::kStatusAfterBest, "\n\n"},
    NamedText{texts::kStatusLives, "Lives in reserve\n"},
    // The ending
    NamedText{texts::kEndingLines[0], "Victory, Velt!\n"},
    NamedText{texts::kEndingLines[1], "The drake lies still and\n"},
    NamedText{texts::kEndingLines[2], "its cage is broken.\n"},
    NamedText{texts::kEndingLines[3], "Mira is free!\n"},
    NamedText{texts::kEndingLines[4], "Together you climb up\n"},
    NamedText{texts::kEndingLines[5], "of the caves of Grimwold,\n"},
    NamedText{texts::kEndingLines[6], "into the grey dawn.\n"},
    NamedText{texts::kEndingLines[7], "The valley is safe.\n"},
    NamedText{texts::kEndingLines[8], "The bells of Keld ring\n"},
    NamedText{texts::kEndingLines[9], "for the hero of the deep.\n"},
    NamedText{texts::kEndingLines[10], "Thank you for playing\n"},
    NamedText{texts::kEndingLines[11], "this little game of\n"},
    NamedText{texts::kEndingLines[12], "our own making.\n"},
    NamedText{texts::kEndingLines[13], "~LThe End~P"},
    // Level titles, nine bytes apart
    NamedText{texts::level_title(1), "The Gate"},
    NamedText{texts::level_title(2), "Old Mine"},
    NamedText{texts::level_title(3), "Deepwell"},
    NamedText{texts::level_title(4), "Warden"},
    NamedText{texts::level_title(5), "Lavafall"},
    NamedText{texts::level_title(6), "Bat Cave"},
    NamedText{texts::level_title(7), "The Rift"},
    NamedText{texts::level_title(8), "Drake"},
    NamedText{texts::kIntroFooter, "Get ready!"},
    // Single-tick mode, game over, high score and continue
    NamedText{texts::kStepText, " step"},
    NamedText{texts::kGameOverText, "~LGAME  OVER~P"},
    NamedText{texts::kRecordTitle, "~ONew record!~P\n"},
    NamedText{texts::kRecordScore, "Score\n"},
    NamedText{texts::kRecordAfterScore, "\n\n"},
    NamedText{texts::kRecordOld, "Was\n"},
    NamedText{texts::kRecordAfterOld, "\n"},
    NamedText{texts::kRecordPraise, "Well done, Velt!\n"},
    NamedText{texts::kRecordPraise2, ""}, // one byte before the next text: room for its zero only
    NamedText{texts::kContinueBefore, "Continue on level "},
    NamedText{texts::kContinueAfter, "? "},
    // Gamepad buttons (F4)
    NamedText{texts::kPadTitle, "~OGamepad buttons~P\n"},
    NamedText{
        texts::kPadSubtitle,
        "\n Normal: the south button\n jumps, east or west fires.\n\n Swapped: east or west\n jumps, south fires.\n"},
    NamedText{texts::kPadQuestion, "\n Type A to swap them: "},
    // Key names
    NamedText{texts::kKeyNames[0].text, "Esc"},
    NamedText{texts::kKeyNames[1].text, "Bksp"},
    NamedText{texts::kKeyNames[2].text, "Tab"},
    NamedText{texts::kKeyNames[3].text, "Ctrl"},
    NamedText{texts::kKeyNames[4].text, "LShift"},
    NamedText{texts::kKeyNames[5].text, "Space"},
    NamedText{texts::kKeyNames[6].text, "CapsLk"},
    NamedText{texts::kFunctionKeyName, "F"},
    NamedText{texts::kKeyNames[7].text, "F11"},
    NamedText{texts::kKeyNames[8].text, "F12"},
    NamedText{texts::kKeyNames[9].text, "Scroll"},
    NamedText{texts::kKeyNames[10].text, "Enter"},
    NamedText{texts::kKeyNames[11].text, "RShift"},
    NamedText{texts::kKeyNames[12].text, "Pad *"},
    NamedText{texts::kKeyNames[13].text, "Alt"},
    NamedText{texts::kKeyNames[14].text, "Home"},
    NamedText{texts::kKeyNames[15].text, "PgUp"},
    NamedText{texts::kKeyNames[16].text, "End"},
    NamedText{texts::kKeyNames[17].text, "PgDn"},
    NamedText{texts::kKeyNames[18].text, "Ins"},
    NamedText{texts::kKeyNames[19].text, "Del"},
    NamedText{texts::kKeyNames[20].text, "NumLk"},
    NamedText{texts::kKeyNames[21].text, "Up"},
    NamedText{texts::kKeyNames[22].text, "Down"},
    NamedText{texts::kKeyNames[23].text, "Left"},
    NamedText{texts::kKeyNames[24].text, "Right"},
    // Keyboard setup (F3)
    NamedText{texts::kKeysTitle, "~OKeyboard setup~P"},
    NamedText{texts::kKeysSubtitle, "Press 1-6 to change\n"},
    NamedText{texts::kKeysMenu[0], "1 Up\n"},
    NamedText{texts::kKeysMenu[1], "2 Right"},
    NamedText{texts::kKeysMenu[2], "\n3 Down"},
    NamedText{texts::kKeysMenu[3], "\n4 Left"},
    NamedText{texts::kKeysMenu[4], "\n5 Jump"},
    NamedText{texts::kKeysMenu[5], "\n6 Fire"},
    NamedText{texts::kKeysMenu[6], "\n\n\nChange which? "},
    NamedText{texts::kKeysRowSeparator, "= "},
    NamedText{texts::kKeysPressPrompt, ": press a key"},
    NamedText{texts::kKeysNewSeparator, "= "},
};

} // namespace

// Hands out the texts in their readable form, tildes included; pass one through stored_text before
// comparing it with bytes from the image. The span refers to a constant that lives as long as the
// program, so callers may keep it. The level titles show how tight the space can be: Lavafall has
// eight letters and, with its zero, fills its nine bytes completely.
std::span<const NamedText> named_texts() { return kTexts; }

// Copies the text and changes the copy, since the view may point at constant data. One character
// replaces one character, so the length stays the same and a text can be measured in either form.
// The ending's "~LThe End~P" is 11 characters before and after: both tildes become 0x7F, while the
// letters L and P stay as they are.
std::string stored_text(std::string_view text) {
    std::string stored(text);
    for (char& c : stored) {
        // Every tilde counts as a colour mark, so a text can't show a tilde of its own. The new
        // value, 127, fits in a char whether the platform treats char as signed or not.
        if (c == '~') c = '\x7f';
    }
    return stored;
}

// Goes through the whole table and touches only the places of the texts, so the tables and states
// in the same segment can be written before or after it.
void write_texts(gw2::Bytes& image) {
    ByteWriter writer(image);
    // Offsets in the table count from the start of the data segment, so kDataSegmentOffset is
    // added to reach the position in the image. The entries don't depend on their order in the
    // table; an entry's offset alone decides where it lands.
    for (const NamedText& named : kTexts) writer.text(kDataSegmentOffset + named.offset, stored_text(named.text));
}

} // namespace keld::sample
