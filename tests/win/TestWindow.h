// A hidden window for the tests under Wine: it can own the clipboard and, once joined, sits in
// the clipboard viewer chain, counting the changes and passing them on.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>

#include "Handles.h"

namespace tes::test {

// A hidden window that can own the clipboard and, once joined, sits in the viewer chain.
class TestWindow {
public:
    TestWindow() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"TessarelClipboardTest";
        RegisterClassW(&windowClass);  // fails harmlessly when already registered
        handle = CreateWindowW(L"TessarelClipboardTest", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                               windowClass.hInstance, this);
        SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~TestWindow() {
        if (joined) ChangeClipboardChain(handle, next);
        DestroyWindow(handle);
    }
    void JoinViewers() {
        joined = true;
        next = SetClipboardViewer(handle);
    }
    void LeaveViewers() {
        joined = false;
        ChangeClipboardChain(handle, next);
    }

    HWND handle = nullptr;
    HWND next = nullptr;
    bool joined = false;
    int changes = 0;
    std::function<void()> onChange;

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && message == WM_DRAWCLIPBOARD) {
            ++self->changes;
            if (self->onChange) self->onChange();
            if (self->next) SendMessageW(self->next, message, wParam, lParam);
            return 0;
        }
        if (self && message == WM_CHANGECBCHAIN) {
            if (reinterpret_cast<HWND>(wParam) == self->next) {
                self->next = reinterpret_cast<HWND>(lParam);
            } else if (self->next) {
                SendMessageW(self->next, message, wParam, lParam);
            }
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
};

// Another thread holds the clipboard open, as another program can, for the guard's life.
class ClipboardHolder {
public:
    ClipboardHolder()
        : thread_([this] {
              TestWindow other;
              if (const OpenedClipboard open(other.handle); open) {
                  stage_ = 1;
                  while (stage_ != 2) Sleep(5);
              }
              stage_ = 3;
          }) {
        while (stage_ == 0) Sleep(5);
    }
    ~ClipboardHolder() {
        stage_ = 2;
        thread_.join();
    }
    ClipboardHolder(const ClipboardHolder&) = delete;
    ClipboardHolder& operator=(const ClipboardHolder&) = delete;
    // False when the other thread could not open the clipboard.
    bool Holding() const { return stage_ == 1; }

private:
    std::atomic<int> stage_{0};
    std::thread thread_;
};

}  // namespace tes::test
