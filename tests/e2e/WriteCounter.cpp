// Hears the clipboard's changes for the end-to-end test of the program's writes, as any other
// program can: a clipboard format listener on a hidden window, which prints one line for each
// news of a change, as soon as it hears it:
//   <sequence number> own|other
// the clipboard's sequence number then, and whether the content then carries the mark that the
// program's writes carry. The system posts one news for each change, each write closed: two
// lines with the same number are two changes that came faster than their news were heard
// (both are then read as the later one's content), never one change told twice.
//   tessarel-write-counter <checkpoint file>
// It prints "listening" once it listens. When the checkpoint file appears it deletes it and
// prints "checkpoint", once it has printed the news of every change made before the file
// appeared: a timer's turn comes only when no other message waits. It runs until it is ended
// (by itself after ten minutes, then with status 1).
// Exit status 0 on success, 1 on a failure, 2 on a usage error.
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {

UINT ownMark = 0;
const char* checkpoint = nullptr;
constexpr UINT_PTR kCheckpointTimer = 1;
constexpr UINT kCheckpointMs = 50;
constexpr UINT_PTR kGiveUpTimer = 2;
constexpr UINT kGiveUpMs = 600000;

void Say(const char* line) {
    std::fputs(line, stdout);
    std::fflush(stdout);
}

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLIPBOARDUPDATE: {
        char line[64];
        std::snprintf(line, sizeof line, "%lu %s\n", GetClipboardSequenceNumber(),
                      IsClipboardFormatAvailable(ownMark) ? "own" : "other");
        Say(line);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kCheckpointTimer && GetFileAttributesA(checkpoint) != INVALID_FILE_ATTRIBUTES) {
            DeleteFileA(checkpoint);
            Say("checkpoint\n");
        } else if (wParam == kGiveUpTimer) {
            std::fputs("tessarel-write-counter: still running after ten minutes\n", stderr);
            DestroyWindow(hwnd);
            PostQuitMessage(1);
        }
        return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: tessarel-write-counter <checkpoint file>\n", stderr);
        return 2;
    }
    checkpoint = argv[1];
    _setmode(_fileno(stdout), _O_BINARY);  // lines end in LF alone, as the script reads them
    ownMark = RegisterClipboardFormatW(L"Tessarel.OwnContent");
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TessarelWriteCounter";
    if (!ownMark || !RegisterClassW(&windowClass)) return 1;
    // A hidden top-level window: a listener needs no more.
    const HWND window = CreateWindowW(L"TessarelWriteCounter", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                      windowClass.hInstance, nullptr);
    if (!window) return 1;
    if (!AddClipboardFormatListener(window)) {
        std::fprintf(stderr, "tessarel-write-counter: cannot listen to the clipboard (error %lu)\n", GetLastError());
        return 1;
    }
    SetTimer(window, kCheckpointTimer, kCheckpointMs, nullptr);
    SetTimer(window, kGiveUpTimer, kGiveUpMs, nullptr);
    Say("listening\n");
    MSG msg;
    while (const BOOL got = GetMessageW(&msg, nullptr, 0, 0)) {
        if (got == -1) return 1;
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
