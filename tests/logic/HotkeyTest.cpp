// The system-wide shortcuts: which can be taken, how the registry keeps them, how they read.
#include <gtest/gtest.h>

#include "Hotkey.h"

namespace tes::test {
namespace {

constexpr unsigned kWin = Hotkey::kWin, kCtrl = Hotkey::kCtrl, kShift = Hotkey::kShift, kAlt = Hotkey::kAlt;

TEST(Hotkey, TheDefaultsAreAcceptableAndClearOfAltGr) {
    for (const Hotkey& hotkey : {kPasteHotkeyDefault, kAutomaticHotkeyDefault}) {
        EXPECT_TRUE(IsAcceptable(hotkey));
        EXPECT_NE(hotkey.modifiers & (kCtrl | kAlt), kCtrl | kAlt);
    }
    EXPECT_NE(kPasteHotkeyDefault, kAutomaticHotkeyDefault);
    EXPECT_EQ(HotkeyText(kPasteHotkeyDefault), "Win+Alt+V");
    EXPECT_EQ(HotkeyText(kAutomaticHotkeyDefault), "Win+Alt+A");
}

TEST(Hotkey, TakesAKeyWithCtrlAltOrWin) {
    struct Case {
        Hotkey hotkey;
        bool acceptable;
        const char* text;
    };
    const Case cases[] = {
        {{kCtrl | kShift, 0x74}, true, "Ctrl+Maj+F5"},
        {{kWin, '1'}, true, "Win+1"},
        {{kAlt | kShift | kCtrl | kWin, 0x2E}, true, "Win+Ctrl+Maj+Alt+Suppr"},
        {{kCtrl, 0x20}, true, "Ctrl+Espace"},
        {{kAlt, 0xBA}, true, "Alt+Touche 0xBA"},  // a key without a name of its own
        {{kShift, 'A'}, false, "Maj+A"},          // Shift alone takes a capital from every program
        {{0, 'A'}, false, "A"},
        {{kCtrl, 0x11}, false, "Ctrl+Touche 0x11"},  // a modifier key alone
        {{kWin, 0x5B}, false, "Win+Touche 0x5B"},
        {{kCtrl, 0}, false, "Aucun"},
        {{kCtrl | 16, 'A'}, false, "Ctrl+A"},  // an unknown modifier
        {{kCtrl, 0x1FF}, false, "Ctrl+Touche 0xFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsAcceptable(c.hotkey), c.acceptable) << c.text;
        EXPECT_EQ(HotkeyText(c.hotkey), c.text);
        // Kept and read back as it was, or as none.
        const std::optional<Hotkey> back = FromStored(ToStored(c.hotkey));
        if (c.acceptable) {
            EXPECT_EQ(back, c.hotkey) << c.text;
        } else {
            EXPECT_EQ(ToStored(c.hotkey), 0u) << c.text;
            EXPECT_EQ(back, std::nullopt) << c.text;
        }
    }
    EXPECT_EQ(HotkeyText(std::nullopt), "Aucun");
}

TEST(Hotkey, AStoredValueThatIsNoShortcutReadsAsNone) {
    EXPECT_EQ(ToStored(kPasteHotkeyDefault), (kWin | kAlt) << 16 | 'V');
    for (const std::uint32_t stored : {0u, 0x00000056u, 0x00040056u, 0xFFFF0056u, 0x00020000u, 0x0002FFFFu})
        EXPECT_EQ(FromStored(stored), std::nullopt) << std::hex << stored;
}

// The settings dialog's field, struck as a user strikes keys: each step gives the answer and
// what the field then shows.
TEST(Hotkey, TheFieldTakesAShortcutAsItIsStruck) {
    using Answer = HotkeyCapture::Answer;
    constexpr int kLeftWin = 0x5B, kMenu = 0x12, kBackspace = 0x08, kDelete = 0x2E;
    struct Step {
        int key;  // 0: a key up, with these modifiers still held
        unsigned modifiers;
        Answer answer;
        const char* shown;
    };
    HotkeyCapture field(kPasteHotkeyDefault);
    EXPECT_EQ(field.Text(), "Win+Alt+V");
    const Step steps[] = {
        {kLeftWin, kWin, Answer::Pending, "Win+"},
        {kMenu, kWin | kAlt, Answer::Pending, "Win+Alt+"},
        {0, kWin, Answer::Pending, "Win+"},  // Alt let go before a key was struck
        {kMenu, kWin | kAlt, Answer::Pending, "Win+Alt+"},
        {'Q', kWin | kAlt, Answer::Taken, "Win+Alt+Q"},
        {0, kWin, Answer::Taken, "Win+Alt+Q"},
        {0, 0, Answer::Taken, "Win+Alt+Q"},
        {'Q', 0, Answer::Refused, "Win+Alt+Q"},       // a letter alone: the field keeps its own
        {'Q', kShift, Answer::Refused, "Win+Alt+Q"},  // and with Shift alone
        {kBackspace, kCtrl, Answer::Taken, "Ctrl+Retour arrière"},
        {kDelete, 0, Answer::Taken, "Aucun"},
        {0x74, kCtrl | kShift, Answer::Taken, "Ctrl+Maj+F5"},
        {kBackspace, 0, Answer::Taken, "Aucun"},
    };
    for (const Step& step : steps) {
        if (step.key == 0) {
            field.KeyUp(step.modifiers);
        } else {
            EXPECT_EQ(field.KeyDown(step.key, step.modifiers), step.answer) << step.shown;
        }
        EXPECT_EQ(field.Text(), step.shown);
    }
    EXPECT_EQ(field.Value(), std::nullopt);
}

}  // namespace
}  // namespace tes::test
