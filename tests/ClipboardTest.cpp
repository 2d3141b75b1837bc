// The system clipboard under Wine: round trips, the change notification of the program's own
// write, and a clipboard that another thread holds open. Everything above the clipboard is
// tested against the in-memory one.
#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "Notation.h"
#include "TestWindow.h"
#include "shell/Clipboard.h"

namespace tes::test {
namespace {

// These tests click no operation that needs the preview control.
struct UnusedSurface : WorkingSurface {
    void Load(const Text&) override {}
    void SetRedraw(bool) override {}
    void CopyAll() override {}
};

// Covers the empty text too: SetTextBuf then stores a lone terminating NUL, so the format is
// present although the length read back is 0.
TEST(Win32Clipboard, RoundTripsEveryCharacter) {
    TestWindow window;
    Win32Clipboard clipboard(window.handle);
    for (const char* utf8 : {"", "caf\u00e9 \u20ac \u0081\u009D", "\u0142\u03b1\u2192\u4e2d\U0001F600\r\n> x"}) {
        clipboard.SetTextBuf(U8(utf8));
        EXPECT_TRUE(clipboard.HasFormat());
        // GetTextBuf returns 0 both for an empty text and for no data at all, so in the empty case
        // this earlier value shows that the buffer was really overwritten.
        Text back = T("unchanged");
        EXPECT_EQ(clipboard.GetTextBuf(back), U8(utf8).Length());
        EXPECT_EQ(back.ToUtf8(), utf8);
    }
    std::string longText;
    while (longText.size() < 200000) longText += "> une longue ligne \u00e9\u2192\r\n";
    clipboard.SetTextBuf(U8(longText));
    Text back;
    clipboard.GetTextBuf(back);
    // Compared inside EXPECT_TRUE so that a failure does not print two texts of 200,000 bytes.
    EXPECT_TRUE(back.ToUtf8() == longText);
}

// Closing the clipboard at the end of SetTextBuf notifies the viewers, so the callback runs inside
// the call. An expected count of 1 rules out both a late notification and a second one.
TEST(Win32Clipboard, ReportsItsOwnWriteBeforeTheWriteReturns) {
    TestWindow window;
    window.JoinViewers();
    Win32Clipboard clipboard(window.handle);
    bool writing = false;
    int seenWhileWriting = 0;
    // The flag adds 1 during the write and 0 at any other time.
    window.onChange = [&] { seenWhileWriting += writing; };
    writing = true;
    clipboard.SetTextBuf(T("a"));
    writing = false;
    EXPECT_EQ(seenWhileWriting, 1);

    // The operations run in the same way: the frame's Busy is set at the notification.
    FrameSettings settings;
    UnusedSurface surface;
    OperationFrame frame(clipboard, surface, settings);
    std::vector<bool> busy;
    window.onChange = [&] { busy.push_back(frame.Busy()); };
    clipboard.SetTextBuf(T(">␣a⏎>␣b"));
    // Drops what the setup write recorded, so that the list holds the operation's own notification
    // alone.
    busy.clear();
    frame.BtnSupQuoteClick();
    EXPECT_EQ(busy, std::vector<bool>{true});
    Text back;
    clipboard.GetTextBuf(back);
    EXPECT_EQ(back, T("a⏎b"));
    frame.BtnUndoClick();
    clipboard.GetTextBuf(back);
    EXPECT_EQ(back, T(">␣a⏎>␣b"));
}

// Both calls open the clipboard before they touch the buffer or empty the clipboard, so a failed
// opening leaves both as they were. Each waits through ten attempts, nine pauses of 10 ms, before
// it throws.
TEST(Win32Clipboard, FailsWhileAnotherThreadHoldsItAndLosesNothing) {
    TestWindow window;
    Win32Clipboard clipboard(window.handle);
    clipboard.SetTextBuf(T("kept"));

    Text buffer;
    {
        // Held for this inner block alone, as the reading after it needs the clipboard free again.
        ClipboardHolder holder;
        ASSERT_TRUE(holder.Holding()) << "the other thread could not open the clipboard";
        EXPECT_THROW(clipboard.GetTextBuf(buffer), ClipboardError);
        EXPECT_THROW(clipboard.SetTextBuf(T("lost?")), ClipboardError);
        FrameSettings settings;
        UnusedSurface surface;
        OperationFrame frame(clipboard, surface, settings);
        frame.BtnQuoteClick();  // dropped quietly
        EXPECT_FALSE(frame.Busy());
    }
    clipboard.GetTextBuf(buffer);
    EXPECT_EQ(buffer, T("kept"));
}

// Puts formats on the clipboard as another program would: memory formats by their bytes.
void PutMemory(HWND owner, const std::vector<std::pair<UINT, std::string>>& formats) {
    // A failed assertion leaves just this helper; the calling test goes on.
    ASSERT_TRUE(OpenClipboard(owner));
    // Emptying also makes the window the clipboard's owner, and it is all that happens for an
    // empty list of formats.
    EmptyClipboard();
    for (const auto& [id, bytes] : formats) {
        const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        // The system owns the block from here on, so it is not freed.
        SetClipboardData(id, block);
    }
    CloseClipboard();
}

// A missing format gives an empty string, and a failed opening a text that matches no expected
// bytes.
std::string BytesOn(HWND owner, UINT id) {
    std::string bytes;
    if (!OpenClipboard(owner)) return "(not open)";
    if (const HANDLE data = GetClipboardData(id)) {
        bytes.assign(static_cast<const char*>(GlobalLock(data)), GlobalSize(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return bytes;
}

std::string Utf16Bytes(const char16_t* text) {
    // The terminating NUL counts: four characters give 5 units, 10 bytes.
    return std::string(reinterpret_cast<const char*>(text), (std::char_traits<char16_t>::length(text) + 1) * 2);
}

// A 2 x 2 picture of 24 bits, as a packed device-independent bitmap.
std::string SmallDib() {
    // Each row takes 2 x 3 = 6 bytes, padded to a multiple of four: 8 bytes, so 16 for both rows.
    BITMAPINFOHEADER header{sizeof header, 2, 2, 1, 24, BI_RGB, 16, 0, 0, 0, 0};
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    // The explicit length keeps the NUL bytes, at the first of which a plain literal would end.
    bytes += std::string("\x01\x02\x03\x04\x05\x06\0\0\x07\x08\x09\x0a\x0b\x0c\0\0", 16);
    return bytes;
}

// Two paths, as a file manager copies them.
std::string FileList() {
    DROPFILES header{sizeof(DROPFILES), {0, 0}, FALSE, TRUE};
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    // The written NUL and the literal's own one together end the list; sizeof counts both.
    const char16_t paths[] = u"C:\\a.txt\0C:\\b c.png\0";
    bytes.append(reinterpret_cast<const char*>(paths), sizeof paths);
    return bytes;
}

TEST(Win32Clipboard, GivesBackAWholeContentFormatForFormat) {
    TestWindow window;
    Win32Clipboard clipboard(window.handle);
    const UINT html = RegisterClipboardFormatW(L"HTML Format");
    const UINT rtf = RegisterClipboardFormatW(L"Rich Text Format");
    const std::vector<std::vector<std::pair<UINT, std::string>>> contents{
        {{html, "Version:0.9\r\nStartHTML:0\r\n<b>caf\xc3\xa9</b>"},
         {rtf, "{\\rtf1 {\\b caf\\'e9}}"},
         {CF_UNICODETEXT, Utf16Bytes(u"caf\u00e9")}},
        {{CF_DIB, SmallDib()}},
        {{CF_HDROP, FileList()}},
        {},
    };
    for (std::size_t n = 0; n < contents.size(); ++n) {
        SCOPED_TRACE(n);
        PutMemory(window.handle, contents[n]);
        const ClipboardContent content = clipboard.GetContent();
        EXPECT_EQ(content.text.has_value(), n == 0);
        EXPECT_EQ(content.text.value_or(T("(none)")).ToUtf8(), n == 0 ? "caf\u00e9" : "(none)");
        // Replaces the content, so that a SetContent that did nothing would fail the checks below.
        clipboard.SetTextBuf(T("between"));
        clipboard.SetContent(content);
        for (const auto& [id, bytes] : contents[n]) EXPECT_EQ(BytesOn(window.handle, id), bytes) << id;
        // The system adds converted formats by itself, so the count is compared with zero alone.
        // For the empty content this is the one check made after restoring.
        EXPECT_EQ(CountClipboardFormats() == 0, contents[n].empty());
    }
}

// These two formats are graphics handles, not global memory blocks, so they cannot be copied by
// locking and reading bytes.
TEST(Win32Clipboard, GivesBackPicturesThatTheClipboardKeepsAsObjects) {
    TestWindow window;
    Win32Clipboard clipboard(window.handle);
    // A 3 x 2 bitmap and a metafile with one rectangle.
    const HDC screen = GetDC(nullptr);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 3, 2);
    ReleaseDC(nullptr, screen);
    const HDC recorder = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    Rectangle(recorder, 1, 2, 30, 40);
    const HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
    // With no buffer the call returns the size. It is taken while the test still owns the
    // metafile, before the clipboard does.
    const UINT metafileBytes = GetEnhMetaFileBits(metafile, 0, nullptr);
    ASSERT_TRUE(OpenClipboard(window.handle));
    EmptyClipboard();
    SetClipboardData(CF_BITMAP, bitmap);
    SetClipboardData(CF_ENHMETAFILE, metafile);
    CloseClipboard();

    const ClipboardContent content = clipboard.GetContent();
    clipboard.SetTextBuf(T("between"));
    clipboard.SetContent(content);
    ASSERT_TRUE(OpenClipboard(window.handle));
    // Starts zeroed, so a missing bitmap fails the size checks.
    BITMAP shape{};
    GetObjectW(GetClipboardData(CF_BITMAP), sizeof shape, &shape);
    EXPECT_EQ(shape.bmWidth, 3);
    EXPECT_EQ(shape.bmHeight, 2);
    // The handle belongs to the clipboard, so it is used before closing and not deleted.
    const auto restored = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
    EXPECT_EQ(restored ? GetEnhMetaFileBits(restored, 0, nullptr) : 0u, metafileBytes);
    CloseClipboard();
}

}  // namespace
}  // namespace tes::test
