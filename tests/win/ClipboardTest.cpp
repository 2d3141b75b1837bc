// The system clipboard under Wine: round trips, the mark of the program's own writes and the
// change numbers, and a clipboard that another thread holds open. Everything above the
// clipboard is tested against the in-memory one.
#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "FakeClipboard.h"
#include "Notation.h"
#include "TestWindow.h"
#include "Clipboard.h"
#include "Handles.h"

namespace tes::test {
namespace {

TEST(Win32Clipboard, RoundTripsEveryCharacter) {
    TestWindow window;
    Win32Clipboard clipboard(window.handle);
    for (const char* utf8 : {"", "caf\u00e9 \u20ac \u0081\u009D", "\u0142\u03b1\u2192\u4e2d\U0001F600\r\n> x"}) {
        clipboard.SetTextBuf(U8(utf8));
        EXPECT_TRUE(clipboard.HasFormat());
        Text back = T("unchanged");
        EXPECT_EQ(clipboard.GetTextBuf(back), U8(utf8).Length());
        EXPECT_EQ(back.ToUtf8(), utf8);
    }
    std::string longText;
    while (longText.size() < 200000) longText += "> une longue ligne \u00e9\u2192\r\n";
    clipboard.SetTextBuf(U8(longText));
    Text back;
    clipboard.GetTextBuf(back);
    EXPECT_TRUE(back.ToUtf8() == longText);
}

TEST(Win32Clipboard, ReadsTheStartOfATextAndTheWholeTextsSize) {
    // As the preview reads a large text: the characters asked for at least, a pair of
    // surrogates never cut, and the size in UTF-8 of the whole text, which is not converted.
    TestWindow window;
    Win32Clipboard clipboard(window.handle);
    for (const char* utf8 : {"", "abc", "caf\u00e9 \u20ac\r\n", "\U0001F600\U0001F600\U0001F600x\u00e9",
                             "\u0142\u03b1\u2192\u4e2d\U0001F600\r\n> x"}) {
        clipboard.SetTextBuf(U8(utf8));
        const Text whole = U8(utf8);
        for (const std::size_t asked : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{100}}) {
            Text start;
            EXPECT_EQ(clipboard.GetTextStart(start, asked), std::string(utf8).size()) << utf8;
            EXPECT_GE(start.Length(), std::min(asked, whole.Length())) << utf8;
            const std::string got = start.ToUtf8();
            EXPECT_EQ(std::string(utf8).substr(0, got.size()), got) << utf8 << " " << asked;
        }
    }
}

// Puts a text on the clipboard as another program would.
void PutText(HWND owner, const std::wstring& text) {
    const OpenedClipboard open(owner);
    ASSERT_TRUE(open);
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(LockedGlobal(block).Data(), text.c_str(), bytes);
    SetClipboardData(CF_UNICODETEXT, block);
}

TEST(Win32Clipboard, MarksItsOwnWritesAndNumbersEveryChange) {
    TestWindow window;
    Win32Clipboard clipboard(window.handle);
    std::uint32_t number = clipboard.SequenceNumber();
    auto changed = [&] {
        const std::uint32_t now = clipboard.SequenceNumber();
        return std::exchange(number, now) != now;
    };
    PutText(window.handle, L"> a");
    EXPECT_TRUE(changed());
    EXPECT_FALSE(clipboard.IsOwnContent());
    // Reading changes nothing.
    Text text;
    clipboard.GetTextBuf(text);
    const ClipboardContent copy = clipboard.GetContent();
    EXPECT_FALSE(changed());
    // Every write of the program's carries its mark, whatever its text; the snapshots leave
    // the mark out, and the undo's write puts it back.
    FrameSettings settings;
    test::FakeWorker worker;
    OperationFrame frame(clipboard, worker, settings);
    frame.Click(Operation::AddQuoteMarks);
    EXPECT_TRUE(changed());
    EXPECT_TRUE(clipboard.IsOwnContent());
    clipboard.GetTextBuf(text);
    EXPECT_EQ(text, T(">␣>␣a"));
    PutText(window.handle, L"> > a");  // the same text, copied by another program
    EXPECT_TRUE(changed());
    EXPECT_FALSE(clipboard.IsOwnContent());
    frame.Undo();
    EXPECT_TRUE(clipboard.IsOwnContent());
    EXPECT_EQ(clipboard.GetContent().formats.size(), copy.formats.size());
    clipboard.GetTextBuf(text);
    EXPECT_EQ(text, T(">␣a"));
}

TEST(Win32Clipboard, FailsWhileAnotherThreadHoldsItAndLosesNothing) {
    TestWindow window;
    Win32Clipboard clipboard(window.handle);
    clipboard.SetTextBuf(T("kept"));

    Text buffer;
    {
        ClipboardHolder holder;
        ASSERT_TRUE(holder.Holding()) << "the other thread could not open the clipboard";
        EXPECT_THROW(clipboard.GetTextBuf(buffer), ClipboardError);
        EXPECT_THROW(clipboard.SetTextBuf(T("lost?")), ClipboardError);
        FrameSettings settings;
        test::FakeWorker worker;
        OperationFrame frame(clipboard, worker, settings);
        frame.Click(Operation::AddQuoteMarks);  // dropped quietly
        EXPECT_FALSE(frame.Busy());
    }
    clipboard.GetTextBuf(buffer);
    EXPECT_EQ(buffer, T("kept"));
}

// Puts formats on the clipboard as another program would: memory formats by their bytes.
void PutMemory(HWND owner, const std::vector<std::pair<UINT, std::string>>& formats) {
    const OpenedClipboard open(owner);
    ASSERT_TRUE(open);
    EmptyClipboard();
    for (const auto& [id, bytes] : formats) {
        const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(LockedGlobal(block).Data(), bytes.data(), bytes.size());
        SetClipboardData(id, block);
    }
}

std::string BytesOn(HWND owner, UINT id) {
    const OpenedClipboard open(owner);
    if (!open) return "(not open)";
    std::string bytes;
    if (const HANDLE data = GetClipboardData(id)) {
        bytes.assign(static_cast<const char*>(LockedGlobal(data).Data()), GlobalSize(data));
    }
    return bytes;
}

std::string Utf16Bytes(const char16_t* text) {
    return std::string(reinterpret_cast<const char*>(text), (std::char_traits<char16_t>::length(text) + 1) * 2);
}

// A 2 x 2 picture of 24 bits, as a packed device-independent bitmap.
std::string SmallDib() {
    BITMAPINFOHEADER header{sizeof header, 2, 2, 1, 24, BI_RGB, 16, 0, 0, 0, 0};
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes += std::string("\x01\x02\x03\x04\x05\x06\0\0\x07\x08\x09\x0a\x0b\x0c\0\0", 16);
    return bytes;
}

// Two paths, as a file manager copies them.
std::string FileList() {
    DROPFILES header{sizeof(DROPFILES), {0, 0}, FALSE, TRUE};
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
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
        clipboard.SetTextBuf(T("between"));
        clipboard.SetContent(content);
        for (const auto& [id, bytes] : contents[n]) EXPECT_EQ(BytesOn(window.handle, id), bytes) << id;
        EXPECT_EQ(CountClipboardFormats() == 0, contents[n].empty());
    }
}

