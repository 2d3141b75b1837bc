// The main window's part in the notification area and in the whole system: the program's icon
// there (its look and tooltip following the automatic mode, its clicks, its menu, its
// balloons), the two system-wide shortcuts, and transform and paste's Ctrl+V into the program
// that had the focus. The window hands it its messages; it tells the window's logic what the
// user did.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <optional>
#include <string_view>

#include "Hotkey.h"
#include "WindowLogic.h"

namespace tes {

class NotificationArea {
public:
    // What it needs of the main window: to show it in front, to close it for good, and the
    // command id of a control.
    struct Window {
        std::function<void()> showAndRaise;
        std::function<void()> quit;
        std::function<UINT(Control)> commandId;
    };
    // window: the main window's handle, set once it is created.
    NotificationArea(HWND& window, WindowLogic& logic, Window owner)
        : window_(window), logic_(logic), owner_(std::move(owner)) {}

    // Puts the icon, once the window shows, and again after the taskbar's restart; brings its
    // look and tooltip up to date; takes it away as the window goes.
    void Put();
    void Update();
    void Remove();
    bool Shown() const { return shown_; }
    // The look shown is not the automatic mode's state: the icon is brought up to date.
    void FollowAutomaticMode(bool active) {
        if (shown_ && badge_ != active) Update();
    }
    // A balloon of the icon; false when there is no icon to show it.
    bool ShowBalloon(std::string_view text);
    // Holds a system-wide shortcut, in place of the one held for the same use, or lets it go
    // (none); false when another program holds it.
    bool HoldShortcut(GlobalShortcut use, const std::optional<Hotkey>& hotkey);
    // Strikes Ctrl+V once the shortcut's own keys are up, then calls pasted.
    void PasteIntoFocusedWindow(std::function<void()> pasted);

    // Handles the window's message when it is one of this part's: true then.
    bool Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Sent when the window shows, for the icon to be put then.
    static constexpr UINT kPutIcon = WM_APP + 3;

private:
    static bool NotifyIcon(DWORD action, NOTIFYICONDATAW& data);
    void Change(DWORD action);
    void IconEvent(LPARAM event);
    void ShowMenu();
    void PasteWhenKeysAreUp();

    HWND& window_;
    WindowLogic& logic_;
    Window owner_;
    bool shown_ = false;
    bool badge_ = false;  // the automatic mode's look, as the icon shows it
    int pasteWaited_ = 0;  // how long transform and paste has waited for the shortcut's keys
    std::function<void()> pasted_;  // called once it has pasted
};

}  // namespace tes
