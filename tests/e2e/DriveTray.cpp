// The notification area, as the system draws it and as the system and the taskbar speak to the
// program: its icon found on the screen, its balloons, the end of the session and a taskbar
// made anew.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>

#include "Drive.h"
#include "Handles.h"

namespace drive {

using tes::WindowDC;

namespace {

// The notification area is part of the taskbar's window, which draws its icons itself, side by
// side from its right end. The program's icon is found by its pixels: the rightmost stretch of
// columns that differ from the taskbar's face, in the band's middle.
struct TrayIconSeen {
    POINT at{};
    bool badge = false;  // the automatic mode's green badge shows in it
};

std::optional<TrayIconSeen> TrayIcon() {
    const HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
    if (!tray || !IsWindowVisible(tray)) return std::nullopt;
    RECT r{};
    GetWindowRect(tray, &r);
    const int width = std::min<int>(r.right - r.left, 200), height = r.bottom - r.top;
    const WindowDC screen(nullptr);
    const Picture picture = Capture(screen.Get(), r.right - width, r.top, width, height);
    const std::uint32_t face = GetSysColor(COLOR_BTNFACE);
    const std::uint32_t faceRgb = (face & 0xFF) << 16 | (face & 0xFF00) | (face >> 16 & 0xFF);
    auto marked = [&](int x) {
        for (int y = 0; y < height; ++y)
            if (Distance(picture.At(x, y), faceRgb) > 60) return true;
        return false;
    };
    int right = width - 1;
    while (right >= 0 && !marked(right)) --right;
    if (right < 0) return std::nullopt;
    int left = right;
    while (left > 0 && marked(left - 1)) --left;
    TrayIconSeen seen;
    seen.at = {r.right - width + (left + right) / 2, r.top + height / 2};
    for (int x = left; x <= right; ++x)
        for (int y = 0; y < height; ++y)
            if (Distance(picture.At(x, y), 0x168C38) < 40) seen.badge = true;
    return seen;
}

int TrayIconCommand(const Call&) {
    const auto icon = TrayIcon();
    if (!icon) return Fail("the notification area shows no icon");
    std::printf("%ld %ld %s\n", icon->at.x, icon->at.y, icon->badge ? "badge" : "plain");
    return 0;
}

int Balloon(const Call& call) {
    // A balloon of the notification area: a tooltip window of the taskbar's program, shown.
    const HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
    DWORD trayProcess = 0;
    if (tray) GetWindowThreadProcessId(tray, &trayProcess);
    HWND found = nullptr;
    const bool shown = WaitFor(
        [&] {
            found = nullptr;
            for (HWND w = FindWindowExW(nullptr, nullptr, L"tooltips_class32", nullptr); w && !found;
                 w = FindWindowExW(nullptr, w, L"tooltips_class32", nullptr)) {
                DWORD process = 0;
                GetWindowThreadProcessId(w, &process);
                if (process == trayProcess && IsWindowVisible(w)) found = w;
            }
            return found != nullptr;
        },
        call.Ms(0));
    if (!shown) return Fail("no balloon shows");
    RECT r{};
    GetWindowRect(found, &r);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    return 0;
}

int EndSession(const Call&) {
    const HWND main = FindMain();
    if (!main) return Fail("the program's window is not there");
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer);
    SendMessageTimeoutW(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer);
    return 0;
}

int TaskbarRestart(const Call&) {
    // As when the taskbar is made anew: the icons it showed are gone, and every top-level
    // window hears of the new one.
    const HWND main = FindMain();
    if (!main) return Fail("the program's window is not there");
    NOTIFYICONDATAW gone{};
    gone.cbSize = sizeof gone;
    gone.hWnd = main;
    gone.uID = 1;
    Shell_NotifyIconW(NIM_DELETE, &gone);
    if (!WaitFor([] { return !TrayIcon(); }, 3000)) return Fail("the program's icon cannot be taken away");
    SendNotifyMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    return 0;
}

constexpr Command kCommands[] = {
    {"tray-icon", "", TrayIconCommand,
     "prints the middle of the program's notification icon on the screen and its look, \"x y plain\" or \"x y "
     "badge\" (the automatic mode's green badge); exit status 1 when it shows no icon"},
    {"balloon", "[ms]", Balloon,
     "waits until a balloon of the notification area shows; prints its left, top, right and bottom"},
    {"end-session", "", EndSession, "tells the program's window that the session ends (log off), as the system does"},
    {"taskbar-restart", "", TaskbarRestart,
     "takes the program's icon (number 1 of its main window) away, as a taskbar that ends does, then tells every "
     "window that the taskbar is made anew (\"TaskbarCreated\"), as Explorer does"},
};

}  // namespace

std::span<const Command> TrayCommands() { return kCommands; }

}  // namespace drive
