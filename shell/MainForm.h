// The main window's logic: creation and closing, its place in the clipboard viewer chain, the
// clipboard-change handler and the button states, the hints, the preview's key filter, the
// layout measures and the view toggles. It reaches the window, the clipboard, the chain and the
// system only through the interfaces of Form.h and Frame.h, so it runs the same in the tests.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "dialogs/Help.h"
#include "shell/Form.h"
#include "shell/Registry.h"
#include "text/Frame.h"

namespace tes {

// The settings, with their values at start (before they are loaded).
struct Settings {
    bool FixedFont = false;
    bool StayOnTop = false;
    std::int32_t PreviewHeight = 0;
    FrameSettings Frame;  // PreviewOn and the operations' settings
};

// Who calls the clipboard-change handler: the system, for a change of the clipboard, or the
// window itself, to refresh the preview and the buttons.
enum class Notification { System, Direct };

struct Point {
    int x, y;
};
// The system's size bounds of the window.
struct MinMaxInfo {
    Point maxSize, maxPosition, minTrackSize, maxTrackSize;
};

struct KeyModifiers {
    bool shift = false, ctrl = false, alt = false;
};

// What the preview shows instead of a content that its program marked as private.
inline constexpr std::string_view kPrivateNotice =
    "(Contenu confidentiel : le programme qui l'a copié demande qu'il ne soit pas affiché.)";

// The hit-test codes of the frame's areas that the window answers.
enum HitTest : int {
    kHitCaption = 2,
    kHitLeft = 10,
    kHitRight = 11,
    kHitTop = 12,
    kHitTopLeft = 13,
    kHitTopRight = 14,
    kHitBottom = 15,
    kHitBottomLeft = 16,
    kHitBottomRight = 17,
};

class MainForm {
public:
    MainForm(TextClipboard& clipboard, WorkingSurface& surface, FormView& view, ViewerChain& chain,
             SystemMetrics& metrics, Registry& registry, HelpViewer& help)
        : clipboard_(clipboard), surface_(surface), view_(view), chain_(chain), metrics_(metrics),
          registry_(registry), help_(help) {}

    // Loads the settings, builds the run-time state, applies the view settings and the custom
    // chain's rules, and joins the viewer chain last.
    void FormCreate();
    // Saves the settings, closes the help, leaves the viewer chain and gives back the undo
    // snapshot; nothing uses the snapshot afterwards.
    void FormClose();
    void FormDestroy();

    void WMDrawClipboard(Notification from);
    void WMChangeCBChain(WindowRef leaving, WindowRef following);
    void EnableOperations();
    void DisableOperations();
    // Shows a control's hint, or a menu item's, in the status bar.
    void DisplayHint(std::string_view hint);
    // True when the preview must not see the key: Ctrl held without Shift or Alt.
    static bool EditKeyDown(KeyModifiers modifiers);

    void ComputeLayoutMetrics();
    void WMGetMinMaxInfo(MinMaxInfo& info);
    static int WMNCHitTest(int systemResult);
    void FormResize();
    void ApplyPreview();
    void ApplyStayOnTop();
    void ApplyFont();
    // Shows the line width in use where the window names it: the reformatting button's picture
    // and hint, and the custom button's menu.
    void ApplyLineWidth();
    void BtnApercuClick();
    void BtnTopClick();
    void BtnPoliceClick();

    // The settings in the registry: read once at creation, written once at closing.
    void LoadSettings();
    void SaveSettings();

    // The custom chain: its menu's rules and the button's hint, the menu's opening, the
    // button, and the automatic run on a change of the clipboard.
    void UpdatePersoButton();
    void MenuPersoPopup();
    void BtnPersoClick();
    void RunAutomaticChain();

    // A click on a button or a menu item.
    void Click(Control control);

    bool Busy() const { return frame_ && frame_->Busy(); }
    bool Created() const { return created_; }
    bool Checked(Control item) const { return checked_[Index(item)]; }
    const OperationFrame* Frame() const { return frame_ ? &*frame_ : nullptr; }
    const Settings& CurrentSettings() const { return settings_; }
    Settings& CurrentSettings() { return settings_; }

    // The layout measures, in pixels.
    int MinWidth = 0;
    int MaxWidth = 0;
    int ClosedHeight = 0;
    int OpenMinHeight = 0;
    int MinTrackHeight = 0;
    int MaxTrackHeight = 0;
    // The window after this one in the clipboard viewer chain.
    WindowRef NextViewer = 0;

private:
    static constexpr std::size_t Index(Control c) { return static_cast<std::size_t>(c); }
    void SetEnabled(Control control, bool enabled);
    void SetChecked(Control item, bool checked);
    void LeaveViewerChain();
    // The operations ticked in the custom button's menu.
    OperationSet ChosenOperations() const;
    bool AnyChosen() const;
    // The chain run's steps after the test for a choice; a failure of its own steps ends it.
    void RunChain(bool automatic);

    TextClipboard& clipboard_;
    WorkingSurface& surface_;
    FormView& view_;
    ViewerChain& chain_;
    SystemMetrics& metrics_;
    Registry& registry_;
    HelpViewer& help_;
    Settings settings_;
    std::optional<OperationFrame> frame_;  // holds the undo snapshot from creation to closing
    bool created_ = false;
    bool inViewerChain_ = false;
    // Counts the notifications handled, so that one can tell that a newer one was handled
    // while it was reading the clipboard.
    unsigned notifications_ = 0;
    std::array<bool, kControlCount> checked_{};
};

// The right edge of a taskbar docked at the left of the screen, or 0.
int LeftTaskbarEdge(SystemMetrics& metrics);
// The bottom edge of a taskbar docked at the top of the screen, or 0.
int TopTaskbarEdge(SystemMetrics& metrics);
// The greatest height of the window with the preview open.
int MaxOpenHeight(SystemMetrics& metrics);

}  // namespace tes
