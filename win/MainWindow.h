// The main window on Win32: it creates the controls, decodes the messages for the window's
// logic (WindowLogic) and implements the interfaces through which that logic reaches the
// controls, the clipboard's watch, the system's measures and a worker thread.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Accessible_win.h"
#include "Colours_win.h"
#include "Help_win.h"
#include "Modal_win.h"
#include "Preview_win.h"
#include "NotificationArea_win.h"
#include "Dialogs.h"
#include "Startup_win.h"
#include "StatusBar_win.h"
#include "ToolBar_win.h"
#include "Clipboard.h"
#include "WindowLogic.h"
#include "Handles.h"
#include "Win32Text.h"

namespace tes {

class MainWindow final : private WindowView, private ClipboardWatch, private SystemMetrics, private Worker {
public:
    // Creates the window, hidden, and runs its creation step (which starts the clipboard's
    // watch and, as the stay-on-top setting is applied, shows it).
    // The settings come from the registry given, which must outlive the window. Started in the
    // background (at log-on), the window stays hidden: the caller then shows it minimised
    // unless it is kept in the notification area (StartsInTray).
    static std::unique_ptr<MainWindow> Create(HINSTANCE instance, Registry& registry, bool background = false);
    // Started in the background and kept in the notification area: the window stays hidden
    // while the icon is there (it shows, minimised, if the icon cannot be put).
    bool StartsInTray() const { return background_ && logic_.CurrentSettings().KeepInTray; }
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND Handle() const { return window_; }
    WindowLogic& Logic() { return logic_; }
    // The window of a button or of the preview (none until the preview is first needed); the
    // menu of the custom button.
    HWND ControlWindow(Control control) const {
        return control == Control::Preview ? preview_.Window() : toolBar_.Button(control);
    }
    HMENU CustomMenu() const { return customMenu_.Get(); }
    HtmlHelpViewer& Help() { return help_; }
    // The command that a control's click or a menu item's choice sends to the window.
    static UINT CommandId(Control control);
    // Text of the status bar, as shown.
    std::wstring StatusText() const;
    bool Lowered(Control button) const { return toolBar_.Lowered(button); }
    int Image(Control button) const { return toolBar_.Image(button); }

    // Sees each message of the thread before it is dispatched: the keyboard's shortcuts and
    // moves, the preview's key filter and the hints of the controls under the mouse. True when
    // the message is used up.
    bool PreTranslate(const MSG& message);

private:
    MainWindow(Registry& registry, bool background);
    // The procedures, each registered through Guarded.
    static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    // Where the preview goes in the window.
    RECT PreviewPlace();
    void LayoutControls();
    void MakeFonts();
    // Takes the palette of the scheme in force, and when it changed, repaints the window with
    // it: the title bar, the tool bar, the status bar and the preview.
    void ApplyColours();
    void ShowContextMenu(HWND from, LPARAM where);
    void ShowHintOf(Control control);
    bool ControlAt(HWND hwnd, Control& control) const;
    std::wstring HintOf(Control control) const;
    // The notification icon: put (again after the taskbar's restart), its tooltip kept to the
    // automatic mode's state, its clicks and its menu; taken away when the window goes.
    void ShowTrayIcon(DWORD action);
    static bool NotifyIcon(DWORD action, NOTIFYICONDATAW& data);
    void TrayIconEvent(LPARAM event);
    void ShowTrayMenu();
    void ShowAndRaise();
    // Transform and paste's Ctrl+V, struck once the shortcut's keys are up (on a timer).
    void PasteWhenKeysAreUp();
    // The keyboard: a key pressed in the window; a button pressed by it; the focus moved to a
    // tool-bar button (step buttons on from the focused one, or the first or last), or between
    // the tool bar and the preview.
    bool HandleKey(const MSG& message);
    void PressByKey(Control button);
    void FocusNextPart();

