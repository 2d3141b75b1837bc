// Small owners of the system's handles and of the pairs of calls that must match: each gives
// back what it holds on every path, once. All are move-only; a moved-from owner holds nothing.
#pragma once

#include <windows.h>

#include <utility>

namespace tes {

// A handle given back by one call, Free, unless it is released first; the null handle is none.
template <class Handle, auto Free>
class Owned {
public:
    Owned() noexcept = default;
    explicit Owned(Handle handle) noexcept : handle_(handle) {}
    ~Owned() { Reset(); }
    Owned(Owned&& other) noexcept : handle_(other.Release()) {}
    Owned& operator=(Owned&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    Handle Get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != nullptr; }
    // Gives the handle up to whoever takes it over (the clipboard, another owner).
    Handle Release() noexcept { return std::exchange(handle_, nullptr); }
    // Gives back the handle held, and holds this one.
    void Reset(Handle handle = nullptr) noexcept {
        if (const Handle old = std::exchange(handle_, handle)) Free(old);
    }
    // Where a function that opens a handle writes it, the one held given back first.
    Handle* Out() noexcept {
        Reset();
        return &handle_;
    }

private:
    Handle handle_ = nullptr;
};

using OwnedHandle = Owned<HANDLE, CloseHandle>;  // an event, a thread, a process
using OwnedKey = Owned<HKEY, RegCloseKey>;
using OwnedMenu = Owned<HMENU, DestroyMenu>;
using OwnedIcon = Owned<HICON, DestroyIcon>;
using OwnedGlobal = Owned<HGLOBAL, GlobalFree>;
using OwnedDC = Owned<HDC, DeleteDC>;  // a device context that the program made (CreateCompatibleDC)
template <class Object>
using OwnedGdi = Owned<Object, DeleteObject>;  // a font, a bitmap, a pen, a brush
using OwnedFont = OwnedGdi<HFONT>;
using OwnedBitmap = OwnedGdi<HBITMAP>;

// A window's device context, or the screen's for no window, from GetDC to ReleaseDC.
class WindowDC {
public:
    explicit WindowDC(HWND window) noexcept : window_(window), dc_(GetDC(window)) {}
    ~WindowDC() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WindowDC(WindowDC&& other) noexcept : window_(other.window_), dc_(std::exchange(other.dc_, nullptr)) {}
    WindowDC& operator=(WindowDC&& other) noexcept {
        WindowDC taken(std::move(other));  // what this held is given back with it
        std::swap(window_, taken.window_);
        std::swap(dc_, taken.dc_);
        return *this;
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC Get() const noexcept { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// A window's painting, from BeginPaint to EndPaint.
class Painting {
public:
    explicit Painting(HWND window) noexcept : window_(window) { BeginPaint(window, &paint_); }
    ~Painting() {
        if (window_) EndPaint(window_, &paint_);
    }
    Painting(Painting&& other) noexcept : window_(std::exchange(other.window_, nullptr)), paint_(other.paint_) {}
    Painting& operator=(Painting&& other) noexcept {
        Painting taken(std::move(other));  // what this held is given back with it
        std::swap(window_, taken.window_);
        std::swap(paint_, taken.paint_);
        return *this;
    }
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;
    HDC Get() const noexcept { return paint_.hdc; }
    // What needs painting.
    const RECT& Area() const noexcept { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
};

// An object selected into a device context, the one it replaced put back at the end. The
// object stays its owner's: a selection outlives no owner declared after it.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) noexcept : dc_(dc), old_(SelectObject(dc, object)) {}
    ~Selection() {
        if (dc_ && old_) SelectObject(dc_, old_);
    }
    Selection(Selection&& other) noexcept : dc_(std::exchange(other.dc_, nullptr)), old_(other.old_) {}
    Selection& operator=(Selection&& other) noexcept {
        Selection taken(std::move(other));  // what this held is given back with it
        std::swap(dc_, taken.dc_);
        std::swap(old_, taken.old_);
        return *this;
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A global memory block's bytes, from GlobalLock to GlobalUnlock; null when it cannot be locked.
class LockedGlobal {
public:
    explicit LockedGlobal(HGLOBAL block) noexcept : block_(block), data_(GlobalLock(block)) {}
    ~LockedGlobal() {
        if (data_) GlobalUnlock(block_);
    }
    LockedGlobal(LockedGlobal&& other) noexcept : block_(other.block_), data_(std::exchange(other.data_, nullptr)) {}
    LockedGlobal& operator=(LockedGlobal&& other) noexcept {
        LockedGlobal taken(std::move(other));  // what this held is given back with it
        std::swap(block_, taken.block_);
        std::swap(data_, taken.data_);
        return *this;
    }
    LockedGlobal(const LockedGlobal&) = delete;
    LockedGlobal& operator=(const LockedGlobal&) = delete;
    void* Data() const noexcept { return data_; }

private:
    HGLOBAL block_;
    void* data_;
};

// The clipboard, from OpenClipboard to CloseClipboard; false when another window holds it.
class OpenedClipboard {
public:
    OpenedClipboard() noexcept = default;  // not open
    explicit OpenedClipboard(HWND owner) noexcept : open_(OpenClipboard(owner) != FALSE) {}
    ~OpenedClipboard() {
        if (open_) CloseClipboard();
    }
    OpenedClipboard(OpenedClipboard&& other) noexcept : open_(std::exchange(other.open_, false)) {}
    OpenedClipboard& operator=(OpenedClipboard&& other) noexcept {
        OpenedClipboard taken(std::move(other));  // what this held is given back with it
        std::swap(open_, taken.open_);
        return *this;
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    explicit operator bool() const noexcept { return open_; }

private:
    bool open_ = false;
};

// The thread's single-threaded COM apartment, from CoInitializeEx to CoUninitialize; nothing
// when the thread has one of another kind already.
class ComApartment {
public:
    ComApartment() noexcept : joined_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (joined_) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool joined_;
};

}  // namespace tes
