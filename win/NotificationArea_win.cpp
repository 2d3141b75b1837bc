#include "NotificationArea_win.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>
#include <utility>

#include "Handles.h"
#include "SystemLibrary_win.h"
#include "Win32Text.h"
#include "resource.h"

namespace tes {

namespace {

constexpr UINT kIconEvent = WM_APP + 2;  // the icon's mouse events
constexpr UINT kIconId = 1;
// The system-wide shortcuts' ids, by use (GlobalShortcut).
constexpr int kHotkeyIds[2] = {1, 2};
// The timer that waits for the shortcut's keys to come up before transform and paste pastes.
constexpr UINT_PTR kPasteTimer = 7;
constexpr UINT kPasteTimerStep = 15;

// Sent to every top-level window when the taskbar is made anew (Explorer restarted); 0 when the
// system gives it no number.
UINT TaskbarCreated() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

}  // namespace

bool NotificationArea::NotifyIcon(DWORD action, NOTIFYICONDATAW& data) {
    // From the system folder, loaded at the first call: the shell's library is large, and the
    // window shows without it.
    using NotifyIconFn = BOOL(WINAPI*)(DWORD, PNOTIFYICONDATAW);
    static const auto notify = SystemFunction<NotifyIconFn>(L"shell32.dll", "Shell_NotifyIconW");
    return notify && notify(action, &data);
}

void NotificationArea::Put() { Change(NIM_ADD); }
void NotificationArea::Update() { Change(NIM_MODIFY); }
void NotificationArea::Remove() {
    if (shown_) Change(NIM_DELETE);
}

void NotificationArea::Change(DWORD action) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window_;
    data.uID = kIconId;
    if (action != NIM_DELETE) {
        // The icon's second look, with a badge, while the automatic mode runs.
        badge_ = logic_.AutomaticActive();
        data.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
        data.uCallbackMessage = kIconEvent;
        const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE));
        data.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(badge_ ? IDI_AUTOMATIC : IDI_TESSAREL),
                                                   IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                   LR_SHARED));
        const std::wstring tip = Wide(logic_.CurrentTrayTip());
        wcsncpy(data.szTip, tip.c_str(), std::size(data.szTip) - 1);
    }
    bool done = NotifyIcon(action, data);
    // An icon that the taskbar still shows (its restart announced without one) is updated.
    if (action == NIM_ADD && !done) done = NotifyIcon(NIM_MODIFY, data);
    if (action == NIM_ADD) shown_ = done;
    if (action == NIM_DELETE) shown_ = false;
}

bool NotificationArea::ShowBalloon(std::string_view text) {
    if (!shown_) return false;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window_;
    data.uID = kIconId;
    data.uFlags = NIF_INFO;
    data.dwInfoFlags = NIIF_INFO;
    wcsncpy(data.szInfoTitle, L"Tessarel", std::size(data.szInfoTitle) - 1);
    wcsncpy(data.szInfo, Wide(text).c_str(), std::size(data.szInfo) - 1);
    return NotifyIcon(NIM_MODIFY, data);
}

void NotificationArea::IconEvent(LPARAM event) {
    // While a dialog box of the window is open, either click brings it forward: the menu's
    // commands wait until it is closed.
    if (!IsWindowEnabled(window_)) {
        if (event == WM_LBUTTONUP || event == WM_RBUTTONUP || event == WM_CONTEXTMENU) {
            owner_.showAndRaise();
            SetForegroundWindow(GetLastActivePopup(window_));
        }
        return;
    }
    switch (static_cast<UINT>(event)) {
    case WM_LBUTTONUP:
        // Shows the window, or hides it when it is in front.
        if (IsWindowVisible(window_) && !IsIconic(window_) && GetForegroundWindow() == window_)
            ShowWindow(window_, SW_HIDE);
        else
            owner_.showAndRaise();
        break;
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU: ShowMenu(); break;
    case NIN_BALLOONUSERCLICK: logic_.BalloonClicked(); break;
    default: break;
    }
}

