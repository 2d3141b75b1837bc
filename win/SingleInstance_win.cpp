#include "SingleInstance.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>

#include "Handles.h"

namespace tes {

namespace {

// The event that marks a running copy, closed when the process ends.
struct InstanceEvent {
    OwnedHandle handle;
    bool first = true;
};
InstanceEvent instance;

}  // namespace

CopyDataPayload MakePayload(std::string_view argument) {
    CopyDataPayload payload{};
    const std::size_t n = std::min<std::size_t>(argument.size(), sizeof payload.text);
    payload.length = static_cast<unsigned char>(n);
    std::memcpy(payload.text, argument.data(), n);
    return payload;
}

std::optional<std::string> FirstArgument() {
    // As the run-time library split the command line for the program's entry point.
    if (!__wargv || __argc < 2) return std::nullopt;
    const wchar_t* wide = __wargv[1];
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return std::string();
    std::string ansi(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi.data(), bytes, nullptr, nullptr);
    ansi.resize(static_cast<std::size_t>(bytes) - 1);  // the NUL
    return ansi;
}

bool IsFirstInstance(const char* name) {
    if (instance.handle) return instance.first;
    const HANDLE event = CreateEventA(nullptr, FALSE, FALSE, name);
    instance.first = GetLastError() != ERROR_ALREADY_EXISTS;
    instance.handle.Reset(event);
    return instance.first;
}

bool ActivateRunningCopy(const char* className, const char* windowName, const std::optional<std::string>& argument,
                          DWORD patienceMs) {
    if (IsFirstInstance(windowName)) return false;
    // The other copy may be starting: its window comes a moment after its event.
    constexpr DWORD kPauseMs = 50;
    HWND other = FindWindowA(className, windowName);
    for (DWORD waited = 0; !other && waited < patienceMs; waited += kPauseMs) {
        Sleep(kPauseMs);
        other = FindWindowA(className, windowName);
    }
    if (!other) return false;

    // A window with an owner is restored through it; ours has none and is restored itself. The
    // other copy may be busy: nothing here waits for it longer than a moment.
    const HWND owner = GetWindow(other, GW_OWNER);
    if (owner) {
        ShowWindowAsync(owner, SW_RESTORE);
    } else if (IsIconic(other)) {
        ShowWindowAsync(other, SW_RESTORE);
    } else if (!IsWindowVisible(other)) {
        ShowWindowAsync(other, SW_SHOW);  // hidden in the notification area
    }
    SetForegroundWindow(other);

    if (argument) {
        CopyDataPayload payload = MakePayload(*argument);
        COPYDATASTRUCT data{};
        data.dwData = 0;
        data.cbData = sizeof payload;
        data.lpData = &payload;
        constexpr UINT kAnswerMs = 2000;
        DWORD_PTR answer = 0;
        SendMessageTimeoutA(other, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG | SMTO_BLOCK,
                            kAnswerMs, &answer);
    }
    return true;
}

}  // namespace tes
