// Another program in the clipboard viewer chain, for the end-to-end tests of the automatic mode:
// whatever a member of the chain does, the program must go on seeing every copy.
//   die              joins the chain, then ends at once without leaving it, as a program that
//                    crashes does: the chain's link through it is lost
//   block SECONDS    joins the chain and passes each change on to the next member, as a member
//                    should; the first change after its join holds it up for SECONDS first, as a
//                    program that hangs a while does. Then it leaves the chain properly and ends
//                    (after a minute with no change, too, then with status 1)
//   hold MS          listens to the clipboard as clipboard history programs do, and after each
//                    change opens the clipboard and keeps it open MS milliseconds, as they do
//                    while they read it; until it is ended (or after a minute with no change)
// It prints "joined" once it is in the chain, or listens (the join's own announcement handled).
// Exit status 0 on success, 1 on a failure, 2 on a usage error.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

HWND next = nullptr;
bool joined = false;
DWORD sequenceAtJoin = 0;
DWORD blockMs = 0;
bool blocked = false;  // the hold-up has been done
constexpr UINT_PTR kGiveUpTimer = 1;
constexpr UINT kGiveUpMs = 60000;

DWORD holdMs = 0;

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLIPBOARDUPDATE:
        KillTimer(hwnd, kGiveUpTimer);
        SetTimer(hwnd, kGiveUpTimer, kGiveUpMs, nullptr);
        if (OpenClipboard(hwnd)) {
            Sleep(holdMs);
            CloseClipboard();
        }
        return 0;
    case WM_DRAWCLIPBOARD:
        // The join's own announcement, and any from before it, are passed on at once.
        if (joined && !blocked && GetClipboardSequenceNumber() != sequenceAtJoin) {
            blocked = true;
            KillTimer(hwnd, kGiveUpTimer);
            Sleep(blockMs);
            if (next) SendMessageW(next, message, wParam, lParam);
            // Whatever else was announced meanwhile is passed on before leaving.
            PostMessageW(hwnd, WM_CLOSE, 0, 0);
            return 0;
        }
        if (next) SendMessageW(next, message, wParam, lParam);
        return 0;
    case WM_CHANGECBCHAIN:
        if (reinterpret_cast<HWND>(wParam) == next) {
            next = reinterpret_cast<HWND>(lParam);
        } else if (next) {
            SendMessageW(next, message, wParam, lParam);
        }
        return 0;
    case WM_TIMER:
        if (wParam == kGiveUpTimer) {
            std::fprintf(stderr, "tessarel-chain-member: no change of the clipboard came\n");
            DestroyWindow(hwnd);
            PostQuitMessage(1);
        }
        return 0;
    case WM_CLOSE:
        ChangeClipboardChain(hwnd, next);
        DestroyWindow(hwnd);
        PostQuitMessage(0);
        return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// Handles what is already waiting, without waiting for more.
void HandleWaiting() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

int Usage() {
    std::fprintf(stderr, "usage: tessarel-chain-member die | block SECONDS | hold MS\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const bool die = argc == 2 && std::strcmp(argv[1], "die") == 0;
    const bool block = argc == 3 && std::strcmp(argv[1], "block") == 0;
    const bool hold = argc == 3 && std::strcmp(argv[1], "hold") == 0;
    if (!die && !block && !hold) return Usage();
    if (block) blockMs = static_cast<DWORD>(std::atoi(argv[2])) * 1000;
    if (hold) holdMs = static_cast<DWORD>(std::atoi(argv[2]));

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TessarelChainMember";
    if (!RegisterClassW(&windowClass)) return 1;
    // A hidden top-level window: a member of the chain needs no more.
    const HWND window = CreateWindowW(L"TessarelChainMember", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                      windowClass.hInstance, nullptr);
    if (!window) return 1;

    if (hold) {
        if (!AddClipboardFormatListener(window)) {
            std::fprintf(stderr, "tessarel-chain-member: cannot listen to the clipboard (error %lu)\n", GetLastError());
            return 1;
        }
        HandleWaiting();
        std::printf("joined\n");
        std::fflush(stdout);
        SetTimer(window, kGiveUpTimer, kGiveUpMs, nullptr);
        MSG msg;
        while (const BOOL got = GetMessageW(&msg, nullptr, 0, 0)) {
            if (got == -1) return 1;
            DispatchMessageW(&msg);
        }
        return static_cast<int>(msg.wParam);
    }
    sequenceAtJoin = GetClipboardSequenceNumber();
    SetLastError(0);
    next = SetClipboardViewer(window);
    if (!next && GetLastError() != 0) {
        std::fprintf(stderr, "tessarel-chain-member: cannot join the chain (error %lu)\n", GetLastError());
        return 1;
    }
    joined = true;
    HandleWaiting();
    std::printf("joined\n");
    std::fflush(stdout);

    if (die) {
        // Ended on the spot, as by a crash: no ChangeClipboardChain, no window destroyed first.
        TerminateProcess(GetCurrentProcess(), 0);
    }
    SetTimer(window, kGiveUpTimer, kGiveUpMs, nullptr);
    MSG msg;
    while (const BOOL got = GetMessageW(&msg, nullptr, 0, 0)) {
        if (got == -1) return 1;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