void NotificationArea::ShowMenu() {
    const OwnedMenu menu(CreatePopupMenu());
    std::optional<Control> chosen;
    const std::vector<TrayMenuItem> items = logic_.TrayMenu();
    for (const TrayMenuItem& item : items) {
        if (!item.control) {
            AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const UINT flags = MF_STRING | (item.checked ? MF_CHECKED : 0u) | (item.enabled ? 0u : MF_GRAYED);
        AppendMenuW(menu.Get(), flags, owner_.commandId(*item.control), Wide(item.caption).c_str());
    }
    // The menu closes when the user clicks elsewhere only if the window is in front.
    SetForegroundWindow(window_);
    POINT at;
    GetCursorPos(&at);
    const UINT id = static_cast<UINT>(TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x,
                                                     at.y, 0, window_, nullptr));
    PostMessageW(window_, WM_NULL, 0, 0);
    for (const TrayMenuItem& item : items) {
        if (item.control && id != 0 && owner_.commandId(*item.control) == id) chosen = item.control;
    }
    if (!chosen) return;
    if (*chosen == Control::ShowWindow) return owner_.showAndRaise();
    if (*chosen == Control::Quit) return owner_.quit();
    if (*chosen == Control::Settings) owner_.showAndRaise();
    logic_.Click(*chosen);
}

bool NotificationArea::HoldShortcut(GlobalShortcut use, const std::optional<Hotkey>& hotkey) {
    const int id = kHotkeyIds[static_cast<std::size_t>(use)];
    UnregisterHotKey(window_, id);
    if (!hotkey) return true;
    return RegisterHotKey(window_, id, hotkey->modifiers | MOD_NOREPEAT, static_cast<UINT>(hotkey->key)) != FALSE;
}

void NotificationArea::PasteIntoFocusedWindow(std::function<void()> pasted) {
    // The shortcut's own keys first come up, or the program that gets the paste would see them
    // held with the V: the timer looks every few milliseconds, for three seconds at most.
    pasteWaited_ = 0;
    pasted_ = std::move(pasted);
    SetTimer(window_, kPasteTimer, kPasteTimerStep, nullptr);
}

void NotificationArea::PasteWhenKeysAreUp() {
    const int modifiers[] = {VK_LWIN, VK_RWIN, VK_CONTROL, VK_SHIFT, VK_MENU};
    const bool held = std::any_of(std::begin(modifiers), std::end(modifiers), [](int key) { return GetAsyncKeyState(key) < 0; });
    pasteWaited_ += kPasteTimerStep;
    if (held && pasteWaited_ < 3000) return;
    KillTimer(window_, kPasteTimer);
    if (held) return;  // never let go: no paste into a window that would read another shortcut
    INPUT keys[4]{};
    const WORD order[4] = {VK_CONTROL, 'V', 'V', VK_CONTROL};
    for (int i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = order[i];
        keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    if (SendInput(4, keys, sizeof(INPUT)) == 4 && pasted_) std::exchange(pasted_, {})();
}

bool NotificationArea::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kIconEvent:
        if (LOWORD(wParam) == kIconId || wParam == kIconId) IconEvent(lParam);
        return true;
    case WM_TIMER:
        if (wParam != kPasteTimer) return false;
        PasteWhenKeysAreUp();
        return true;
    case WM_HOTKEY:
        if (static_cast<int>(wParam) == kHotkeyIds[0]) logic_.GlobalShortcutPressed(GlobalShortcut::TransformAndPaste);
        if (static_cast<int>(wParam) == kHotkeyIds[1]) logic_.GlobalShortcutPressed(GlobalShortcut::AutomaticMode);
        return true;
    default: break;
    }
    if (message == TaskbarCreated() && message != 0) {
        Put();
        return true;
    }
    return false;
}

}  // namespace tes
