#include "MainWindow.h"

#include <commctrl.h>
#include <oleacc.h>
#include <richedit.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "AboutBox_win.h"
#include "OptionsDialog_win.h"
#include "resource.h"
#include "Glyphs.h"
#include "Guarded_win.h"
#include "Handles.h"
#include "HeldKeys_win.h"
#include "PressButton_win.h"
#include "SystemLibrary_win.h"
#include "Win32Text.h"

namespace tes {

namespace {

constexpr UINT kFirstId = 100;  // control n has the id kFirstId + n, menu items too

UINT IdOf(Control control) { return kFirstId + static_cast<UINT>(control); }

// The window's dots per inch, where the system can tell them per window.
UINT DpiOf(HWND hwnd) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpi = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpi) {
        if (const UINT dpi = getDpi(hwnd)) return dpi;
    }
    const int dpi = GetDeviceCaps(WindowDC(nullptr).Get(), LOGPIXELSY);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

}  // namespace

UINT MainWindow::CommandId(Control control) { return IdOf(control); }

//--- creation

MainWindow::MainWindow(Registry& registry, bool background)
    : clipboard_(nullptr), background_(background),
      logic_(clipboard_, *this, *this, *this, *this, registry, help_, autostart_, Utf8(ProgramPath())) {}

namespace {

// The message that tells the window that a worker thread has ended; its lParam is the run.
constexpr UINT kWorkDone = WM_APP + 1;
struct WorkerRun {
    std::function<void()> work, done;
    HWND window;
};

DWORD WINAPI WorkerThread(void* parameter) {
    auto* run = static_cast<WorkerRun*>(parameter);
    // The thread's one boundary: the work says its own failures (the frame's job keeps how it
    // ended); whatever still escapes stops here, and the window hears the end all the same.
    try {
        run->work();
    } catch (...) {
    }
    // Handed back to the window, whose queue may be full for a moment; a window that has gone
    // takes nothing more.
    while (!PostMessageW(run->window, kWorkDone, 0, reinterpret_cast<LPARAM>(run))) {
        if (!IsWindow(run->window)) {
            delete run;
            return 0;
        }
        Sleep(50);
    }
    return 0;
}

}  // namespace

void MainWindow::Run(std::function<void()> work, std::function<void()> done) {
    auto run = std::make_unique<WorkerRun>(WorkerRun{std::move(work), std::move(done), window_});
    if (const OwnedHandle thread{CreateThread(nullptr, 0, WorkerThread, run.get(), 0, nullptr)}) {
        run.release();  // the thread's now, and the window's when it ends
        return;
    }
    // No thread to be had: the work is done here, the window waiting.
    run->work();
    run->done();
}

std::unique_ptr<MainWindow> MainWindow::Create(HINSTANCE instance, Registry& registry, bool background) {
    const std::wstring className = Wide(kClassName);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Guarded<WindowProc>;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_TESSAREL));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className.c_str();
    RegisterClassExW(&windowClass);  // fails harmlessly when already registered

    std::unique_ptr<MainWindow> self(new MainWindow(registry, background));
    // The caption and the class are what a second copy looks for.
    const HWND hwnd = CreateWindowExW(0, className.c_str(), Wide(kCaption).c_str(), WS_OVERLAPPEDWINDOW, 50, 50, 678,
                                      200, nullptr, nullptr, instance, self.get());
    if (!hwnd) return nullptr;
    try {
        self->logic_.Create();
    } catch (...) {
        // Not even the settings could be read (no memory left, say): no window at all rather
        // than one half made.
        DestroyWindow(hwnd);
        return nullptr;
    }
    // The icon once the window shows: the shell's library that puts it takes a moment to load.
    PostMessageW(hwnd, NotificationArea::kPutIcon, 0, 0);
    return self;
}

void MainWindow::ShowAndRaise() {
    if (IsIconic(window_)) ShowWindow(window_, SW_RESTORE);
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
}

MainWindow::~MainWindow() {
    if (window_) {
        logic_.Close();
        DestroyWindow(window_);
    }
}

