#include "Preview_win.h"

#include <oleacc.h>
#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "Colours_win.h"
#include "Controls.h"
#include "Guarded_win.h"
#include "SystemLibrary_win.h"
#include "Win32Text.h"

namespace tes {

namespace {

// The timer that streams the next piece of the text in: a timer's message comes only once the
// window has nothing else to do, input and painting included. So many UTF-16 units are streamed
// in at each.
constexpr UINT_PTR kLoadTimer = 8;
constexpr std::size_t kPieceUnits = 16 * 1024;

// Streams a text into the rich-text control.
struct StreamCursor {
    const char* data;
    std::size_t left;
};
DWORD CALLBACK StreamIn(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
    auto* cursor = reinterpret_cast<StreamCursor*>(cookie);
    // Whole UTF-16 units, and never a CR LF cut in two: the control would read two line ends.
    std::size_t n = std::min<std::size_t>(cursor->left, static_cast<std::size_t>(size)) & ~std::size_t{1};
    auto unitAt = [&](std::size_t byte) {
        char16_t unit;
        std::memcpy(&unit, cursor->data + byte, sizeof unit);
        return unit;
    };
    if (n >= 4 && n < cursor->left && unitAt(n - 2) == u'\r' && unitAt(n) == u'\n') n -= 2;
    std::memcpy(buffer, cursor->data, n);
    cursor->data += n;
    cursor->left -= n;
    *done = static_cast<LONG>(n);
    return 0;
}

void MoveTo(HWND edit, const RECT& place, BOOL repaint) {
    MoveWindow(edit, place.left, place.top, place.right - place.left, place.bottom - place.top, repaint);
}

}  // namespace

bool LoadRichEdit() { return LoadSystemLibrary(L"msftedit.dll") != nullptr; }

HWND PreviewPane::Create() {
    static const bool loaded = LoadRichEdit();
    if (!loaded) throw std::runtime_error("no rich-text control");
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(host_.window, GWLP_HINSTANCE));
    // Read-only, lines as they are (no wrapping), both scroll bars.
    const HWND edit = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"RICHEDIT50W", L"",
        WS_CHILD | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL |
            ES_NOHIDESEL | ES_DISABLENOSCROLL,
        0, 0, 0, 0, host_.window, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(host_.id)), instance, nullptr);
    if (!edit) throw std::bad_alloc();
    Subclass<Procedure>(edit, this);
    // A text of any length shows whole.
    SendMessageW(edit, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    SendMessageW(edit, EM_SETUNDOLIMIT, 0, 0);
    if (const HFONT font = host_.font()) SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    Colour(edit);
    // Its scroll bars dark too; a new control has the usual look already.
    if (host_.palette.scheme == Scheme::Dark) UseDarkControls(edit, true);
    return edit;
}