    // WindowView
    void SetEnabled(Control control, bool enabled) override;
    void SetChecked(Control item, bool checked) override;
    void SetHint(Control control, std::string_view hint) override;
    void SetCaption(Control item, std::string_view caption) override;
    void SetLowered(Control button, bool lowered) override;
    void SetImage(Control button, int image) override;
    void ShowPreview(bool shown) override;
    void ClearPreview() override;
    void LoadPreview(const Text& text) override;
    void SetPreviewFont(std::string_view name) override;
    void SetStatusText(std::string_view text) override;
    void Announce(std::string_view text) override;
    void ShowBusy(bool busy) override;
    void SetHeight(int height) override;
    int Height() override;
    void SetTopmost(bool topmost) override;
    Rect Bounds() override;
    void MoveTo(int left, int top) override;
    void ShowInformation(std::string_view title, std::string_view text) override;
    bool ShowOptions(SettingsChoices& choices) override;
    bool HoldShortcut(GlobalShortcut use, const std::optional<Hotkey>& hotkey) override;
    void ShowAbout() override;
    void PasteIntoFocusedWindow(std::function<void()> pasted) override;
    void ShowBalloon(std::string_view text) override;
    void ShowUndoBalloon(std::string_view text) override;
    // Where the dialogs open: below the tool bar.
    DialogPlacement Placement();
    ModalContext DialogContext();  // what both dialogs get from the window
    // ClipboardWatch
    void Start() override;
    void Stop() override;
    // SystemMetrics
    int FrameWidth() override;
    int FrameHeight() override;
    int StatusBarHeight() override;
    int Scale(int designPixels) override;
    int FullScreenHeight() override;
    int CaptionHeight() override;
    std::optional<Rect> Taskbar() override;
    std::pair<int, int> VisiblePlace(const Rect& window) override;
    // Worker: a thread of its own for each run, whose end the window hears of.
    void Run(std::function<void()> work, std::function<void()> done) override;

    HWND window_ = nullptr;
    std::array<std::string, kControlCount> hints_{};
    OwnedMenu customMenu_;
    OwnedMenu popupMenu_;
    bool quitting_ = false;  // "Quitter" was chosen: the window closes even when kept in the tray
    bool KeepsInTray() const { return tray_.Shown() && logic_.CurrentSettings().KeepInTray; }
    std::string shownHint_;
    std::optional<POINT> announcedAt_;  // where the mouse was when the status bar last announced
    std::string previewFont_ = "Arial";
    OwnedFont uiFont_, previewFontHandle_;
    UINT dpi_ = 96;
    Palette palette_;  // the colours everything is drawn in
    SolidBrush faceBrush_;
    // The tool bar: its buttons, their pictures and tooltips, and the keyboard among them.
    ToolBar toolBar_{{window_, palette_, faceBrush_, [this] { return uiFont_.Get(); }, [this] { return dpi_; },
                      &MainWindow::CommandId, [this] { return previewFont_ == kFixedFont; },
                      [this](HWND button, LPARAM where) { ShowContextMenu(button, where); }}};
    // The status bar: one line of text, the hints and what has just happened.
    StatusBar status_{{palette_, faceBrush_, [this] { return uiFont_.Get(); }, [this](int px) { return Scale(px); }}};
    // The preview, between the tool bar and the status bar.
    PreviewPane preview_{{window_, CommandId(Control::Preview), palette_, [this] { return previewFontHandle_.Get(); },
                          [this] { return PreviewPlace(); }}};
    bool busy_ = false;         // an operation runs: the cursor shows it
    bool closeWhenIdle_ = false;  // a close waits for the run to end
    Win32Clipboard clipboard_;
    HtmlHelpViewer help_{&window_};
    bool background_ = false;  // started at log-on: not shown until asked
    RunKeyEntry autostart_;
    WindowLogic logic_;
    // The notification icon, the system-wide shortcuts and the paste.
    NotificationArea tray_{window_, logic_,
                           {[this] { ShowAndRaise(); },
                            [this] {
                                quitting_ = true;
                                PostMessageW(window_, WM_CLOSE, 0, 0);
                            },
                            &MainWindow::CommandId}};
};

}  // namespace tes
