/*
 * Keeps the main window's state in step with its settings, its place in the clipboard viewer chain
 * and the operations' undo snapshot. FormCreate computes the measures, builds the operation frame,
 * applies the view settings and joins the chain; FormClose undoes this by leaving the chain before
 * dropping the frame. Clicks arrive through Click, which either flips a setting and calls the
 * matching Apply method or hands an operation to the frame. Clipboard changes arrive through
 * WMDrawClipboard, which fills the preview, sets the buttons and passes the notification on.
 * Measures from ComputeLayoutMetrics and the track heights from ApplyPreview together give the
 * size bounds the system asks for.
 */
#include "MainForm.h"

#include <cstdlib>
#include <utility>

namespace tes {

//--- creation and closing

void MainForm::FormCreate() {
    // ApplyPreview below sizes the window from these measures, so they must be computed before it
    // runs.
    ComputeLayoutMetrics();
    // The settings are loaded by the caller before the window is created.
    frame_.emplace(clipboard_, surface_, settings_.Frame);
    SetEnabled(Control::BtnUndo, false);
    // Set before the Apply calls, since resizes and requests for size bounds are ignored until
    // then.
    created_ = true;
    ApplyFont();
    // Opening the preview here fills it without running the automatic mode: that runs once,
    // on the system's first notification when the window joins the chain below.
    ApplyPreview();
    ApplyStayOnTop();
    NextViewer = chain_.Join();
    inViewerChain_ = true;
}

// Both FormClose and FormDestroy come here, so the flag makes the second call do nothing. It is
// cleared before the chain is touched, which also stops a nested call from leaving twice.
void MainForm::LeaveViewerChain() {
    if (!inViewerChain_) return;
    inViewerChain_ = false;
    chain_.Leave(NextViewer);
}

void MainForm::FormClose() {
    // Out of the chain first, so that no clipboard change can reach the snapshot once it is
    // given back.
    LeaveViewerChain();
    frame_.reset();
}

void MainForm::FormDestroy() { LeaveViewerChain(); }

//--- the clipboard viewer chain

void MainForm::WMDrawClipboard(Notification) {
    DropFailures([&] {
        if (clipboard_.HasFormat()) {
            // Stays empty when the read yields no text, and the preview then shows an empty text
            // while the operations are still enabled.
            Text text;
            clipboard_.GetTextBuf(text);
            if (settings_.Frame.PreviewOn) view_.LoadPreview(text);
            EnableOperations();
        } else {
            if (settings_.Frame.PreviewOn) view_.ClearPreview();
            DisableOperations();
        }
    });
    // Forwarding has a DropFailures of its own, so that a failure in reading or showing the text
    // does not cut off the viewers further down the chain.
    DropFailures([&] { chain_.PassChange(NextViewer); });
}

// Relinks around a viewer that leaves. If the chain runs from this window to B and then C, B's
// leaving makes C the next viewer and the message stops here; for another viewer's leaving, it is
// passed on so that the one just before it can relink.
void MainForm::WMChangeCBChain(WindowRef leaving, WindowRef following) {
    if (leaving == NextViewer) {
        NextViewer = following;
    } else {
        chain_.PassChainChange(NextViewer, leaving, following);
    }
}

void MainForm::EnableOperations() {
    for (int n = 1; n <= 8; ++n) SetEnabled(OperationButton(n), true);
    SetEnabled(Control::BtnPerso, true);
    // The font controls act on the preview alone, so they stay off while it is closed, even with
    // text to work on.
    if (settings_.Frame.PreviewOn) {
        SetEnabled(Control::BtnPolice, true);
        SetEnabled(Control::PoliceItem, true);
    }
}

void MainForm::DisableOperations() {
    for (int n = 1; n <= 8; ++n) SetEnabled(OperationButton(n), false);
    SetEnabled(Control::BtnPerso, false);
    SetEnabled(Control::BtnPolice, false);
    SetEnabled(Control::PoliceItem, false);
}

//--- hints and keys

void MainForm::DisplayHint(std::string_view hint) { view_.SetStatusText(StatusText(hint)); }

// Ctrl+C gives true and Ctrl+Shift+C false. AltGr, which Windows reports as Ctrl with Alt, also
// gives false, so characters typed with it still reach the preview.
bool MainForm::EditKeyDown(KeyModifiers modifiers) { return modifiers.ctrl && !modifiers.shift && !modifiers.alt; }

//--- layout

void MainForm::ComputeLayoutMetrics() {
    const ControlSpec& top = Spec(Control::BtnTop);
    MinWidth = metrics_.FrameWidth() + metrics_.Scale(top.left + top.width + 5);
    // Equal bounds fix the width; only the height can change.
    MaxWidth = MinWidth;
    ClosedHeight = metrics_.FrameHeight() + metrics_.Scale(kPanelHeight) + metrics_.StatusBarHeight();
    // Room for five font heights above the closed height. A font height can be negative in
    // Windows, hence the absolute value: a scaled height of -16 and a closed height of 100 give
    // 180.
    OpenMinHeight = 5 * std::abs(metrics_.Scale(kPreviewFontHeight)) + ClosedHeight;
}

void MainForm::WMGetMinMaxInfo(MinMaxInfo& info) {
    if (!created_) return;  // during the window's creation the system's bounds hold
    ComputeLayoutMetrics();
    // Only the width is replaced; maxSize.y keeps the system's value.
    info.maxSize.x = MaxWidth;
    info.maxPosition = {LeftTaskbarEdge(metrics_), TopTaskbarEdge(metrics_)};
    info.minTrackSize = {MinWidth, MinTrackHeight};
    info.maxTrackSize = {MaxWidth, MaxTrackHeight};
}

// Side edges and corners answer as the caption, so dragging them moves the window instead of
// resizing it. The top and bottom edges pass through unchanged and still resize the height.
int MainForm::WMNCHitTest(int systemResult) {
    switch (systemResult) {
    case kHitLeft:
    case kHitRight:
    case kHitTopLeft:
    case kHitTopRight:
    case kHitBottomLeft:
    case kHitBottomRight: return kHitCaption;
    default: return systemResult;
    }
}

void MainForm::FormResize() {
    // Stores only the height beyond the minimum: 220 pixels with an OpenMinHeight of 180 gives 40,
    // which ApplyPreview adds back on opening. A closed window is skipped, so the last open height
    // survives.
    if (created_ && settings_.Frame.PreviewOn) settings_.PreviewHeight = view_.Height() - OpenMinHeight;
}

void MainForm::ApplyPreview() {
    if (!settings_.Frame.PreviewOn) {
        // The bounds change before the height, because WMGetMinMaxInfo answers with them and the
        // old ones could refuse the new height.
        MinTrackHeight = ClosedHeight;
        MaxTrackHeight = ClosedHeight;
        view_.SetHeight(ClosedHeight);
        view_.ShowPreview(false);
        view_.SetLowered(Control::BtnApercu, false);
        view_.SetHint(Control::BtnApercu, "| Ouvre la fenêtre d'aperçu");
        SetEnabled(Control::BtnPolice, false);
        SetEnabled(Control::PoliceItem, false);
        view_.SetImage(Control::BtnApercu, kPreviewClosed);
    } else {
        MinTrackHeight = OpenMinHeight;
        MaxTrackHeight = MaxOpenHeight(metrics_);
        view_.SetHeight(OpenMinHeight + settings_.PreviewHeight);
        view_.ShowPreview(true);
        view_.SetLowered(Control::BtnApercu, true);
        view_.SetHint(Control::BtnApercu, "| Ferme la fenêtre d'aperçu");
        SetEnabled(Control::BtnPolice, true);
        SetEnabled(Control::PoliceItem, true);
        view_.SetImage(Control::BtnApercu, kPreviewOpen);
        // Only a refresh: the text on the clipboard has been seen by the automatic mode already.
        WMDrawClipboard(Notification::Direct);
    }
}

void MainForm::ApplyStayOnTop() {
    view_.SetLowered(Control::BtnTop, settings_.StayOnTop);
    view_.SetTopmost(settings_.StayOnTop);
    view_.SetImage(Control::BtnTop, settings_.StayOnTop ? kInFront : kNotInFront);
}

void MainForm::ApplyFont() {
    view_.SetPreviewFont(settings_.FixedFont ? kFixedFont : kProportionalFont);
    // The tick means the proportional font, the inverse of the stored setting.
    SetChecked(Control::PoliceItem, !settings_.FixedFont);
}

void MainForm::BtnApercuClick() {
    settings_.Frame.PreviewOn = !settings_.Frame.PreviewOn;
    ApplyPreview();
}

void MainForm::BtnTopClick() {
    settings_.StayOnTop = !settings_.StayOnTop;
    ApplyStayOnTop();
}

void MainForm::BtnPoliceClick() {
    settings_.FixedFont = !settings_.FixedFont;
    ApplyFont();
}

int LeftTaskbarEdge(SystemMetrics& metrics) {
    const auto bar = metrics.Taskbar();
    // A bar at the left is taller than wide: right 62 and bottom 770 give 62. One along the top,
    // with right 1026 and bottom 30, fails the comparison and gives 0 here, while TopTaskbarEdge
    // returns its 30.
    if (bar && bar->left == -2 && bar->top == -2 && bar->right < bar->bottom) return bar->right;
    return 0;
}

int TopTaskbarEdge(SystemMetrics& metrics) {
    const auto bar = metrics.Taskbar();
    if (bar && bar->left == -2 && bar->top == -2 && bar->bottom < bar->right) return bar->bottom;
    return 0;
}

int MaxOpenHeight(SystemMetrics& metrics) { return metrics.FullScreenHeight() + metrics.CaptionHeight(); }

//--- clicks

void MainForm::Click(Control control) {
    if (!created_) return;
    switch (control) {
    case Control::BtnUndo:
        if (frame_) frame_->BtnUndoClick();
        break;
    case Control::BtnSupQuote:
    case Control::BtnReturn:
    case Control::BtnEgal:
    case Control::BtnHTML:
    case Control::BtnQPrint:
    case Control::BtnAccent:
    case Control::BtnForme:
    case Control::BtnQuote:
        // The operation's number is the control's distance from BtnUndo, so these eight controls
        // and Operation must keep matching orders; inserting a control between them would run the
        // wrong operation.
        if (frame_) frame_->Click(static_cast<Operation>(static_cast<int>(control) - static_cast<int>(Control::BtnUndo)));
        break;
    case Control::BtnPolice:
    case Control::PoliceItem: BtnPoliceClick(); break;
    case Control::BtnTop: BtnTopClick(); break;
    case Control::BtnApercu: BtnApercuClick(); break;
    case Control::Option0:
    case Control::Option1:
    case Control::Option2:
    case Control::Option3:
    case Control::Option4:
    case Control::Option5:
    case Control::Option6:
    case Control::Option7:
    case Control::Option8: SetChecked(control, !Checked(control)); break;
    case Control::BtnPerso:  // the custom chain
    case Control::BtnAide:   // help, options and about come with their dialogs
    case Control::BtnAbout:
    case Control::BtnOptions:
    case Control::Edit: break;
    }
    // The undo follows the snapshot.
    if (frame_) SetEnabled(Control::BtnUndo, frame_->UndoEnabled());
}

//--- control states

void MainForm::SetEnabled(Control control, bool enabled) { view_.SetEnabled(control, enabled); }

void MainForm::SetChecked(Control item, bool checked) {
    // Checked reads this copy, and Click toggles from it, so a tick set directly on the view would
    // leave the two out of step.
    checked_[Index(item)] = checked;
    view_.SetChecked(item, checked);
}

}  // namespace tes
