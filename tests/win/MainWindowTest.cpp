// The main window under Wine, for what only the system shows: the real clipboard and its
// watch, the worker thread, the rich-text preview, the key and hint routing and the size
// bounds. The window's
// logic itself is tested against fakes.
#include <gtest/gtest.h>

#include <windows.h>

#include <richedit.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include "Notation.h"
#include "TestWindow.h"
#include "AboutBox_win.h"
#include "LinkLabel_win.h"
#include "OptionsDialog_win.h"
#include "Guarded_win.h"
#include "Handles.h"
#include "MainWindow.h"
#include "MemoryRegistry.h"
#include "SingleInstance.h"
#include "Operations.h"

namespace tes::test {
namespace {

// Handles what the system has queued: the clipboard's news, repaints.
void Pump() {
    MSG message;
    // Three rounds with a short pause each, because handling one message can cause another, and
    // news sent from another thread or process may not be queued yet when the first round finds
    // the queue empty.
    for (int round = 0; round < 3; ++round) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    }
}

// A left click on a button as the mouse gives it: pressed and released over its middle.
void Press(HWND button) {
    RECT r;
    GetClientRect(button, &r);
    // GetClientRect gives a left and top of 0, so half of right and bottom is the middle in the
    // button's own coordinates, which is what the mouse messages carry.
    const LPARAM middle = MAKELPARAM(r.right / 2, r.bottom / 2);
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    SendMessageW(button, WM_LBUTTONUP, 0, middle);
}

// Gives each test a main window over the real clipboard, with an in-memory registry for its
// settings and a second window, helper, that plays another program. The members are destroyed in
// reverse order, so the main window goes before the registry that it was made with and before the
// helper.
class Window : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The preview is a rich-edit control, and its window class has to be registered before a
        // main window can create one, hence once ahead of the first test.
        ASSERT_TRUE(LoadRichEdit());
    }
    void SetUp() override {
        // The text is copied before the window exists, so the tests start with what the window
        // found on the clipboard at its creation and not with a change it was told of.
        Write(T("start"));
        window = MainWindow::Create(GetModuleHandleW(nullptr), registry);
        ASSERT_TRUE(window);
        Pump();
    }

    HWND Of(Control c) { return window->ControlWindow(c); }
    // The click, and the run that it starts until its result is written.
    void Click(Control c) {
        // The command goes straight to the main window, past the button, so it arrives even when
        // the button is disabled. SendMessageW returns once the command is handled; for a command
        // that opens a modal dialog, that is after the dialog has closed.
        SendMessageW(window->Handle(), WM_COMMAND, MAKEWPARAM(MainWindow::CommandId(c), BN_CLICKED),
                     reinterpret_cast<LPARAM>(Of(c)));
        WaitIdle();
    }
    void WaitIdle() {
        // The test for a null window lets Write be used before the window is created and after a
        // reset. The wait is bounded at 2000 rounds, and running out of them fails nothing by
        // itself: the caller's next expectation does. With no handles to wait for, the call wakes
        // on input or after 10 ms.
        for (int wait = 0; wait < 2000 && window && window->Logic().Busy(); ++wait) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            Pump();
        }
        // The write that ends a run is itself a clipboard change. This last round lets the window
        // hear of it, so that buttons and preview are up to date when the caller looks.
        Pump();
    }
    // Another program's copy.
    void Write(const Text& text) {
        const std::u16string units = text.ToUtf16();
        {
            // The inner scope closes the clipboard before Pump runs. One window at a time can have
            // it open, so the main window could not read the new text while this one still held
            // it.
            const OpenedClipboard open(helper.handle);
            ASSERT_TRUE(open);
            EmptyClipboard();
            // One unit more than the text, for the terminating zero that CF_UNICODETEXT requires.
            // The block has to be movable, and once SetClipboardData has taken it the system owns
            // it, so it is not freed here.
            const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (units.size() + 1) * sizeof(char16_t));
            std::memcpy(LockedGlobal(block).Data(), units.c_str(), (units.size() + 1) * sizeof(char16_t));
            SetClipboardData(CF_UNICODETEXT, block);
        }
        Pump();
        WaitIdle();
    }
    Text Read() {
        // Starts from a text that the tests do not copy, so a read that leaves the variable alone
        // cannot pass for an empty clipboard text.
        Text text = T("(none)");
        Win32Clipboard(helper.handle).GetTextBuf(text);
        return text;
    }
    // The preview's text with CR LF line ends.
    Text Preview() {
        const HWND edit = Of(Control::Preview);
        // Code page 1200 asks for UTF-16. With GTL_USECRLF a line end counts as two characters,
        // which has to match the GT_USECRLF of the read below, or the buffer would be too short by
        // one unit per line.
        GETTEXTLENGTHEX length{GTL_USECRLF | GTL_NUMCHARS, 1200};
        const auto n = SendMessageW(edit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
        std::u16string text(static_cast<std::size_t>(n) + 1, u'\0');
        // The size is in bytes and includes the terminating zero: for 5 characters the buffer
        // holds 6 units, so 12 bytes. The message returns the number of characters without the
        // zero, and the resize below cuts the text to that.
        GETTEXTEX get{static_cast<DWORD>(text.size() * sizeof(char16_t)), GT_USECRLF, 1200, nullptr, nullptr};
        const auto got = SendMessageW(edit, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get),
                                      reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(got));
        return Text::FromUtf16(text);
    }
    // The preview once it shows the text: a long one is loaded a piece at a time, while the
    // window answers.
    Text PreviewOnceItShows(const Text& expected) {
        Text shown = Preview();
        for (int wait = 0; wait < 500 && !(shown == expected); ++wait) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            Pump();
            shown = Preview();
        }
        // After 500 rounds without a match the last text seen is returned, so the caller's
        // comparison fails on what the preview really held.
        return shown;
    }
    bool Enabled(Control c) { return IsWindowEnabled(Of(c)); }

    TestWindow helper;
    MemoryRegistry registry;
    std::unique_ptr<MainWindow> window;
};

