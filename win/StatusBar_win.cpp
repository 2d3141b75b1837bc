#include "StatusBar_win.h"

#include <oleacc.h>

#include <utility>

#include "Accessible_win.h"
#include "Guarded_win.h"
#include "Handles.h"
#include "Win32Text.h"

namespace tes {

namespace {

constexpr wchar_t kClassName[] = L"TesStatus";

}  // namespace

void StatusBar::Create(HWND parent) {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    RegisterChildClass<Procedure>(instance, kClassName);
    window_ = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr, instance, this);
}

void StatusBar::FollowFont(HWND parent) {
    TEXTMETRICW text{};
    {
        const WindowDC dc(parent);
        const Selection font(dc.Get(), look_.font());
        GetTextMetricsW(dc.Get(), &text);
    }
    height_ = text.tmHeight + look_.scale(7);
    if (window_) InvalidateRect(window_, nullptr, TRUE);
}

void StatusBar::Place(int width, int bottom) { MoveWindow(window_, 0, bottom - height_, width, height_, TRUE); }

void StatusBar::SetText(std::string_view text) {
    std::wstring wide = Wide(text);
    if (wide == text_) return;
    text_ = std::move(wide);
    SetWindowTextW(window_, text_.c_str());  // its name for the accessibility layer
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window_, OBJID_CLIENT, CHILDID_SELF);
    InvalidateRect(window_, nullptr, TRUE);
    UpdateWindow(window_);
}

void StatusBar::Announce(std::string_view text) {
    SetText(text);
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, window_, OBJID_CLIENT, CHILDID_SELF);
}

void StatusBar::Paint() {
    const Painting painting(window_);
    const HDC dc = painting.Get();
    RECT r;
    GetClientRect(window_, &r);
    FillRect(dc, &r, look_.face.Get(look_.palette.face));
    DrawEtched(dc, r, Side::Top, look_.palette);
    const Selection font(dc, look_.font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Ref(look_.palette.text));
    r.left += look_.scale(3);
    r.top += look_.scale(2);
    DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &r,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

std::optional<AccessibleFacts> StatusBar::Describe(HWND status) {
    const auto* self = ObjectOf<const StatusBar>(status);
    if (!IsWindow(status) || !self) return std::nullopt;
    AccessibleFacts facts;
    facts.name = self->text_;
    facts.role = ROLE_SYSTEM_STATUSBAR;
    facts.statesOff = STATE_SYSTEM_FOCUSABLE;  // it never takes the keyboard
    return facts;
}

LRESULT StatusBar::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = ObjectOf<StatusBar>(hwnd, message, lParam);
    if (self && message == WM_GETOBJECT && AsksForClient(lParam)) {
        if (const LRESULT object = AnswerClientObject(hwnd, wParam, &Describe)) return object;
    }
    if (self && message == WM_PAINT) {
        self->Paint();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace tes