void MainWindow::MakeFonts() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTW ui = metrics.lfMessageFont;
    // The system gives the height at its own scaling; this window may be on another monitor.
    const UINT systemDpi = DpiOf(nullptr);
    ui.lfHeight = MulDiv(ui.lfHeight, static_cast<int>(dpi_), static_cast<int>(systemDpi));
    uiFont_.Reset(CreateFontIndirectW(&ui));
    status_.FollowFont(window_);
    SetPreviewFont(previewFont_);
}

void MainWindow::CreateControls() {
    palette_ = CurrentPalette();
    UseDarkTitleBar(window_, palette_.scheme == Scheme::Dark);
    toolBar_.Create();

    // The preview control is made when first needed: its library takes time to load.

    status_.Create(window_);

    // The custom button's menu and the preview's.
    customMenu_.Reset(CreatePopupMenu());
    for (int i = static_cast<int>(Control::ChainRemoveQuoteMarks); i <= static_cast<int>(Control::Automatic); ++i) {
        const auto item = static_cast<Control>(i);
        AppendMenuW(customMenu_.Get(), MF_STRING, IdOf(item), Wide(Design(item).caption).c_str());
        for (Control after : kMenuSeparatorsAfter) {
            if (after == item) AppendMenuW(customMenu_.Get(), MF_SEPARATOR, 0, nullptr);
        }
    }
    popupMenu_.Reset(CreatePopupMenu());
    AppendMenuW(popupMenu_.Get(), MF_STRING | MF_CHECKED, IdOf(Control::FontItem),
                Wide(Design(Control::FontItem).caption).c_str());

    for (const ControlDesign& design : kControls) hints_[static_cast<std::size_t>(design.control)] = std::string(design.hint);
    MakeFonts();
    LayoutControls();
    // Focus cues show once the keyboard is used, as the last input asks.
    SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
}

RECT MainWindow::PreviewPlace() {
    RECT client;
    GetClientRect(window_, &client);
    const int top = Scale(kPanelHeight);
    return {0, top, client.right, std::max(top, static_cast<int>(client.bottom) - StatusBarHeight())};
}