TEST_F(Window, ButtonsAndPreviewFollowTheRealClipboard) {
    EXPECT_TRUE(Enabled(Control::RemoveQuoteMarks));
    EXPECT_FALSE(Enabled(Control::Undo));
    Click(Control::PreviewToggle);
    EXPECT_TRUE(IsWindowVisible(Of(Control::Preview)));
    EXPECT_EQ(Preview(), T("start"));
    // Holds a Latin-1 letter, one outside it, an arrow and a character that takes a surrogate
    // pair, so a conversion through a single-byte code page or a split pair would show up.
    const Text foreign = U8("> caf\u00e9 \u0142\u2192\U0001F600\r\n> deux");
    Write(foreign);
    EXPECT_EQ(Preview(), foreign);
    {
        const OpenedClipboard open(helper.handle);
        ASSERT_TRUE(open);
        // Emptied and left so: the clipboard then has no text format at all, which is a different
        // state from an empty text. This does not go through Write, so the Pump below has to
        // deliver the news.
        EmptyClipboard();
    }
    Pump();
    for (int n = 1; n <= 8; ++n) EXPECT_FALSE(Enabled(ButtonOf(static_cast<Operation>(n))));
    EXPECT_FALSE(Enabled(Control::Custom));
    EXPECT_FALSE(Enabled(Control::Font));
    EXPECT_EQ(Preview(), Text());
}

TEST_F(Window, PreviewShowsATextUpToItsLimitWhole) {
    Click(Control::PreviewToggle);
    std::string longText;
    while (longText.size() < 250000) longText += "> une ligne assez longue pour le test \u00e9\u2192\r\n";
    Write(U8(longText));
    // Loaded a piece at a time: no CR LF cut in two between pieces, no character lost.
    EXPECT_TRUE(PreviewOnceItShows(U8(longText)).ToUtf8() == longText);
}

TEST_F(Window, EveryButtonTransformsTheRealClipboardAndUndoes) {
    Options options;
    // Mixes quote marks, quoted-printable codes with soft line breaks, an entity, characters
    // beyond Windows-1252 and an empty line, so that one input gives different operations
    // something to work on.
    const Text input = U8("> caf=C3=A9 &eacute; \u0142\u2192\U0001F600 =\r\n> suite du para=\r\ngraphe\r\n\r\n> fin");
    for (int n = 1; n <= kOperationCount; ++n) {
        SCOPED_TRACE(n);
        // Copied anew on each turn, because the turn before ends with its own result on the
        // clipboard.
        Write(input);
        Click(ButtonOf(static_cast<Operation>(n)));
        // The expected text comes from the operation called directly with default options. The
        // test therefore checks the way through window, worker and clipboard, and not whether the
        // operation's own result is right.
        const Text expected = RunOperation(static_cast<Operation>(n), input, options);
        EXPECT_EQ(Read().ToUtf8(), expected.ToUtf8());
        EXPECT_TRUE(Enabled(Control::Undo));
        EXPECT_FALSE(window->Logic().Busy());
        // Undo exchanges the result and the text before it, so a first click gives back the input
        // and a second one the result.
        Click(Control::Undo);
        EXPECT_EQ(Read().ToUtf8(), input.ToUtf8());
        Click(Control::Undo);  // redo
        EXPECT_EQ(Read().ToUtf8(), expected.ToUtf8());
    }
}

TEST_F(Window, HtmlDecodingPutsPlainAndRichTextAndShowsTheResultAtOnce) {
    Click(Control::PreviewToggle);
    Write(U8("caf&eacute; &lt;b&gt; &#x17A; \u2192\r\nligne\n{\\rtf1 pas du rtf}"));
    Click(Control::DecodeHtmlEntities);
    // The clipboard keeps the lone line feed after the first \"ligne\", while the preview is read
    // with CR LF line ends. That is why the two expectations differ in that one place.
    const Text expected = U8("caf\u00e9 <b> \u017a \u2192\r\nligne\n{\\rtf1 pas du rtf}");
    EXPECT_EQ(Preview().ToUtf8(), U8("caf\u00e9 <b> \u017a \u2192\r\nligne\r\n{\\rtf1 pas du rtf}").ToUtf8());
    EXPECT_EQ(Read().ToUtf8(), expected.ToUtf8());
    // The rich text beside it holds the same characters, the ones beyond Windows-1252 too.
    std::string rtf;
    {
        // Opened without an owner window, which is enough for reading: only emptying and filling
        // the clipboard need one.
        const OpenedClipboard open(nullptr);
        ASSERT_TRUE(open);
        if (const HANDLE rich = GetClipboardData(RegisterClipboardFormatW(L"Rich Text Format"))) {
            rtf.assign(static_cast<const char*>(LockedGlobal(rich).Data()));
        }
    }
    // RTF writes a character beyond ASCII as its decimal code followed by a substitute for old
    // readers: U+017A is 378 and U+2192 is 8594. Braces and backslashes of the text have to be
    // escaped, or the last line would be read as markup and vanish.
    for (const char* part : {"caf\\u233? <b> \\u378? \\u8594?\\par", "ligne\\par", "\\{\\\\rtf1 pas du rtf\\}"})
        EXPECT_NE(rtf.find(part), std::string::npos) << part << " in " << rtf;
}

