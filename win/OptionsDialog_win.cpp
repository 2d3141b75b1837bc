#include "OptionsDialog_win.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Colours_win.h"
#include "Modal_win.h"
#include "Guarded_win.h"
#include "Handles.h"
#include "HeldKeys_win.h"
#include "PressButton_win.h"
#include "SystemLibrary_win.h"
#include "Win32Text.h"

namespace tes {

namespace {

constexpr std::string_view kSpinHint = "| Valeur par défaut : 72 - Valeur possible : 50 à 100";
constexpr std::string_view kSymbolHint =
    "| Valeur par défaut : >  - Valeur possible : 1 ou plusieurs caractères (10 maxi)";
constexpr std::string_view kTrayHint =
    "| Fermer ou réduire la fenêtre la cache dans la zone de notification ; « Quitter » dans le menu de l'icône arrête Tessarel";
constexpr std::string_view kStartHint =
    "| Windows lance Tessarel à l'ouverture de session, dans la zone de notification si Tessarel y est gardé, sinon réduit";
constexpr std::string_view kHotkeyHint =
    "| Tapez le raccourci, avec Ctrl, Alt ou Win ; Retour arrière : aucun raccourci";
// What a shortcut field says when the other field holds the same shortcut.
// The id under which the dialog tries a shortcut, to learn whether another program holds it.
constexpr int kTrialHotkeyId = 0xB000;
constexpr std::string_view kRestoreHint =
    "| Après « Transformer et coller », le Presse-papiers reprend ce qu'il contenait avant, tous formats compris";
constexpr std::string_view kExcludedHint =
    "| Le mode automatique laisse telles quelles les copies de ces programmes : gestionnaires de mots de passe, éditeurs de code, terminaux, tableurs";
constexpr std::string_view kOnlyHint =
    "| Vide : le mode automatique transforme les copies de tous les programmes qui ne sont pas exclus";
constexpr std::string_view kStructureHint =
    "| Les boutons 2 et 7 gardent les niveaux de citation, les listes, le texte préformaté et la signature";

// The spin field's arrows come from the common controls, loaded from the system folder when the
// dialog first opens, so that the program's start does not wait for them.
bool LoadSpinArrows() {
    static const bool loaded = [] {
        using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        const auto init = SystemFunction<InitFn>(L"comctl32.dll", "InitCommonControlsEx");
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_UPDOWN_CLASS};
        return init && init(&controls);
    }();
    return loaded;
}

// Of the printable characters, the spin field takes the digits and the two signs.
LRESULT SpinFieldProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR) {
    if (message == WM_CHAR && wParam >= 32 && !(wParam >= '0' && wParam <= '9') && wParam != '+' && wParam != '-') {
        MessageBeep(0);
        return 0;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT ShortcutFieldProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR serving);

struct Dialog {
    const OptionsDialogContext& context;
    SettingsChoices& choices;
    Options& options = choices.operation;
    HotkeyCapture paste{choices.pasteHotkey};
    HotkeyCapture automatic{choices.automaticHotkey};
    // "MS Sans Serif", 11 pixels high at the window's scaling.
    OwnedFont font = MakeFont(L"MS Sans Serif", context.Scale(11));
    DialogColours colours{};
    int Scale(int px) const { return context.Scale(px); }

    int shift = 0;  // how far the fields and buttons move right for labels wider than designed

    // Places are in pixels at 96 dpi; what stands right of the labels moves by the shift.
    HWND Add(HWND dialog, const wchar_t* kind, std::wstring_view text, DWORD style, int id, int x, int y, int w, int h,
             DWORD exStyle = 0) {
        return AddControl(dialog, kind, std::wstring(text), style, exStyle, id, Scale(x) + (x >= 290 ? shift : 0),
                          Scale(y), Scale(w) + (x < 290 ? Widening(w) : 0), Scale(h),
                          font.Get() ? font.Get() : context.font);
    }

    // The group and the labels take the shift in their width.
    int Widening(int designWidth) const { return designWidth >= 265 ? shift : 0; }

    // The labels as this system's font draws them: wider than designed, they push the fields.
    void MeasureLabels(HWND dialog, const std::wstring& first, const std::wstring& second) {
        const WindowDC dc(dialog);
        const Selection selected(dc.Get(), font.Get() ? font.Get() : context.font);
        SIZE a{}, b{};
        GetTextExtentPoint32W(dc.Get(), first.c_str(), static_cast<int>(first.size()), &a);
        GetTextExtentPoint32W(dc.Get(), second.c_str(), static_cast<int>(second.size()), &b);
        const int room = Scale(305 - 25 - 6);
        shift = std::max(0, static_cast<int>(std::max(a.cx, b.cx)) - room);
    }

    void Init(HWND dialog) {
        SetWindowTextW(dialog, L"Tessarel");
        colours.Apply(dialog);
        const std::wstring label1 = Wide("&Formater les lignes avec le nombre de caractères indiqué");
        const std::wstring label2 = Wide("&Utiliser le symbole suivant pour quoter les lignes de texte");
        MeasureLabels(dialog, label1, label2);
        // The group, then each field after its label (whose mnemonic reaches it), in their tab
        // order, then the buttons.
        Add(dialog, L"BUTTON", L" Options ", BS_GROUPBOX, -1, 10, 5, 366, 100);
        Add(dialog, L"STATIC", label1, SS_LEFTNOWORDWRAP, -1, 25, 30, 274, 16);
        const HWND spin = Add(dialog, L"EDIT", std::to_wstring(options.LineWidth), WS_TABSTOP | ES_AUTOHSCROLL,
                              kLineWidthField, 305, 25, 56, 21, WS_EX_CLIENTEDGE);
        Subclass<SpinFieldProc>(spin);
        if (LoadSpinArrows()) {
            const HWND arrows = Add(dialog, UPDOWN_CLASSW, L"",
                                    UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, kLineWidthArrows, 0,
                                    0, 0, 0);
            SendMessageW(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(spin), 0);
            SendMessageW(arrows, UDM_SETRANGE32, kLeastLineWidth, kGreatestLineWidth);
            // The value shown as it is, even out of range: Ok brings it into range.
            SetWindowTextW(spin, std::to_wstring(options.LineWidth).c_str());
        }
        Add(dialog, L"STATIC", label2, SS_LEFTNOWORDWRAP, -1, 25, 55, 274, 16);
        const HWND edit = Add(dialog, L"EDIT", Wide(options.QuoteSymbol), WS_TABSTOP | ES_AUTOHSCROLL,
                              kQuoteSymbolField, 305, 50, 56, 21, WS_EX_CLIENTEDGE);
        SendMessageW(edit, EM_LIMITTEXT, kQuoteSymbolCapacity, 0);
        const HWND structure =
            Add(dialog, L"BUTTON", Wide("&Respecter la structure du message (citations, listes, signature)"),
                BS_AUTOCHECKBOX | WS_TABSTOP, kKeepStructureBox, 25, 78, 340, 18);
        SendMessageW(structure, BM_SETCHECK, options.KeepStructure ? BST_CHECKED : BST_UNCHECKED, 0);

        Add(dialog, L"BUTTON", L" Zone de notification et raccourcis ", BS_GROUPBOX, -1, 10, 112, 366, 176);
        const HWND tray = Add(dialog, L"BUTTON", Wide("&Garder Tessarel dans la zone de notification"),
                              BS_AUTOCHECKBOX | WS_TABSTOP, kTrayBox, 25, 132, 340, 18);
        SendMessageW(tray, BM_SETCHECK, choices.keepInTray ? BST_CHECKED : BST_UNCHECKED, 0);
        const HWND start = Add(dialog, L"BUTTON", Wide("&Lancer Tessarel à l'ouverture de session"),
                               BS_AUTOCHECKBOX | WS_TABSTOP, kStartWithWindowsBox, 25, 152, 340, 18);
        SendMessageW(start, BM_SETCHECK, choices.startWithWindows ? BST_CHECKED : BST_UNCHECKED, 0);
        AddShortcutField(dialog, "&Transformer et coller :", kPasteHotkeyField, kPasteHotkeyNote, 180);
        AddShortcutField(dialog, "&Mode automatique (marche/arrêt) :", kAutomaticHotkeyField, kAutomaticHotkeyNote, 222);
        ShowShortcutNotes(dialog);
        const HWND restore = Add(dialog, L"BUTTON", Wide("Remettre le &presse-papiers d'origine après le collage"),
                                 BS_AUTOCHECKBOX | WS_TABSTOP, kRestoreAfterPasteBox, 25, 264, 340, 18);
        SendMessageW(restore, BM_SETCHECK, choices.restoreAfterPaste ? BST_CHECKED : BST_UNCHECKED, 0);

        Add(dialog, L"BUTTON", L" Mode automatique ", BS_GROUPBOX, -1, 10, 296, 366, 144);
        AddListField(dialog, "&Ne pas transformer les copies de ces programmes :", choices.excludedPrograms,
                     kExcludedProgramsField, "Noms séparés par « ; », * pour n'importe quels caractères", 314);
        AddListField(dialog, "Ne transformer &que les copies de ces programmes :", choices.onlyPrograms,
                     kOnlyProgramsField, "Vide : tous les programmes ; sinon par exemple thunderbird.exe", 374);
        // Neither button takes the focus from the fields by mouse, and neither is the default:
        // Enter closes nothing. Tab, Space and their mnemonics reach them.
        ClickWithoutFocus(Add(dialog, L"BUTTON", L"&Aide", BS_PUSHBUTTON | WS_TABSTOP, kHelpButton, 385, 10, 51, 25));
        ClickWithoutFocus(Add(dialog, L"BUTTON", L"&Ok", BS_PUSHBUTTON | WS_TABSTOP, kOkButton, 385, 40, 51, 41));

        // Client 444 x 448, just below the main window's tool bar.
        PlaceBelowToolBar(dialog, Scale(444) + shift, Scale(448), context.placement);
        SetFocus(spin);
    }

    void Ok(HWND dialog) {
        options.LineWidth = LineWidthFromField(Utf8(WindowText(GetDlgItem(dialog, kLineWidthField))));
        options.QuoteSymbol = QuoteSymbolFromField(FromWide(WindowText(GetDlgItem(dialog, kQuoteSymbolField))), options.QuoteSymbol);
        options.KeepStructure = IsDlgButtonChecked(dialog, kKeepStructureBox) == BST_CHECKED;
        choices.keepInTray = IsDlgButtonChecked(dialog, kTrayBox) == BST_CHECKED;
        choices.startWithWindows = IsDlgButtonChecked(dialog, kStartWithWindowsBox) == BST_CHECKED;
        choices.pasteHotkey = paste.Value();
        choices.automaticHotkey = automatic.Value();
        choices.restoreAfterPaste = IsDlgButtonChecked(dialog, kRestoreAfterPasteBox) == BST_CHECKED;
        choices.excludedPrograms = Utf8(WindowText(GetDlgItem(dialog, kExcludedProgramsField)));
        choices.onlyPrograms = Utf8(WindowText(GetDlgItem(dialog, kOnlyProgramsField)));
        EndDialog(dialog, IDOK);
    }

    // A list of programs: its label, its field under it (the label's mnemonic reaches it), and
    // a line that says how it is written.
    void AddListField(HWND dialog, std::string_view label, const std::string& list, int fieldId,
                      std::string_view explanation, int top) {
        Add(dialog, L"STATIC", Wide(label), SS_LEFTNOWORDWRAP, -1, 25, top, 340, 16);
        const HWND field = Add(dialog, L"EDIT", Wide(list), WS_TABSTOP | ES_AUTOHSCROLL, fieldId, 25, top + 18, 340, 21,
                               WS_EX_CLIENTEDGE);
        SendMessageW(field, EM_LIMITTEXT, 0x7FFFFFFE, 0);
        Add(dialog, L"STATIC", Wide(explanation), SS_LEFTNOWORDWRAP, -1, 25, top + 42, 340, 15);
    }

    // A label, the shortcut's field after it (the label's mnemonic reaches it), and under them
    // the line that says when the shortcut cannot be had.
    void AddShortcutField(HWND dialog, std::string_view label, int fieldId, int noteId, int top) {
        Add(dialog, L"STATIC", Wide(label), SS_LEFTNOWORDWRAP, -1, 25, top + 5, 200, 16);
        const HWND field = Add(dialog, L"EDIT", Wide(Capture(fieldId).Text()), WS_TABSTOP | ES_AUTOHSCROLL, fieldId, 230,
                               top, 135, 21, WS_EX_CLIENTEDGE);
        Subclass<ShortcutFieldProc>(field, this);
        Add(dialog, L"STATIC", L"", SS_LEFTNOWORDWRAP, noteId, 25, top + 24, 340, 15);
    }

    HotkeyCapture& Capture(int fieldId) { return fieldId == kPasteHotkeyField ? paste : automatic; }

    // Whether another program holds the shortcut: the dialog tries to hold it for a moment.
    bool HeldElsewhere(HWND dialog, const Hotkey& hotkey) const {
        if (!RegisterHotKey(dialog, kTrialHotkeyId, hotkey.modifiers | MOD_NOREPEAT, static_cast<UINT>(hotkey.key))) return true;
        UnregisterHotKey(dialog, kTrialHotkeyId);
        return false;
    }

    void ShowShortcutNotes(HWND dialog) {
        auto note = [&](const std::optional<Hotkey>& hotkey, const std::optional<Hotkey>& other, int noteId,
                        bool second) {
            std::string_view text;
            if (hotkey && second && hotkey == other) {
                text = kSameShortcut;
            } else if (hotkey && HeldElsewhere(dialog, *hotkey)) {
                text = kShortcutTaken;
            }
            SetWindowTextW(GetDlgItem(dialog, noteId), Wide(text).c_str());
        };
        note(paste.Value(), automatic.Value(), kPasteHotkeyNote, false);
        note(automatic.Value(), paste.Value(), kAutomaticHotkeyNote, true);
    }

    // A key in a shortcut field: the field shows what it holds, or the modifiers held so far.
    void ShortcutKey(HWND field, int key, bool down) {
        HotkeyCapture& capture = Capture(GetDlgCtrlID(field));
        if (!down) {
            capture.KeyUp(HeldModifiers());
        } else if (const auto answer = capture.KeyDown(key, HeldModifiers()); answer == HotkeyCapture::Answer::Refused) {
            MessageBeep(0);
        } else if (answer == HotkeyCapture::Answer::Taken) {
            ShowShortcutNotes(GetParent(field));
        }
        const std::wstring text = Wide(capture.Text());
        SetWindowTextW(field, text.c_str());
        SendMessageW(field, EM_SETSEL, text.size(), text.size());
    }

    void Hint(HWND control) {
        if (!context.showHint) return;
        const int id = GetDlgCtrlID(control);
        if (id == kLineWidthField || id == kLineWidthArrows) {
            context.showHint(kSpinHint.substr(1));
        } else if (id == kQuoteSymbolField) {
            context.showHint(kSymbolHint.substr(1));
        } else if (id == kKeepStructureBox) {
            context.showHint(kStructureHint.substr(1));
        } else if (id == kTrayBox) {
            context.showHint(kTrayHint.substr(1));
        } else if (id == kStartWithWindowsBox) {
            context.showHint(kStartHint.substr(1));
        } else if (id == kPasteHotkeyField || id == kAutomaticHotkeyField) {
            context.showHint(kHotkeyHint.substr(1));
        } else if (id == kRestoreAfterPasteBox) {
            context.showHint(kRestoreHint.substr(1));
        } else if (id == kExcludedProgramsField) {
            context.showHint(kExcludedHint.substr(1));
        } else if (id == kOnlyProgramsField) {
            context.showHint(kOnlyHint.substr(1));
        } else {
            context.showHint("");
        }
    }
};

// A shortcut field hears every key but Tab, Escape and F1, alone or with Shift, which keep
// their use in the dialog; it takes no text of its own.
LRESULT ShortcutFieldProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR serving) {
    auto* self = Serving<Dialog>(serving);
    auto ownKey = [](WPARAM key) { return key != VK_TAB && key != VK_ESCAPE && key != VK_F1; };
    // Those keys alone, or with Shift alone (Shift+Tab goes back), keep their use.
    auto dialogKey = [&](WPARAM key) { return !ownKey(key) && (HeldModifiers() & ~Hotkey::kShift) == 0; };
    switch (message) {
    case WM_GETDLGCODE: {
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && dialogKey(msg->wParam)) {
            return DLGC_HASSETSEL;
        }
        return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_HASSETSEL;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        if (dialogKey(wParam)) break;
        // The character that the key gave is already queued: taken away, so that an Alt+letter
        // reaches no mnemonic of the dialog.
        MSG character;
        while (PeekMessageW(&character, hwnd, WM_CHAR, WM_SYSDEADCHAR, PM_REMOVE)) {}
        if (self) self->ShortcutKey(hwnd, static_cast<int>(wParam), true);
        return 0;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (self) self->ShortcutKey(hwnd, static_cast<int>(wParam), false);
        return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case WM_CONTEXTMENU: return 0;
    default: break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Dialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        reinterpret_cast<Dialog*>(lParam)->Init(dialog);
        return FALSE;  // the focus is set
    case WM_COMMAND:
        if (!self) break;
        switch (LOWORD(wParam)) {
        case kOkButton: self->Ok(dialog); return TRUE;
        case kHelpButton:
            if (self->context.help) self->context.help->Topic(kSettingsTopic);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;  // the close box or Escape: nothing stored
        default: return TRUE;                                       // Enter (IDOK) closes nothing
        }
    case WM_HELP: {
        // F1 in one of the fields opens the fields' topic.
        const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
        if (self && self->context.help && info->iContextType == HELPINFO_WINDOW &&
            (info->iCtrlId == kLineWidthField || info->iCtrlId == kQuoteSymbolField || info->iCtrlId == kLineWidthArrows)) {
            self->context.help->Topic(kFieldsTopic);
        }
        return TRUE;
    }
    case WM_SETCURSOR:
        if (self) self->Hint(reinterpret_cast<HWND>(wParam));
        break;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
        // The group's caption, the labels and the check box in the heading colour (navy in
        // the light scheme), the fields in the paper's colours.
        if (self) {
            return reinterpret_cast<INT_PTR>(
                self->colours.ControlColour(message, reinterpret_cast<HDC>(wParam), self->colours.Colours().heading));
        }
        break;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
        if (self) self->colours.Refresh(dialog);
        break;
    default: break;
    }
    return FALSE;
}

}  // namespace

bool ShowOptionsDialog(const OptionsDialogContext& context, SettingsChoices& choices) {
    SettingsChoices edited = choices;
    Dialog dialog{context, edited};
    const INT_PTR result = ShowModal(context.owner, &Guarded<DialogProc>, reinterpret_cast<LPARAM>(&dialog));
    if (context.showHint) context.showHint("");
    if (result != IDOK) return false;
    choices = std::move(edited);
    return true;
}

}  // namespace tes