void MainWindow::ApplyColours() {
    const Palette palette = CurrentPalette();
    if (palette == palette_) return;
    palette_ = palette;
    UseDarkTitleBar(window_, palette_.scheme == Scheme::Dark);
    preview_.FollowColours(palette_.scheme == Scheme::Dark);
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void MainWindow::LayoutControls() {
    RECT client;
    GetClientRect(window_, &client);
    toolBar_.Place(client.right);
    status_.Place(client.right, client.bottom);
    preview_.Place();
}

//--- messages

LRESULT MainWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = ObjectOf<MainWindow>(hwnd, message, lParam);
    if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCCREATE) {
        self->window_ = hwnd;
        self->dpi_ = DpiOf(hwnd);
        self->clipboard_.SetOwner(hwnd);
    }
    return self->OnMessage(message, wParam, lParam);
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (tray_.Handle(message, wParam, lParam)) return 0;
    switch (message) {
    case WM_CREATE: CreateControls(); return 0;
    case WM_CLIPBOARDUPDATE: logic_.ClipboardChanged(Notification::System); return 0;
    case kWorkDone: {
        const std::unique_ptr<WorkerRun> run(reinterpret_cast<WorkerRun*>(lParam));
        run->done();
        if (closeWhenIdle_ && !logic_.Busy()) PostMessageW(window_, WM_CLOSE, 0, 0);
        return 0;
    }
    case WM_SETCURSOR:
        if (busy_) {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        break;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        MinMaxInfo bounds{{info->ptMaxSize.x, info->ptMaxSize.y},
                          {info->ptMaxPosition.x, info->ptMaxPosition.y},
                          {info->ptMinTrackSize.x, info->ptMinTrackSize.y},
                          {info->ptMaxTrackSize.x, info->ptMaxTrackSize.y}};
        logic_.SizeBounds(bounds);
        info->ptMaxSize = {bounds.maxSize.x, bounds.maxSize.y};
        info->ptMaxPosition = {bounds.maxPosition.x, bounds.maxPosition.y};
        info->ptMinTrackSize = {bounds.minTrackSize.x, bounds.minTrackSize.y};
        info->ptMaxTrackSize = {bounds.maxTrackSize.x, bounds.maxTrackSize.y};
        return 0;
    }
    case WM_NCHITTEST:
        return WindowLayout::FrameHitTest(static_cast<int>(DefWindowProcW(window_, message, wParam, lParam)));
    case WM_SIZE:
        if (toolBar_.Panel()) LayoutControls();
        logic_.Resized();
        return 0;
    case WM_DPICHANGED: {
        dpi_ = HIWORD(wParam);
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        MakeFonts();
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        logic_.ScalingChanged();
        LayoutControls();
        return 0;
    }
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        if (id >= kFirstId && id < kFirstId + kControlCount) {
            const auto control = static_cast<Control>(id - kFirstId);
            if (control != Control::Preview) logic_.Click(control);
            return 0;
        }
        break;
    }
    case WM_DRAWITEM: toolBar_.DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(window_, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, faceBrush_.Get(palette_.face));
        return 1;
    }
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
        // A change of the system's colours, of the high-contrast scheme or of the dark mode
        // (a setting change named "ImmersiveColorSet"): the window follows it.
        if (toolBar_.Panel()) ApplyColours();
        // The preview draws its scroll bars in the system's colours: it hears of them too.
        if (message == WM_SYSCOLORCHANGE) preview_.PassOn(message, wParam, lParam);
        break;
    case WM_CONTEXTMENU: ShowContextMenu(reinterpret_cast<HWND>(wParam), lParam); return 0;
    case WM_INITMENUPOPUP:
        if (reinterpret_cast<HMENU>(wParam) == customMenu_.Get()) logic_.CustomMenuOpening();
        return 0;
    case WM_MENUSELECT: {
        const UINT id = LOWORD(wParam);
        if (HIWORD(wParam) == 0xFFFF && !lParam) {
            logic_.ShowHint("");
        } else if (id >= kFirstId && id < kFirstId + kControlCount && !(HIWORD(wParam) & MF_POPUP)) {
            ShowHintOf(static_cast<Control>(id - kFirstId));
        }
        return 0;
    }
    case WM_SYSCOMMAND:
        // Kept in the notification area, the window hides instead of going to the taskbar.
        if ((wParam & 0xFFF0) == SC_MINIMIZE && KeepsInTray()) {
            ShowWindow(window_, SW_HIDE);
            return 0;
        }
        break;
    case WM_CLOSE:
        // Kept in the notification area, the window hides: only "Quitter" ends the program.
        if (KeepsInTray() && !quitting_) {
            ShowWindow(window_, SW_HIDE);
            return 0;
        }
        // A run under way ends first; then the window closes as usual.
        if (logic_.Busy()) {
            closeWhenIdle_ = true;
            return 0;
        }
        logic_.Close();
        DestroyWindow(window_);
        return 0;
    case NotificationArea::kPutIcon:
        UpdateWindow(window_);  // drawn first
        tray_.Put();
        // Started hidden to the notification area with no icon to come back through: the
        // window shows, minimised.
        if (StartsInTray() && !tray_.Shown() && !IsWindowVisible(window_)) ShowWindow(window_, SW_SHOWMINNOACTIVE);
        return 0;
    case WM_ENDSESSION:
        // The session ends with the program running, often hidden in the notification area:
        // the settings are kept as at a close, since the program ends without one.
        if (wParam && logic_.Created()) logic_.SaveSettings();
        return 0;
    case WM_TIMER:
        preview_.HandleTimer(wParam);
        return 0;
    case WM_DESTROY:
        tray_.Remove();
        toolBar_.Destroy();
        logic_.Destroy();
        window_ = nullptr;
        PostQuitMessage(0);
        return 0;
    default: break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