TEST_F(Window, OwnWritesReachThePreview) {
    Click(Control::PreviewToggle);
    Write(T(">␣a⏎>␣b"));
    Click(Control::RemoveQuoteMarks);
    EXPECT_EQ(Preview(), T("a⏎b"));
}

TEST_F(Window, AViewerThatDiesInTheChainSilencesNothing) {
    // A window joins the old viewer chain after the program and ends without leaving it.
    Click(Control::PreviewToggle);
    {
        TestWindow dying;
        dying.JoinViewers();
        dying.joined = false;
    }
    // The dead window was at the head of the old chain, so news passed along it would stop there.
    // The preview can show this text only if the main window hears of changes in another way or
    // recovers.
    Write(T("after"));
    EXPECT_EQ(Preview(), T("after"));
    EXPECT_TRUE(Enabled(Control::AddQuoteMarks));
}

TEST_F(Window, ALargeTextRunsWhileTheWindowAnswers) {
    Click(Control::PreviewToggle);
    // A line is 49 bytes, so the loop stops after 81633 lines, at 4000017 bytes.
    std::string large;
    while (large.size() < 4'000'000) large += "> une ligne de texte pour le test, assez longue\r\n";
    Write(*Text::FromUtf8(large));
    // The preview shows the start and says how large the whole is.
    const std::string limited = PreviewOf(*Text::FromUtf8(large)).ToUtf8();
    const std::string shown = PreviewOnceItShows(*Text::FromUtf8(limited)).ToUtf8();
    // Whole lines: no CR LF read as two line ends where the text is streamed in pieces.
    EXPECT_TRUE(shown == limited);
    // The size is counted in units of 1024 x 1024 bytes: 4000017 / 1048576 is 3.81, shown as 3,8
    // with a decimal comma. Units of a million would give 4,0.
    EXPECT_NE(shown.find("(aper\u00e7u limit\u00e9 : 3,8 Mo au total)"), std::string::npos);
    // Kept apart because the window may be closed before the end of the test, and the last check
    // needs the old handle to ask whether it still exists.
    const HWND handle = window->Handle();
    // Sent directly and not through Click, which would wait for the end of the run: the checks
    // below are about the time while it is under way.
    SendMessageW(window->Handle(), WM_COMMAND, MAKEWPARAM(MainWindow::CommandId(Control::RemoveQuoteMarks), BN_CLICKED),
                 reinterpret_cast<LPARAM>(Of(Control::RemoveQuoteMarks)));
    const bool busy = window->Logic().Busy();
    if (busy) {
        EXPECT_EQ(window->StatusText(), L"Traitement en cours\u2026");
        // A close waits for the run.
        PostMessageW(handle, WM_CLOSE, 0, 0);
        Pump();
        // Asked again, since the run may have ended during Pump and the waiting close may then
        // have been carried out. Only while it is still busy must the window exist.
        if (window->Logic().Busy()) {
            EXPECT_TRUE(IsWindow(handle));
        }
    }
    WaitIdle();
    // Compared inside EXPECT_TRUE, so a failure does not print two texts of several megabytes.
    EXPECT_TRUE(Read().ToUtf8() == RemoveQuoteMarks(*Text::FromUtf8(large)).ToUtf8());
    if (busy) {
        Pump();
        EXPECT_FALSE(IsWindow(handle));  // closed once the run had ended
        window.reset();
    }
}

TEST_F(Window, HeldClipboardChangesNothing) {
    Write(T("kept"));
    {
        ClipboardHolder holder;
        ASSERT_TRUE(holder.Holding());
        // Click reaches the logic whatever the state of the buttons, so each operation does try
        // the clipboard that it cannot open.
        for (int n = 1; n <= kOperationCount; ++n) Click(ButtonOf(static_cast<Operation>(n)));
        Click(Control::Undo);
        EXPECT_FALSE(window->Logic().Busy());
    }
    // Read after the holder's scope has ended, because this read needs the clipboard open as well.
    EXPECT_EQ(Read(), T("kept"));
}

// A registry with no memory left to read a setting into.
class ExhaustedRegistry : public MemoryRegistry {
public:
    // Throws at the first switch that is read, which makes the creation of the main window fail on
    // its way.
    bool ReadBool(std::string_view, std::string_view, bool) override { throw std::bad_alloc(); }
};

LRESULT FailsItsCreation(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) throw std::bad_alloc();
    // The other messages need their default answers: a WM_NCCREATE that is not answered with TRUE
    // would end the creation before WM_CREATE came.
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(WindowCreation, AStartThatFailsLeavesNoWindowHalfMade) {
    ExhaustedRegistry registry;
    EXPECT_EQ(MainWindow::Create(GetModuleHandleW(nullptr), registry), nullptr);
    // A window left over with this class and caption would also be what a second copy finds and
    // takes for a running program.
    EXPECT_EQ(FindWindowW(L"TMainForm", L"Tessarel"), nullptr);
    // And a window procedure whose creation fails makes no window.
    WNDCLASSW failing{};
    failing.lpfnWndProc = &Guarded<FailsItsCreation>;
    failing.hInstance = GetModuleHandleW(nullptr);
    failing.lpszClassName = L"TessarelFailingCreation";
    RegisterClassW(&failing);
    // CreateWindowExW gives null when WM_CREATE is answered with -1; an answer of 0 would let the
    // creation go on. The guard therefore has to answer a failure in WM_CREATE differently from
    // one in other messages, where the test further down expects 0.
    EXPECT_EQ(CreateWindowExW(0, L"TessarelFailingCreation", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr),
              nullptr);
}