TEST(Win32Clipboard, GivesBackPicturesThatTheClipboardKeepsAsObjects) {
    TestWindow window;
    Win32Clipboard clipboard(window.handle);
    // A 3 x 2 bitmap and a metafile with one rectangle.
    const HBITMAP bitmap = CreateCompatibleBitmap(WindowDC(nullptr).Get(), 3, 2);
    const HDC recorder = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    Rectangle(recorder, 1, 2, 30, 40);
    const HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
    const UINT metafileBytes = GetEnhMetaFileBits(metafile, 0, nullptr);
    {
        const OpenedClipboard open(window.handle);
        ASSERT_TRUE(open);
        EmptyClipboard();
        SetClipboardData(CF_BITMAP, bitmap);
        SetClipboardData(CF_ENHMETAFILE, metafile);
    }

    const ClipboardContent content = clipboard.GetContent();
    clipboard.SetTextBuf(T("between"));
    clipboard.SetContent(content);
    const OpenedClipboard open(window.handle);
    ASSERT_TRUE(open);
    BITMAP shape{};
    GetObjectW(GetClipboardData(CF_BITMAP), sizeof shape, &shape);
    EXPECT_EQ(shape.bmWidth, 3);
    EXPECT_EQ(shape.bmHeight, 2);
    const auto restored = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
    EXPECT_EQ(restored ? GetEnhMetaFileBits(restored, 0, nullptr) : 0u, metafileBytes);
}

TEST(Win32Clipboard, AWriteGivenTheNumberOfItsReadLeavesANewerCopy) {
    TestWindow window;
    Win32Clipboard clipboard(window.handle);
    PutText(window.handle, L"> a");
    const std::uint32_t read = clipboard.SequenceNumber();
    PutText(window.handle, L"NEWER COPY");
    EXPECT_FALSE(clipboard.SetTextBuf(T("result"), {}, read));
    Text text;
    clipboard.GetTextBuf(text);
    EXPECT_EQ(text, T("NEWER␣COPY"));
    EXPECT_FALSE(clipboard.IsOwnContent());
    EXPECT_TRUE(clipboard.SetTextBuf(T("result"), {}, clipboard.SequenceNumber()));
    clipboard.GetTextBuf(text);
    EXPECT_EQ(text, T("result"));
}

// A run of operation 1 on this clipboard fails, says so, and leaves nothing busy and no undo.
void ExpectARunToFailWith(Win32Clipboard& clipboard, const std::string& failure) {
    FrameSettings settings;
    test::FakeWorker worker;
    OperationFrame frame(clipboard, worker, settings);
    std::vector<RunEnd> ended;
    frame.Click(Operation::RemoveQuoteMarks, [&](const RunEnd& end) { ended.push_back(end); });
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].kind, RunEnd::Failed);
    EXPECT_EQ(ended[0].message, failure);
    EXPECT_FALSE(frame.Busy());
    EXPECT_FALSE(frame.UndoEnabled());
}