bool MainWindow::PreTranslate(const MSG& message) {
    if (HandleKey(message)) return true;
    const HWND edit = ControlWindow(Control::Preview);
    if (edit && message.hwnd == edit && (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN)) {
        if (WindowLogic::PreviewIgnoresKey(HeldModifiers())) return true;  // the key is dropped
    }
    if (message.message == WM_MOUSEMOVE || message.message == WM_NCMOUSEMOVE) {
        Control control{};
        HWND under = message.hwnd;
        if (message.message == WM_MOUSEMOVE && under == toolBar_.Panel()) {
            // A disabled button gets no mouse messages: its panel does, and finds it.
            const POINT at{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
            under = ChildWindowFromPointEx(toolBar_.Panel(), at, CWP_SKIPINVISIBLE);
        }
        if (message.message == WM_MOUSEMOVE && ControlAt(under, control)) {
            ShowHintOf(control);
        } else if (message.hwnd == window_ || GetAncestor(message.hwnd, GA_ROOT) == window_) {
            if (!shownHint_.empty()) {
                shownHint_.clear();
                logic_.ShowHint("");
            }
        }
    }
    return false;
}

//--- the keyboard

bool MainWindow::HandleKey(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    if (!window_ || (message.hwnd != window_ && GetAncestor(message.hwnd, GA_ROOT) != window_)) return false;
    const int key = static_cast<int>(message.wParam);
    // The Windows key's shortcuts are the system's.
    const unsigned modifiers = HeldModifiers() & ~Hotkey::kWin;
    const bool repeat = (message.lParam & (LPARAM{1} << 30)) != 0;
    if (const auto button = ControlOfShortcut(key, modifiers)) {
        if (!repeat) PressByKey(*button);
        return true;
    }
    if (key == VK_TAB && (modifiers & ~Hotkey::kShift) == 0) {
        FocusNextPart();
        return true;
    }
    const auto focused = toolBar_.Focused();
    if (!focused) return false;
    const bool plain = modifiers == 0;
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        if (!plain) return false;
        toolBar_.Focus(*focused, -1);
        return true;
    case VK_RIGHT:
    case VK_DOWN:
        if (!plain) return false;
        toolBar_.Focus(*focused, 1);
        return true;
    case VK_HOME:
    case VK_END:
        if (!plain) return false;
        toolBar_.Focus(key == VK_HOME ? Control::PreviewToggle : Control::Undo, key == VK_HOME ? 1 : -1);
        return true;
    case VK_SPACE:
    case VK_RETURN:
        if (!plain) return false;
        if (!repeat) PressByKey(*focused);
        return true;
    case VK_APPS:
    case VK_F10:
        if (key == VK_F10 && modifiers != Hotkey::kShift) return false;
        if (*focused == Control::Custom) ShowContextMenu(ControlWindow(Control::Custom), MAKELPARAM(-1, -1));
        return true;
    default: return false;
    }
}

void MainWindow::PressByKey(Control button) {
    const HWND hwnd = ControlWindow(button);
    if (!hwnd || !IsWindowEnabled(hwnd)) return;
    logic_.Click(button);
}

// The window's two parts: the tool bar (at the button that the keyboard reached last) and the
// preview, when it shows.
void MainWindow::FocusNextPart() {
    const HWND edit = ControlWindow(Control::Preview);
    if (toolBar_.Focused() && edit && IsWindowVisible(edit)) {
        SetFocus(edit);
        SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        return;
    }
    toolBar_.FocusLast();
}

bool MainWindow::ControlAt(HWND hwnd, Control& control) const {
    if (hwnd && hwnd == preview_.Window()) {
        control = Control::Preview;
        return true;
    }
    const auto button = toolBar_.ButtonOf(hwnd);
    if (button) control = *button;
    return button.has_value();
}

void MainWindow::ShowHintOf(Control control) {
    const std::string& hint = hints_[static_cast<std::size_t>(control)];
    if (hint == shownHint_) {
        // What was announced stays while the mouse rests; once it moves, even over the same
        // control, the control's hint comes back.
        POINT at;
        if (!announcedAt_ || !GetCursorPos(&at) || (at.x == announcedAt_->x && at.y == announcedAt_->y)) return;
    }
    announcedAt_.reset();
    shownHint_ = hint;
    logic_.ShowHint(hint);
}

void MainWindow::ShowContextMenu(HWND from, LPARAM where) {
    HMENU menu = nullptr;
    if (from == ControlWindow(Control::Custom)) menu = customMenu_.Get();
    if (from == ControlWindow(Control::Preview)) menu = popupMenu_.Get();
    if (!menu) return;
    POINT at{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
    if (at.x == -1 && at.y == -1) {  // from the keyboard: below the control
        RECT r;
        GetWindowRect(from, &r);
        at = {r.left, r.bottom};
    }
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr);
}

