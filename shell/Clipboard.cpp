#include "Clipboard.h"

#include <cstring>
#include <cwchar>
#include <new>
#include <optional>
#include <string>

namespace tes {

namespace {

// An open clipboard, closed on every path. Another program, often another viewer reading the
// change that was just announced, may hold the clipboard for an instant: opening tries again
// for a short moment before it fails.
class ClipboardSession {
public:
    explicit ClipboardSession(HWND owner) {
        constexpr int kAttempts = 10;
        constexpr DWORD kPauseMs = 10;
        for (int attempt = 1; !OpenClipboard(owner); ++attempt) {
            if (attempt == kAttempts) throw ClipboardError();
            Sleep(kPauseMs);
        }
    }
    ~ClipboardSession() { CloseClipboard(); }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;
};

// A locked view of a global memory block, unlocked on every path.
class GlobalView {
public:
    explicit GlobalView(HGLOBAL block) : block_(block), data_(GlobalLock(block)) {}
    ~GlobalView() {
        if (data_) GlobalUnlock(block_);
    }
    GlobalView(const GlobalView&) = delete;
    GlobalView& operator=(const GlobalView&) = delete;
    void* Data() const { return data_; }

private:
    HGLOBAL block_;
    void* data_;
};

// A global memory block, freed unless handed over to the system.
class GlobalBlock {
public:
    explicit GlobalBlock(SIZE_T bytes) : block_(GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (!block_) throw std::bad_alloc();
    }
    ~GlobalBlock() {
        if (block_) GlobalFree(block_);
    }
    GlobalBlock(GlobalBlock&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;
    HGLOBAL Get() const { return block_; }
    void Release() { block_ = nullptr; }

private:
    HGLOBAL block_;
};

}  // namespace

bool Win32Clipboard::HasFormat() {
    // The system offers CF_UNICODETEXT whenever any text format is there.
    return IsClipboardFormatAvailable(CF_UNICODETEXT) != 0;
}

std::size_t Win32Clipboard::GetTextBuf(Text& buffer) {
    ClipboardSession session(owner_);
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) return 0;
    const GlobalView view(data);
    if (!view.Data()) return 0;
    // The text ends at its first NUL, or at the block's end if a careless writer left none.
    const auto* text = static_cast<const wchar_t*>(view.Data());
    const std::size_t length = wcsnlen(text, GlobalSize(data) / sizeof(wchar_t));
    buffer = Text::FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
    return buffer.Length();
}

namespace {

GlobalBlock Copy(const void* data, std::size_t bytes) {
    GlobalBlock block(bytes);
    const GlobalView view(block.Get());
    if (!view.Data()) throw std::bad_alloc();
    std::memcpy(view.Data(), data, bytes);
    return block;
}

void Put(UINT format, GlobalBlock& block) {
    if (!SetClipboardData(format, block.Get())) throw ClipboardError();
    block.Release();  // the clipboard owns the block now
}

}  // namespace

bool Win32Clipboard::IsPrivate() {
    // The marks that password managers and the like put beside what they copy.
    static const UINT exclude = RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing");
    static const UINT ignore = RegisterClipboardFormatW(L"Clipboard Viewer Ignore");
    static const UINT history = RegisterClipboardFormatW(L"CanIncludeInClipboardHistory");
    if (IsClipboardFormatAvailable(exclude) || IsClipboardFormatAvailable(ignore)) return true;
    if (!IsClipboardFormatAvailable(history)) return false;
    ClipboardSession session(owner_);
    const HANDLE data = GetClipboardData(history);
    if (!data || GlobalSize(data) < sizeof(DWORD)) return false;
    const GlobalView view(data);
    return view.Data() && *static_cast<const DWORD*>(view.Data()) == 0;
}

void Win32Clipboard::SetTextBuf(const Text& text) { SetTextAndRichText(text, {}); }

void Win32Clipboard::SetTextAndRichText(const Text& text, std::string_view rtf) {
    const std::u16string utf16 = text.ToUtf16();
    GlobalBlock plain = Copy(utf16.c_str(), (utf16.size() + 1) * sizeof(char16_t));
    std::optional<GlobalBlock> rich;
    if (!rtf.empty()) rich.emplace(Copy(std::string(rtf).c_str(), rtf.size() + 1));
    ClipboardSession session(owner_);
    if (!EmptyClipboard()) throw ClipboardError();
    Put(CF_UNICODETEXT, plain);
    if (rich) Put(RegisterClipboardFormatW(L"Rich Text Format"), *rich);
}

}  // namespace tes
