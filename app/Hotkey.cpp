/*
 * Turns shortcuts into a stored number and a French text, and decides what a struck key does to
 * the field that captures one. IsAcceptable is the gate that storing, loading and capturing all
 * pass, so a combination that it refuses is neither stored nor taken from a keystroke. The capture
 * keeps the held modifiers apart from its shortcut, and its text shows them first while there are
 * any.
 */
#include "Hotkey.h"

#include <array>
#include <string_view>

namespace tes {

namespace {

// Windows' virtual-key codes that the names below need.
constexpr int kKeySpace = 0x20, kKeyF1 = 0x70, kKeyF24 = 0x87;

struct KeyName {
    int key;
    std::string_view name;
};
// The keys with a name of their own, as a French keyboard labels them.
constexpr std::array<KeyName, 17> kKeyNames{{{kKeySpace, "Espace"},
                                             {0x08, "Retour arrière"},
                                             {0x09, "Tab"},
                                             {0x0D, "Entrée"},
                                             {0x1B, "Échap"},
                                             {0x21, "Pg.Préc"},
                                             {0x22, "Pg.Suiv"},
                                             {0x23, "Fin"},
                                             {0x24, "Début"},
                                             {0x25, "Gauche"},
                                             {0x26, "Haut"},
                                             {0x27, "Droite"},
                                             {0x28, "Bas"},
                                             {0x2D, "Inser"},
                                             {0x2E, "Suppr"},
                                             {0x13, "Pause"},
                                             {0x2C, "Impr.écran"}}};

// Shift, Ctrl, Alt (each side, and either), the Windows keys and the locks.
bool IsModifierKey(int key) {
    return (key >= 0x10 && key <= 0x12) || (key >= 0xA0 && key <= 0xA5) || key == 0x5B || key == 0x5C ||
           key == 0x14 || key == 0x90 || key == 0x91;
}

std::string KeyText(int key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
    // Key 0x74 gives 0x74 - 0x70 + 1 = 5, hence "F5".
    if (key >= kKeyF1 && key <= kKeyF24) return "F" + std::to_string(key - kKeyF1 + 1);
    for (const KeyName& named : kKeyNames)
        if (named.key == key) return std::string(named.name);
    // Any other key by its code, so that no shortcut shows as nothing.
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Two digits are enough for an acceptable key, which stays below 0xFF; higher bits would be
    // dropped.
    return std::string("Touche 0x") + kHex[(key >> 4) & 0xF] + kHex[key & 0xF];
}

// In the order that Windows writes them, each followed by "+".
std::string ModifiersText(unsigned modifiers) {
    std::string text;
    if (modifiers & Hotkey::kWin) text += "Win+";
    if (modifiers & Hotkey::kCtrl) text += "Ctrl+";
    if (modifiers & Hotkey::kShift) text += "Maj+";
    if (modifiers & Hotkey::kAlt) text += "Alt+";
    return text;
}

}  // namespace

bool IsAcceptable(const Hotkey& hotkey) {
    constexpr unsigned kAll = Hotkey::kAlt | Hotkey::kCtrl | Hotkey::kShift | Hotkey::kWin;
    // The mask refuses stray bits, which the high word of a stored value may hold. Shift counts
    // only beside another modifier: 4 alone fails, 6 (Ctrl and Shift) passes.
    return hotkey.key > 0 && hotkey.key < 0xFF && !IsModifierKey(hotkey.key) && (hotkey.modifiers & ~kAll) == 0 &&
           (hotkey.modifiers & (Hotkey::kAlt | Hotkey::kCtrl | Hotkey::kWin)) != 0;
}

std::uint32_t ToStored(const std::optional<Hotkey>& hotkey) {
    if (!hotkey || !IsAcceptable(*hotkey)) return 0;
    // Win+Alt+V is 9 and 0x56, stored as 0x00090056. No acceptable shortcut gives 0, since its key
    // is above 0.
    return static_cast<std::uint32_t>(hotkey->modifiers) << 16 | static_cast<std::uint32_t>(hotkey->key);
}

std::optional<Hotkey> FromStored(std::uint32_t stored) {
    const Hotkey hotkey{stored >> 16, static_cast<int>(stored & 0xFFFF)};
    if (!IsAcceptable(hotkey)) return std::nullopt;
    return hotkey;
}

std::string HotkeyText(const std::optional<Hotkey>& hotkey) {
    if (!hotkey || hotkey->key == 0) return "Aucun";
    return ModifiersText(hotkey->modifiers) + KeyText(hotkey->key);
}

HotkeyCapture::Answer HotkeyCapture::KeyDown(int key, unsigned modifiers) {
    constexpr int kBackspace = 0x08, kDelete = 0x2E;
    if (IsModifierKey(key)) {
        pending_ = modifiers;
        return Answer::Pending;
    }
    // Cleared even when the key is then refused, so that the text goes back to the shortcut that
    // the field kept.
    pending_ = 0;
    // Tested before IsAcceptable, which would refuse these keys without a modifier. With Ctrl
    // held, Backspace goes on and becomes a shortcut.
    if ((key == kBackspace || key == kDelete) && modifiers == 0) {
        hotkey_.reset();
        return Answer::Taken;
    }
    const Hotkey struck{modifiers, key};
    if (!IsAcceptable(struck)) return Answer::Refused;
    hotkey_ = struck;
    return Answer::Taken;
}

std::string HotkeyCapture::Text() const { return pending_ ? ModifiersText(pending_) : HotkeyText(hotkey_); }

}  // namespace tes