std::wstring MainWindow::StatusText() const { return status_.Text(); }

//--- drawing

//--- WindowView

void MainWindow::SetEnabled(Control control, bool enabled) {
    if (const HWND hwnd = ControlWindow(control)) {
        EnableWindow(hwnd, enabled);
        return;
    }
    HMENU menu = control == Control::FontItem ? popupMenu_.Get() : customMenu_.Get();
    EnableMenuItem(menu, IdOf(control), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void MainWindow::SetChecked(Control item, bool checked) {
    HMENU menu = item == Control::FontItem ? popupMenu_.Get() : customMenu_.Get();
    CheckMenuItem(menu, IdOf(item), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void MainWindow::SetHint(Control control, std::string_view hint) {
    hints_[static_cast<std::size_t>(control)] = std::string(hint);
}

void MainWindow::SetCaption(Control item, std::string_view caption) {
    std::wstring text = Wide(caption);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;  // the item keeps its state
    info.dwTypeData = text.data();
    SetMenuItemInfoW(item == Control::FontItem ? popupMenu_.Get() : customMenu_.Get(), IdOf(item), FALSE, &info);
}

void MainWindow::SetLowered(Control button, bool lowered) { toolBar_.SetLowered(button, lowered); }

void MainWindow::SetImage(Control button, int image) {
    toolBar_.SetImage(button, image);
    // The notification icon shows the automatic mode as the custom button does.
    if (button == Control::Custom) tray_.FollowAutomaticMode(image == kAutomaticOn);
}

void MainWindow::ShowPreview(bool shown) { preview_.Show(shown); }

void MainWindow::ClearPreview() { preview_.Clear(); }

void MainWindow::LoadPreview(const Text& text) { preview_.Load(text); }

void MainWindow::SetPreviewFont(std::string_view face) {
    const std::string name(face);  // face may be the name held
    // The font button is checked with the fixed font.
    if (std::exchange(previewFont_, name) != name && ControlWindow(Control::Font)) {
        NotifyWinEvent(EVENT_OBJECT_STATECHANGE, ControlWindow(Control::Font), OBJID_CLIENT, CHILDID_SELF);
    }
    // A fixed-pitch face stays fixed where the system lacks it and takes another.
    const BYTE pitch = name == kFixedFont ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS;
    previewFontHandle_ = MakeFont(Wide(name).c_str(), Scale(kPreviewFontHeight), FW_NORMAL, pitch);
    preview_.FollowFont();
}

void MainWindow::SetStatusText(std::string_view text) { status_.SetText(text); }

void MainWindow::Announce(std::string_view text) {
    POINT at;
    announcedAt_.reset();
    if (GetCursorPos(&at)) announcedAt_ = at;
    // Said even when it says what the last run said: this is another run.
    status_.Announce(text);
}

void MainWindow::ShowBusy(bool busy) {
    busy_ = busy;
    // The cursor changes at once where it is over the window, not at the mouse's next move.
    POINT at;
    if (GetCursorPos(&at)) {
        const HWND under = WindowFromPoint(at);
        if (under && (under == window_ || IsChild(window_, under))) {
            SetCursor(busy ? LoadCursorW(nullptr, IDC_WAIT) : LoadCursorW(nullptr, IDC_ARROW));
            if (!busy) SetCursorPos(at.x, at.y);  // the control under it chooses its own again
        }
    }
}

void MainWindow::SetHeight(int height) {
    RECT r;
    GetWindowRect(window_, &r);
    SetWindowPos(window_, nullptr, 0, 0, r.right - r.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int MainWindow::Height() {
    RECT r;
    GetWindowRect(window_, &r);
    return r.bottom - r.top;
}

void MainWindow::SetTopmost(bool topmost) {
    RECT r;
    GetWindowRect(window_, &r);
    // Started in the background, the window is not shown by its settings: the start decides.
    const UINT show = background_ && !IsWindowVisible(window_) ? SWP_NOACTIVATE : SWP_SHOWWINDOW;
    SetWindowPos(window_, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 show);
}

Rect MainWindow::Bounds() {
    // A minimised window is where it will be restored to.
    RECT r{};
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (IsIconic(window_) && GetWindowPlacement(window_, &placement)) {
        r = placement.rcNormalPosition;
    } else {
        GetWindowRect(window_, &r);
    }
    return {r.left, r.top, r.right, r.bottom};
}

void MainWindow::MoveTo(int left, int top) {
    SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::ShowInformation(std::string_view title, std::string_view text) {
    MessageBoxW(window_, Wide(text).c_str(), Wide(title).c_str(), MB_OK | MB_ICONINFORMATION);
}

DialogPlacement MainWindow::Placement() {
    const Rect bounds = Bounds();
    return {bounds.left, bounds.top, GetSystemMetrics(SM_CYSMCAPTION), GetSystemMetrics(SM_CYFRAME),
            Scale(kPanelHeight), Scale(kSeparators[7].left)};
}

ModalContext MainWindow::DialogContext() {
    return {window_, Placement(), dpi_, [this](std::string_view hint) { logic_.ShowHint(hint); }};
}

void MainWindow::ShowAbout() { ShowAboutBox(DialogContext()); }

void MainWindow::PasteIntoFocusedWindow(std::function<void()> pasted) { tray_.PasteIntoFocusedWindow(std::move(pasted)); }

void MainWindow::ShowBalloon(std::string_view text) {
    if (!tray_.ShowBalloon(text)) SetStatusText(text);
}

void MainWindow::ShowUndoBalloon(std::string_view text) {
    // The tooltip says it too, from now on.
    if (tray_.Shown()) tray_.Update();
    ShowBalloon(text);
}

bool MainWindow::ShowOptions(SettingsChoices& choices) {
    OptionsDialogContext context{DialogContext()};
    context.font = uiFont_.Get();
    context.help = &help_;
    return ShowOptionsDialog(context, choices);
}

bool MainWindow::HoldShortcut(GlobalShortcut use, const std::optional<Hotkey>& hotkey) {
    return tray_.HoldShortcut(use, hotkey);
}

//--- ClipboardWatch

void MainWindow::Start() {
    if (!AddClipboardFormatListener(window_)) throw std::runtime_error("no clipboard listener");
}

void MainWindow::Stop() { RemoveClipboardFormatListener(window_); }

//--- SystemMetrics

int MainWindow::FrameWidth() {
    RECT outer, inner;
    GetWindowRect(window_, &outer);
    GetClientRect(window_, &inner);
    return (outer.right - outer.left) - inner.right;
}

int MainWindow::FrameHeight() {
    RECT outer, inner;
    GetWindowRect(window_, &outer);
    GetClientRect(window_, &inner);
    return (outer.bottom - outer.top) - inner.bottom;
}

int MainWindow::StatusBarHeight() { return status_.Height(); }

int MainWindow::Scale(int designPixels) { return MulDiv(designPixels, static_cast<int>(dpi_), 96); }

int MainWindow::FullScreenHeight() { return GetSystemMetrics(SM_CYFULLSCREEN); }

int MainWindow::CaptionHeight() { return GetSystemMetrics(SM_CYCAPTION); }

std::optional<Rect> MainWindow::Taskbar() {
    const HWND bar = FindWindowW(L"Shell_TrayWnd", nullptr);
    RECT r;
    if (!bar || !GetWindowRect(bar, &r)) return std::nullopt;
    return Rect{r.left, r.top, r.right, r.bottom};
}

std::pair<int, int> MainWindow::VisiblePlace(const Rect& window) {
    // Shown when a screen holds a good part of the caption: enough to take it with the mouse.
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    const RECT grip{window.left, window.top, window.right, window.top + caption};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromRect(&grip, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT seen{};
    if (IntersectRect(&seen, &grip, &monitor.rcWork) && seen.right - seen.left >= Scale(100)) {
        return {window.left, window.top};
    }
    // Otherwise the top-left corner of the nearest screen's work area.
    return {monitor.rcWork.left, monitor.rcWork.top};
}

}  // namespace tes