TEST_F(Window, AutomaticModeActsOnceOnEachCopyAndLeavesPrivateContentAlone) {
    // The stored settings are read when a window is created, so the fixture's window is given up
    // and a new one made after the values are in the registry.
    window.reset();
    registry.WriteBool("Software\\Vandrell\\Tessarel\\Bouton Perso", "Option01", true);
    registry.WriteBool("Software\\Vandrell\\Tessarel\\Bouton Perso", "Option09", true);
    registry.WriteBool("Software\\Vandrell\\Tessarel\\Options", "Aper\u00e7u", true);
    window = MainWindow::Create(GetModuleHandleW(nullptr), registry);
    Pump();
    Write(T(">␣a⏎>␣b"));
    EXPECT_EQ(Read(), T("a⏎b"));
    EXPECT_EQ(Preview(), T("a⏎b"));
    // Undo writes the quoted text back, which the clipboard watch sees as one more change. If the
    // automatic mode took it for a new copy, it would strip the marks again at once and undo would
    // have no effect.
    Click(Control::Undo);
    Pump();
    EXPECT_EQ(Read(), T(">␣a⏎>␣b"));  // no second run on the undo's write

    // A password manager's copy: marked for monitors to leave alone.
    {
        const OpenedClipboard open(helper.handle);
        ASSERT_TRUE(open);
        EmptyClipboard();
        const wchar_t secret[] = L"> secret";
        HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, sizeof secret);
        std::memcpy(LockedGlobal(text).Data(), secret, sizeof secret);
        SetClipboardData(CF_UNICODETEXT, text);
        // The presence of this format is what counts, not its bytes. It is put in the same opening
        // of the clipboard as the text, so the watch never sees the text without its mark.
        HGLOBAL mark = GlobalAlloc(GMEM_MOVEABLE, 4);
        SetClipboardData(RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing"), mark);
    }
    Pump();
    EXPECT_EQ(Read(), T(">␣secret"));
    EXPECT_EQ(Preview(), *Text::FromUtf8(kPrivateNotice));
    // The mark holds back the automatic run and the preview, not an operation that the user
    // starts.
    Click(Control::RemoveQuoteMarks);  // asked for: done
    EXPECT_EQ(Read(), T("secret"));
}

TEST_F(Window, ToolBarButtonsClickWithoutTakingTheFocus) {
    Write(T(">␣a"));
    const HWND before = GetFocus();
    // Uses the mouse messages of the button itself, where Click would go past them: the focus can
    // only be taken in the button's own handling of the press.
    Press(Of(Control::RemoveQuoteMarks));
    WaitIdle();
    EXPECT_EQ(Read(), T("a"));
    EXPECT_NE(GetFocus(), Of(Control::RemoveQuoteMarks));
    EXPECT_EQ(GetFocus(), before);
    // Released away from the button: no click.
    Write(T(">␣b"));
    SendMessageW(Of(Control::RemoveQuoteMarks), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The x of -50 travels as the low word 0xFFCE and has to be read back as a signed number; read
    // unsigned it would be 65486. With the mouse captured, a real button also gets the moves and
    // the release outside its area.
    SendMessageW(Of(Control::RemoveQuoteMarks), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-50, 5));
    SendMessageW(Of(Control::RemoveQuoteMarks), WM_LBUTTONUP, 0, MAKELPARAM(-50, 5));
    EXPECT_EQ(Read(), T(">␣b"));
    EXPECT_EQ(GetCapture(), nullptr);
}

