// The system-wide shortcuts: a key with its modifiers, the Windows logo key among them, as the
// settings keep them and the settings dialog shows them. No Windows header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tes {

struct Hotkey {
    // The modifiers, with the values that the system's hot-key registration takes.
    enum Modifiers : unsigned { kAlt = 1, kCtrl = 2, kShift = 4, kWin = 8 };
    unsigned modifiers = 0;
    int key = 0;  // a Windows virtual-key code (a letter or a digit by its ASCII capital); 0: none
    friend bool operator==(const Hotkey&, const Hotkey&) = default;
};

// What a system-wide shortcut does: transform and paste, or switch the automatic mode.
enum class GlobalShortcut { TransformAndPaste, AutomaticMode };

// "Transform and paste", and the automatic mode's switch: clear of what Windows reserves, and
// without Ctrl+Alt, which is AltGr on many keyboards.
inline constexpr Hotkey kPasteHotkeyDefault{Hotkey::kWin | Hotkey::kAlt, 'V'};
inline constexpr Hotkey kAutomaticHotkeyDefault{Hotkey::kWin | Hotkey::kAlt, 'A'};

// Whether a shortcut can be taken system-wide: a key that is not itself a modifier, held with
// Ctrl, Alt or the Windows key (Shift alone would take a capital letter from every program).
bool IsAcceptable(const Hotkey& hotkey);

// The registry's form, one REG_DWORD: the modifiers in the high word, the key in the low one;
// 0 is no shortcut. A stored value that is not an acceptable shortcut reads as none.
std::uint32_t ToStored(const std::optional<Hotkey>& hotkey);
std::optional<Hotkey> FromStored(std::uint32_t stored);

// What the settings dialog says of a shortcut that another program holds.
inline constexpr std::string_view kShortcutTaken = "Ce raccourci est déjà utilisé par un autre programme";
inline constexpr std::string_view kSameShortcut = "Ce raccourci est déjà celui de l'autre commande";

// As the settings dialog and the help spell it: "Win+Alt+V", "Ctrl+Maj+F5"; "Aucun" for none.
std::string HotkeyText(const std::optional<Hotkey>& hotkey);

// The settings dialog's shortcut field, without its window: it takes a shortcut as it is
// struck. While only modifiers are held it shows them ("Win+Alt+"); a key struck with them
// that makes an acceptable shortcut takes its place; Backspace or Delete alone clears the field.
class HotkeyCapture {
public:
    explicit HotkeyCapture(std::optional<Hotkey> hotkey) : hotkey_(hotkey) {}
    // A key comes down with these modifiers held (the key itself may be one of them). The
    // answer: Taken when the field now holds a new shortcut or none, Refused when the key makes
    // no shortcut (the field keeps its own), Pending while only modifiers are held.
    enum class Answer { Taken, Refused, Pending };
    Answer KeyDown(int key, unsigned modifiers);
    // A key came up; these modifiers are still held. Until a key is struck with them, the
    // field shows those that are.
    void KeyUp(unsigned stillHeld) { pending_ = pending_ ? stillHeld : 0; }
    const std::optional<Hotkey>& Value() const { return hotkey_; }
    std::string Text() const;

private:
    std::optional<Hotkey> hotkey_;
    unsigned pending_ = 0;  // the modifiers held, while no other key is
};

}  // namespace tes