TEST(Win32Clipboard, ATextPromisedAndNeverGivenIsAFailureThatChangesNothing) {
    // Another program's copy: HTML, and a text that it would hand over when asked (delayed
    // rendering) and does not.
    TestWindow owner;
    const UINT html = RegisterClipboardFormatW(L"HTML Format");
    {
        const OpenedClipboard open(owner.handle);
        ASSERT_TRUE(open);
        EmptyClipboard();
        const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
        std::memcpy(LockedGlobal(block).Data(), "<b>", 4);
        SetClipboardData(html, block);
        SetClipboardData(CF_UNICODETEXT, nullptr);
    }
    TestWindow window;
    Win32Clipboard clipboard(window.handle);
    ASSERT_TRUE(clipboard.HasFormat());
    Text text = T("unchanged");
    EXPECT_THROW(clipboard.GetTextBuf(text), ClipboardReadError);
    EXPECT_THROW(clipboard.GetContent(), ClipboardReadError);
    ExpectARunToFailWith(clipboard, ClipboardReadError().what());
    EXPECT_EQ(BytesOn(window.handle, html), std::string("<b>", 4));
}

TEST(Win32Clipboard, KeepsOfEachFormatFamilyWhatItsProgramPutAndTheSystemMakesTheRestAgain) {
    TestWindow window;
    Win32Clipboard clipboard(window.handle);
    auto ids = [](const ClipboardContent& content) {
        std::vector<std::uint32_t> found;
        for (const ClipboardFormat& format : content.formats) found.push_back(format.id);
        return found;
    };
    auto has = [](const std::vector<std::uint32_t>& found, UINT id) {
        return std::find(found.begin(), found.end(), id) != found.end();
    };
    // A text: its 8-bit forms, which the system makes from it, are not kept; given back, the
    // text lets the system make them again.
    PutText(window.handle, L"caf\u00e9");
    ClipboardContent content = clipboard.GetContent();
    std::vector<std::uint32_t> found = ids(content);
    EXPECT_TRUE(has(found, CF_UNICODETEXT));
    EXPECT_FALSE(has(found, CF_TEXT));
    EXPECT_FALSE(has(found, CF_OEMTEXT));
    clipboard.SetTextBuf(T("between"));
    clipboard.SetContent(content);
    EXPECT_EQ(BytesOn(window.handle, CF_TEXT), std::string("caf\xe9\0", 5));
    // A picture put as a device-independent bitmap: the other picture forms are not kept.
    PutMemory(window.handle, {{CF_DIB, SmallDib()}});
    found = ids(clipboard.GetContent());
    EXPECT_TRUE(has(found, CF_DIB));
    EXPECT_FALSE(has(found, CF_BITMAP));
    EXPECT_FALSE(has(found, CF_DIBV5));
}

// Asked for the text that it promised, this window waits until it is let go, answering nothing.
HANDLE letGo = nullptr;
LRESULT CALLBACK HungOwnerProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RENDERFORMAT) {
        WaitForSingleObject(letGo, INFINITE);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(Win32Clipboard, AnOwnerThatDoesNotAnswerIsGivenUpAndChangesNothing) {
    // Another program's copy: a text that it would hand over when asked, and that it does not
    // hand over, stuck. The read is given up within its deadline (the window's thread waits a
    // second), the run fails and says why, and nothing is written.
    const OwnedHandle event{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    letGo = event.Get();
    std::atomic<bool> promised{false};
    std::atomic<DWORD> ownerThread{0};
    std::thread owner([&] {
        ownerThread = GetCurrentThreadId();
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = HungOwnerProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"TessarelHungOwner";
        RegisterClassW(&windowClass);
        const HWND window = CreateWindowW(L"TessarelHungOwner", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                          windowClass.hInstance, nullptr);
        {
            const OpenedClipboard open(window);
            EmptyClipboard();
            SetClipboardData(CF_UNICODETEXT, nullptr);
        }
        promised = true;
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
        DestroyWindow(window);
    });
    while (!promised) Sleep(10);
    TestWindow window;
    Win32Clipboard clipboard(window.handle);
    ULONGLONG began = GetTickCount64();
    ExpectARunToFailWith(clipboard, ClipboardOwnerHungError().what());
    EXPECT_LT(GetTickCount64() - began, 5000u);
    // While that program does not answer, the read given up waits for it, holding the
    // clipboard: a read says so at once, without waiting for the deadline again.
    began = GetTickCount64();
    Text text = T("unchanged");
    EXPECT_THROW(clipboard.GetTextBuf(text), ClipboardOwnerHungError);
    EXPECT_LT(GetTickCount64() - began, 900u);
    EXPECT_EQ(text, T("unchanged"));
    // Let go, the owner answers at last; the reads given up end and let the clipboard go.
    SetEvent(event.Get());
    PostThreadMessageW(ownerThread, WM_QUIT, 0, 0);
    owner.join();
    for (int tries = 0; tries < 300 && !OpenedClipboard(window.handle); ++tries) Sleep(10);
    EXPECT_TRUE(OpenedClipboard(window.handle));
}

}  // namespace
}  // namespace tes::test
