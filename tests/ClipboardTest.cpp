// The system clipboard under Wine: round trips, the change notification of the program's own
// write, and a clipboard that another thread holds open. Everything above the clipboard is
// tested against the in-memory one.
#include <gtest/gtest.h>

#include <windows.h>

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

TEST(Win32Clipboard, ReportsItsOwnWriteBeforeTheWriteReturns) {
    TestWindow window;
    window.JoinViewers();
    Win32Clipboard clipboard(window.handle);
    bool writing = false;
    int seenWhileWriting = 0;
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
        UnusedSurface surface;
        OperationFrame frame(clipboard, surface, settings);
        frame.BtnQuoteClick();  // dropped quietly
        EXPECT_FALSE(frame.Busy());
    }
    clipboard.GetTextBuf(buffer);
    EXPECT_EQ(buffer, T("kept"));
}

}  // namespace
}  // namespace tes::test