// A button as it draws itself into a bitmap of its size, 0x00RRGGBB pixels, top row first: as the
// system has it draw (WM_PRINTCLIENT), or in the state given, as the system asks its owner
// (WM_DRAWITEM).
std::vector<std::uint32_t> Drawn(HWND button, int& width, std::optional<UINT> state = std::nullopt) {
    RECT r;
    GetClientRect(button, &r);
    width = r.right;
    BITMAPINFO info{};
    // The negative height puts the top row first. At 32 bits a pixel the rows need no padding, so
    // the pixel at x, y is simply at y * width + x.
    info.bmiHeader = {sizeof info.bmiHeader, r.right, -r.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const OwnedDC dc(CreateCompatibleDC(nullptr));
    const OwnedBitmap bitmap(CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // Declared after the context and the bitmap, so it ends before them: a bitmap cannot be
    // deleted while it is still selected into a device context.
    const Selection selected(dc.Get(), bitmap.Get());
    if (state) {
        DRAWITEMSTRUCT item{ODT_BUTTON, static_cast<UINT>(GetDlgCtrlID(button)), 0, ODA_DRAWENTIRE, *state, button,
                            dc.Get(), r, 0};
        // An owner-drawn button is drawn by its parent, so the request goes there. This way a
        // state can be shown that the button is not really in.
        SendMessageW(GetParent(button), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    } else {
        SendMessageW(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
    }
    // GDI may hold drawing calls back in a batch. They have to be carried out before the bitmap's
    // memory is read directly.
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels(p, p + static_cast<std::size_t>(r.right) * r.bottom);
    // The top byte is unused in this format, and drawing calls may leave different values in it,
    // which would make equal colours compare as different.
    for (std::uint32_t& c : pixels) c &= 0xFFFFFF;
    return pixels;
}

TEST_F(Window, AFocusedButtonShowsTheFocusCueInTheTextColourUnlessTheSystemHidesIt) {
    const HWND button = Of(Control::RemoveQuoteMarks);
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    // A COLORREF has red in its lowest byte, a pixel of the bitmap has blue there. A colour with
    // red 11, green 22 and blue 33 (hex) is 332211 in the first and 112233 in the second.
    const std::uint32_t ink = (GetRValue(text) << 16) | (GetGValue(text) << 8) | GetBValue(text);
    RECT r;
    GetClientRect(button, &r);
    // The dots down the cue's left side, 3 pixels in, where the picture draws nothing: dotted,
    // every other pixel.
    const int dotted = (r.bottom - 6) / 2;
    auto dots = [&](std::optional<UINT> state = std::nullopt) {
        int width = 0;
        const std::vector<std::uint32_t> pixels = Drawn(button, width, state);
        const int height = static_cast<int>(pixels.size()) / width;
        const std::uint32_t face = pixels[static_cast<std::size_t>(width) + 1];  // within the bevel
        int inked = 0, other = 0;
        for (int y = 3; y < height - 3; ++y) {
            const std::uint32_t c = pixels[static_cast<std::size_t>(y) * width + 3];
            inked += c == ink;
            other += c != ink && c != face;
        }
        EXPECT_EQ(other, 0) << "the cue's dots are in the text colour only";
        return inked;
    };
    struct Case {
        UINT state;
        bool cue;
    };
    // ODS_NOFOCUSRECT wins over the focus, and a pressed button keeps its cue.
    const Case cases[] = {{0, false},
                          {ODS_FOCUS, true},
                          {ODS_FOCUS | ODS_SELECTED, true},
                          {ODS_FOCUS | ODS_NOFOCUSRECT, false},
                          {ODS_NOFOCUSRECT, false}};
    for (const Case& c : cases) {
        const int n = dots(c.state);
        if (c.cue) {
            // For a button 22 pixels high the loop looks at rows 3 to 18, so 16 rows with 8 dots,
            // and 7 are enough. The one of tolerance leaves open on which row the dots begin and
            // end.
            EXPECT_GE(n, dotted - 1) << std::hex << c.state;
        } else {
            EXPECT_EQ(n, 0) << std::hex << c.state;
        }
    }
    // The system's own drawing: the cue with the focus, none without it.
    EXPECT_EQ(dots(), 0);
    SetFocus(button);
    // The system can keep focus cues hidden until the keyboard is used. Clearing that flag is
    // needed here, or the focused button would rightly show no cue.
    SendMessageW(button, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    Pump();
    ASSERT_EQ(GetFocus(), button);
    EXPECT_GE(dots(), dotted - 1);
    SetFocus(window->Handle());
    Pump();
    EXPECT_EQ(dots(), 0);
}

TEST_F(Window, PreviewOpenAtStartShowsEveryLaterText) {
    // Stored open: the window is still hidden while the preview is first loaded.
    window.reset();
    registry.WriteBool("Software\\Vandrell\\Tessarel\\Options", "Aper\u00e7u", true);
    window = MainWindow::Create(GetModuleHandleW(nullptr), registry);
    // IsWindowVisible is true only when the parents are visible too, so the main window has to be
    // shown before the preview is asked about.
    ShowWindow(window->Handle(), SW_SHOWNORMAL);
    Pump();
    EXPECT_TRUE(IsWindowVisible(Of(Control::Preview)));
    Write(T("copied later"));
    EXPECT_TRUE(IsWindowVisible(Of(Control::Preview)));
    EXPECT_EQ(Preview(), T("copied later"));
}

TEST_F(Window, UndoGivesBackAnImageCopiedSinceAndTheTextBeforeIt) {
    Write(T(">␣a"));
    Click(Control::RemoveQuoteMarks);
    // Another program copies a picture: a packed 1 x 1 bitmap.
    BITMAPINFOHEADER header{sizeof header, 1, 1, 1, 24, BI_RGB, 4, 0, 0, 0, 0};
    std::string dib(reinterpret_cast<const char*>(&header), sizeof header);
    // The length is given because the data ends in a zero byte, at which a string made from the
    // literal alone would stop.
    dib += std::string("\x10\x20\x30\0", 4);
    {
        const OpenedClipboard open(helper.handle);
        ASSERT_TRUE(open);
        EmptyClipboard();
        const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, dib.size());
        std::memcpy(LockedGlobal(block).Data(), dib.data(), dib.size());
        SetClipboardData(CF_DIB, block);
    }
    Pump();
    Click(Control::Undo);
    EXPECT_EQ(Read(), T(">␣a"));
    // The second undo returns what the first one replaced, which is the picture and not the result
    // of the operation before it.
    Click(Control::Undo);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    const OpenedClipboard open(helper.handle);
    ASSERT_TRUE(open);
    const HANDLE back = GetClipboardData(CF_DIB);
    ASSERT_TRUE(back);
    // Compared over the length that was copied, since the system may give a global block more
    // bytes than were asked for.
    EXPECT_EQ(std::string(static_cast<const char*>(LockedGlobal(back).Data()), dib.size()), dib);
}

// A procedure that fails on every message it is given.
LRESULT Failing(HWND, UINT message, WPARAM, LPARAM) {
    // WM_USER is the one message that throws. The 1 given for the others lets the window be
    // created: WM_NCCREATE needs a nonzero answer, and WM_CREATE stops the creation only with -1.
    if (message == WM_USER) throw std::runtime_error("failure");
    return 1;
}

TEST(GuardedProcedure, DropsAFailureInsteadOfUnwindingThroughTheSystem) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &Guarded<Failing>;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TessarelFailingTest";
    RegisterClassW(&windowClass);
    const HWND hwnd = CreateWindowW(L"TessarelFailingTest", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                    windowClass.hInstance, nullptr);
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(SendMessageW(hwnd, WM_USER, 0, 0), 0);
    DestroyWindow(hwnd);
}

TEST_F(Window, SizeStaysWithinTheBounds) {
    WindowLogic& form = window->Logic();
    MINMAXINFO info{};
    SendMessageW(window->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // Smallest and largest tracking size are equal in both directions, so with the preview closed
    // the window has one fixed size.
    EXPECT_EQ(info.ptMinTrackSize.x, form.Layout().minWidth);
    EXPECT_EQ(info.ptMaxTrackSize.x, form.Layout().minWidth);
    EXPECT_EQ(info.ptMinTrackSize.y, form.Layout().closedHeight);
    EXPECT_EQ(info.ptMaxTrackSize.y, form.Layout().closedHeight);
    EXPECT_EQ(info.ptMaxSize.x, form.Layout().maxWidth);

    RECT r;
    GetWindowRect(window->Handle(), &r);
    EXPECT_EQ(r.right - r.left, form.Layout().minWidth);
    EXPECT_EQ(r.bottom - r.top, form.Layout().closedHeight);
    SetWindowPos(window->Handle(), nullptr, 0, 0, 900, 600, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(window->Handle(), &r);
    EXPECT_EQ(r.right - r.left, form.Layout().minWidth);
    EXPECT_EQ(r.bottom - r.top, form.Layout().closedHeight);

    Click(Control::PreviewToggle);
    GetWindowRect(window->Handle(), &r);
    EXPECT_EQ(r.bottom - r.top, form.Layout().openMinHeight);
    // The stored preview height is what the window has beyond its smallest open height, so 40
    // pixels more must be stored as 40. Closing and opening again then brings the same total back,
    // while the requested width of 900 is refused.
    SetWindowPos(window->Handle(), nullptr, 0, 0, 900, form.Layout().openMinHeight + 40, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(form.CurrentSettings().PreviewHeight, 40);
    Click(Control::PreviewToggle);
    Click(Control::PreviewToggle);
    GetWindowRect(window->Handle(), &r);
    EXPECT_EQ(r.bottom - r.top, form.Layout().openMinHeight + 40);
    EXPECT_EQ(r.right - r.left, form.Layout().minWidth);
    // The side edges move the window.
    const LRESULT side = SendMessageW(window->Handle(), WM_NCHITTEST, 0, MAKELPARAM(r.left + 1, (r.top + r.bottom) / 2));
    EXPECT_EQ(side, HTCAPTION);
}

TEST_F(Window, CtrlKeysNeverReachThePreviewAndHintsReachTheStatusBar) {
    Click(Control::PreviewToggle);
    BYTE keys[256]{};
    GetKeyboardState(keys);
    // The high bit marks a key as held down. SetKeyboardState changes the table of this thread
    // alone, which is where a handler asking GetKeyState looks.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    const MSG ctrlC{Of(Control::Preview), WM_KEYDOWN, 'C', 0, 0, {}};
    EXPECT_TRUE(window->PreTranslate(ctrlC));
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    EXPECT_FALSE(window->PreTranslate(ctrlC));
    // Released again before the next checks, because the table stays as set and later keys in this
    // thread would look as if Ctrl and Shift were held.
    keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    EXPECT_FALSE(window->PreTranslate(MSG{Of(Control::Preview), WM_KEYDOWN, VK_DOWN, 0, 0, {}}));

    // A mouse move only sets the hint. The answer must be false, or the move would be swallowed
    // before the button got it.
    EXPECT_TRUE(window->PreTranslate(MSG{Of(Control::RemoveQuoteMarks), WM_MOUSEMOVE, 0, 0, 0, {}}) == false);
    EXPECT_EQ(window->StatusText(), L" Supprime les signes > en d\u00e9but de paragraphes");
    window->PreTranslate(MSG{window->Handle(), WM_MOUSEMOVE, 0, 0, 0, {}});
    EXPECT_EQ(window->StatusText(), L"");
    // The undo button is disabled until the first operation: its panel hears the mouse.
    RECT undo;
    GetWindowRect(Of(Control::Undo), &undo);
    // The system gives mouse messages over a disabled child to its parent, in the parent's
    // coordinates. The button's rectangle is therefore brought from the screen into the panel, as
    // two points, to aim 3 pixels inside it.
    MapWindowPoints(nullptr, GetParent(Of(Control::Undo)), reinterpret_cast<POINT*>(&undo), 2);
    window->PreTranslate(MSG{GetParent(Of(Control::Undo)), WM_MOUSEMOVE, 0,
                             MAKELPARAM(undo.left + 3, undo.top + 3), 0, {}});
    EXPECT_EQ(window->StatusText(), L" Annule (restaure) la derni\u00e8re op\u00e9ration (undo-redo)");
    SendMessageW(window->Handle(), WM_MENUSELECT, MAKEWPARAM(MainWindow::CommandId(Control::Automatic), MF_STRING),
                 reinterpret_cast<LPARAM>(window->CustomMenu()));
    EXPECT_EQ(window->StatusText(), L" Active automatiquement les options choisies sans appui sur le bouton");
}

// What the user does in the settings dialog, which runs its own message loop: a thread timer
// acts in it.
struct DialogScript {
    std::function<void(HWND dialog)> act;
    const wchar_t* caption = L"Tessarel";
    RECT rect{};
    bool seen = false;
};
// A timer procedure gets no pointer of the caller's, so the script is passed through this
// variable. It points to a local of the running test and is set back to null once the dialog has
// closed.
DialogScript* script = nullptr;

void CALLBACK ActInDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    // Every standard dialog has this window class, so the caption tells which one is meant. While
    // the dialog is not there yet, the return below leaves the timer running and the next tick
    // looks again.
    const HWND dialog = script ? FindWindowW(L"#32770", script->caption) : nullptr;
    if (!dialog || !script) return;
    // Stopped before acting: the script may handle messages itself, and another tick would then
    // run it a second time. The position is also taken first, since the script usually closes the
    // dialog.
    KillTimer(nullptr, timer);
    script->seen = true;
    GetWindowRect(dialog, &script->rect);
    script->act(dialog);
}

TEST_F(Window, SettingsDialogOpensBelowTheToolBarAndStoresOnlyOnOk) {
    auto run = [&](std::function<void(HWND)> act) {
        DialogScript actions{std::move(act)};
        script = &actions;
        // Without a window the given number is ignored and the system picks one, which reaches the
        // procedure as its timer argument. The timer is set before the click, because the click
        // does not return until the dialog is closed.
        SetTimer(nullptr, 0, 50, ActInDialog);
        Click(Control::Settings);
        script = nullptr;
        EXPECT_TRUE(actions.seen);
        return actions.rect;
    };
    // A reference to the settings in use, so the expectations after each dialog see what that
    // dialog stored.
    const Settings& settings = window->Logic().CurrentSettings();
    // Enter closes nothing; the close box stores nothing.
    run([](HWND dialog) {
        SetDlgItemTextW(dialog, kLineWidthField, L"80");
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(IsWindow(dialog));
        SendMessageW(dialog, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(settings.Frame.Operation.LineWidth, 72);
    // Ok brings the width into range and takes the symbol as typed.
    const RECT placed = run([](HWND dialog) {
        wchar_t shown[16];
        GetDlgItemTextW(dialog, kLineWidthField, shown, 16);
        EXPECT_STREQ(shown, L"72");
        SetDlgItemTextW(dialog, kLineWidthField, L"150");
        SetDlgItemTextW(dialog, kQuoteSymbolField, L"\u00bb ");
        // The focus stays in the field that has it, and the button clicks all the same.
        const HWND symbol = GetDlgItem(dialog, kQuoteSymbolField);
        const HWND ok = GetDlgItem(dialog, kOkButton);
        // The press must leave the focus in the symbol field, and the click must come with the
        // release.
        SetFocus(symbol);
        SendMessageW(ok, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        EXPECT_EQ(GetFocus(), symbol);
        SendMessageW(ok, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    });
    EXPECT_EQ(settings.Frame.Operation.LineWidth, 100);
    EXPECT_EQ(settings.Frame.Operation.QuoteSymbol, U8("\u00bb "));
    RECT main;
    GetWindowRect(window->Handle(), &main);
    EXPECT_EQ(placed.top, main.top + GetSystemMetrics(SM_CYSMCAPTION) + GetSystemMetrics(SM_CYFRAME) + 48 + 10);
    EXPECT_EQ(placed.right, main.left + GetSystemMetrics(SM_CYFRAME) + 590);
    // An empty symbol keeps the current one; only digits and signs reach the spin field.
    run([](HWND dialog) {
        SetDlgItemTextW(dialog, kQuoteSymbolField, L"");
        const HWND spin = GetDlgItem(dialog, kLineWidthField);
        SetWindowTextW(spin, L"");
        // The characters go in one by one as WM_CHAR, since setting the text directly would pass
        // by the filter on typed keys. The letter is dropped and 60 remains.
        for (wchar_t c : std::wstring(L"6a0")) SendMessageW(spin, WM_CHAR, c, 0);
        wchar_t typed[16];
        GetWindowTextW(spin, typed, 16);
        EXPECT_STREQ(typed, L"60");
        Press(GetDlgItem(dialog, kOkButton));
    });
    EXPECT_EQ(settings.Frame.Operation.LineWidth, 60);
    EXPECT_EQ(settings.Frame.Operation.QuoteSymbol, U8("\u00bb "));
}

TEST_F(Window, HelpCallsNameTheFileBesideTheProgramAndTheTopic) {
    struct Call {
        std::wstring file;
        UINT command;
        DWORD_PTR data;
    };
    std::vector<Call> calls;
    // Replaces the call to the help viewer, so no help window opens and the requests are recorded
    // in their order.
    window->Help().SetCall(
        [&](HWND, const std::wstring& file, UINT command, DWORD_PTR data) { calls.push_back({file, command, data}); });
    Click(Control::Help);
    DialogScript actions{[](HWND dialog) {
        SendMessageW(dialog, WM_COMMAND, kHelpButton, 0);
        HELPINFO f1{sizeof f1, HELPINFO_WINDOW, kQuoteSymbolField, GetDlgItem(dialog, kQuoteSymbolField), 0, {}};
        SendMessageW(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&f1));
        SendMessageW(dialog, WM_CLOSE, 0, 0);
    }};
    script = &actions;
    SetTimer(nullptr, 0, 50, ActInDialog);
    Click(Control::Settings);
    script = nullptr;
    SendMessageW(window->Handle(), WM_CLOSE, 0, 0);
    // In order: the main window's help button, the dialog's help button, F1 on the symbol field,
    // and the closing of the main window, which also closes the help.
    ASSERT_EQ(calls.size(), 4u);
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring expected = program;
    // Cuts the program's path at its last backslash: C:\\dir\\tests.exe gives C:\\dir and then the
    // help file in it. The program is this test, as it is the one running.
    expected = expected.substr(0, expected.rfind(L'\\')) + L"\\Tessarel.chm";
    for (const Call& call : calls) EXPECT_EQ(call.file, expected);
    EXPECT_EQ(calls[0].command, HtmlHelpViewer::kDisplayToc);
    EXPECT_EQ(calls[1].command, HtmlHelpViewer::kHelpContext);
    EXPECT_EQ(calls[1].data, 23u);
    EXPECT_EQ(calls[2].data, 1u);
    EXPECT_EQ(calls[3].command, HtmlHelpViewer::kCloseAll);
}

TEST_F(Window, AboutBoxShowsTheVersionAndItsLinkOpensTheSite) {
    std::vector<std::pair<std::wstring, int>> opened;
    // The opener is shared by the link labels and refers to a local of this test, so it has to be
    // taken out again before the test ends.
    LinkLabel::SetOpener([&](HWND, const std::wstring& address, int show) { opened.emplace_back(address, show); });
    std::wstring version, link;
    RECT linkRect{};
    bool linkIsTabStop = false;
    DialogScript actions{[&](HWND box) {
                             wchar_t text[64];
                             GetDlgItemTextW(box, kAboutVersion, text, 64);
                             // Texts and rectangles are copied out while the box is open: by the
                             // time the expectations run, its controls are gone.
                             version = text;
                             const HWND web = GetDlgItem(box, kAboutWeb);
                             GetWindowTextW(web, text, 64);
                             link = text;
                             GetWindowRect(web, &linkRect);
                             SendMessageW(web, WM_LBUTTONUP, 0, 0);
                             // Reached by Tab, it follows the link on Enter and Space.
                             linkIsTabStop = (GetWindowLongW(web, GWL_STYLE) & WS_TABSTOP) != 0;
                             SendMessageW(web, WM_KEYDOWN, VK_RETURN, 0);
                             SendMessageW(web, WM_KEYDOWN, VK_SPACE, 0);
                             SendMessageW(box, WM_COMMAND, IDOK, 0);
                         },
                         L"A propos de..."};
    script = &actions;
    SetTimer(nullptr, 0, 50, ActInDialog);
    Click(Control::About);
    script = nullptr;
    LinkLabel::SetOpener(nullptr);
    EXPECT_TRUE(actions.seen);
    EXPECT_EQ(version, L"Version 2.0.0.0");
    EXPECT_EQ(link, L"example.org");
    EXPECT_GT(linkRect.right - linkRect.left, 7);  // sized to its caption
    EXPECT_TRUE(linkIsTabStop);
    // One opening each for the mouse release, Enter and Space.
    ASSERT_EQ(opened.size(), 3u);
    for (const auto& [address, show] : opened) {
        EXPECT_EQ(address, L"http://example.org");
        EXPECT_EQ(show, SW_SHOWNOACTIVATE);
    }
    RECT main;
    GetWindowRect(window->Handle(), &main);
    EXPECT_EQ(actions.rect.right, main.left + GetSystemMetrics(SM_CYFRAME) + 590);
}

TEST(LinkLabelWindow, FitsItsCaptionAsItChangesAndAnEmptyOneToALine) {
    TestWindow parent;
    const LinkLabelStyle style;
    // Both labels are created 7 wide, less than a longer caption needs, so the sizes measured
    // below come from the label fitting itself.
    const HWND label = LinkLabel::Create(parent.handle, 1, 10, 10, 7, 14, L"a", style);
    const HWND empty = LinkLabel::Create(parent.handle, 2, 10, 40, 7, 14, L"", style);
    RECT before, after, line;
    GetWindowRect(label, &before);
    GetWindowRect(empty, &line);
    // An empty caption has no text to measure, yet the label must keep the height of a line.
    EXPECT_EQ(line.bottom - line.top, before.bottom - before.top);
    SetWindowTextW(label, L"une l\u00e9gende plus longue");
    GetWindowRect(label, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_GT(after.right - after.left, before.right - before.left);
}

TEST_F(Window, AnArgumentFromASecondCopyChangesNothing) {
    Write(T(">␣a"));
    CopyDataPayload payload = MakePayload("C:\\message.txt");
    // The whole structure is sent, as a second copy sends it: the length byte, here 14, and the
    // full text field behind it.
    COPYDATASTRUCT data{0, sizeof payload, &payload};
    EXPECT_EQ(SendMessageW(window->Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 0);
    EXPECT_EQ(Read(), T(">␣a"));
    // Undo is enabled by the first operation, so a button still disabled shows that none was run
    // on the argument.
    EXPECT_FALSE(Enabled(Control::Undo));
}

TEST_F(Window, TogglesShowTheirState) {
    Click(Control::StayOnTop);
    EXPECT_TRUE(GetWindowLongW(window->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(window->Lowered(Control::StayOnTop));
    Click(Control::StayOnTop);
    EXPECT_FALSE(GetWindowLongW(window->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    Click(Control::PreviewToggle);
    Click(Control::FontItem);
    CHARFORMATW format{};
    // The size has to be set before the message is sent, because the control tells the versions of
    // this structure apart by it.
    format.cbSize = sizeof format;
    SendMessageW(Of(Control::Preview), EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    EXPECT_STREQ(format.szFaceName, L"Courier New");
}

}  // namespace
}  // namespace tes::test