void PreviewPane::Colour(HWND edit) {
    SendMessageW(edit, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(Ref(host_.palette.paper)));
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_COLOR;
    format.crTextColor = Ref(host_.palette.paperText);
    SendMessageW(edit, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    SendMessageW(edit, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
}

void PreviewPane::Show(bool shown) {
    visible_ = shown;
    if (shown && !shown_) {
        shown_ = Create();
        MoveTo(shown_, host_.place(), FALSE);
    }
    if (shown_) ShowWindow(shown_, shown ? SW_SHOW : SW_HIDE);
}

void PreviewPane::Load(const Text& text) {
    if (text == loaded_) return;
    Replace(text);
}

void PreviewPane::FollowFont() {
    for (const HWND edit : {shown_, loading_.edit}) {
        if (edit) SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(host_.font()), TRUE);
    }
}

void PreviewPane::FollowColours(bool dark) {
    for (const HWND edit : {shown_, loading_.edit}) {
        if (!edit) continue;
        Colour(edit);
        UseDarkControls(edit, dark);
    }
}

void PreviewPane::Place() {
    const RECT place = host_.place();
    for (const HWND edit : {shown_, loading_.edit}) {
        if (edit) MoveTo(edit, place, TRUE);
    }
}

void PreviewPane::PassOn(UINT message, WPARAM wParam, LPARAM lParam) {
    if (shown_) SendMessageW(shown_, message, wParam, lParam);
}

bool PreviewPane::HandleTimer(WPARAM timer) {
    if (timer != kLoadTimer) return false;
    KillTimer(host_.window, kLoadTimer);
    StreamPiece();
    return true;
}

void PreviewPane::Replace(const Text& text) {
    // A new control takes the old one's place once filled: some rich-text controls take time in
    // the square of the length to empty themselves, but none to be destroyed. It is filled while
    // hidden, behind the shown one, a piece at a time.
    if (loading_.edit) {
        KillTimer(host_.window, kLoadTimer);
        DestroyWindow(std::exchange(loading_.edit, nullptr));
    }
    loading_.text = text.ToUtf16();
    loading_.streamed = 0;
    loading_.edit = Create();
    // In its place already, so that its lines are laid out once, as they come.
    const RECT place = host_.place();
    SetWindowPos(loading_.edit, HWND_BOTTOM, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOACTIVATE);
    loaded_ = text;
    StreamPiece();
}

void PreviewPane::StreamPiece() {
    const HWND edit = loading_.edit;
    if (!edit) return;
    const std::u16string& text = loading_.text;
    const std::size_t from = loading_.streamed;
    std::size_t n = std::min(kPieceUnits, text.size() - from);
    // Never a CR LF or a pair of surrogates cut in two between pieces.
    if (from + n < text.size() && n > 1) {
        const char16_t last = text[from + n - 1];
        if ((last == u'\r' && text[from + n] == u'\n') || (last >= 0xD800 && last < 0xDC00)) --n;
    }
    // Streamed in as plain text: a text that happens to look like rich text stays as it is.
    // Each piece after the first goes at the end.
    if (from > 0) {
        GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
        const auto end = static_cast<LONG>(SendMessageW(edit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
        CHARRANGE range{end, end};
        SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    }
    StreamCursor cursor{reinterpret_cast<const char*>(text.data() + from), n * sizeof(char16_t)};
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&cursor), 0, StreamIn};
    SendMessageW(edit, EM_STREAMIN, SF_TEXT | SF_UNICODE | (from > 0 ? SFF_SELECTION : 0), reinterpret_cast<LPARAM>(&stream));
    loading_.streamed = from + n;
    if (loading_.streamed < text.size()) {
        // The rest once the window has answered what came meanwhile; without a timer, at once.
        if (SetTimer(host_.window, kLoadTimer, USER_TIMER_MINIMUM, nullptr)) return;
        return StreamPiece();
    }
    // Whole: it takes the shown control's place, at the top of the text.
    CHARRANGE start{0, 0};
    SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&start));
    loading_ = Loading{};
    const HWND old = shown_;
    const RECT place = host_.place();
    const bool focused = old && GetFocus() == old;
    // Shown as the logic wants it: while the program starts, its window, and so the old
    // control, are not visible yet.
    SetWindowPos(edit, old ? old : HWND_TOP, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOACTIVATE | (visible_ ? SWP_SHOWWINDOW : 0));
    shown_ = edit;
    if (focused) SetFocus(edit);
    if (old) DestroyWindow(old);
}

std::optional<AccessibleFacts> PreviewPane::Describe(HWND preview) {
    if (!IsWindow(preview)) return std::nullopt;
    AccessibleFacts facts;
    facts.name = Wide(Design(Control::Preview).label);
    facts.role = ROLE_SYSTEM_TEXT;
    facts.statesOn = STATE_SYSTEM_READONLY;
    facts.value = WindowText(preview);
    return facts;
}

LRESULT PreviewPane::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR) {
    const LRESULT answer = DefSubclassProc(hwnd, message, wParam, lParam);
    // The control's own object, where the system gives it one; else the standard one, told
    // what the control is.
    if (message == WM_GETOBJECT && !answer && AsksForClient(lParam)) return AnswerClientObject(hwnd, wParam, &Describe);
    return answer;
}

}  // namespace tes
