#include "MainForm.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "Version.h"

namespace tes {

//--- creation and closing

void MainForm::FormCreate() {
    ComputeLayoutMetrics();
    LoadSettings();
    frame_.emplace(clipboard_, worker_, settings_.Frame);
    SetEnabled(Control::BtnUndo, false);
    created_ = true;
    ApplyFont();
    ApplyLineWidth();
    // Opening the preview here fills it without running the automatic mode: that runs once,
    // on the first look at the clipboard below.
    ApplyPreview();
    ApplyStayOnTop();
    UpdatePersoButton();
    watch_.Start();
    watching_ = true;
    ClipboardChanged(Notification::System);
}

void MainForm::StopWatching() {
    if (!watching_) return;
    watching_ = false;
    watch_.Stop();
}

void MainForm::FormClose() {
    if (created_) SaveSettings();
    DropFailures([&] { help_.Quit(); });
    // The watch stops first, so that no clipboard change can reach the snapshot once it is
    // given back.
    StopWatching();
    frame_.reset();
}

void MainForm::FormDestroy() { StopWatching(); }

//--- the clipboard's changes

Text PreviewOf(const Text& text) {
    if (text.Length() <= kPreviewLimit) return text;
    std::size_t utf8 = 0;
    std::size_t shown = kPreviewLimit;
    text.Visit([&](auto units) {
        using Unit = typename decltype(units)::value_type;
        for (const Unit unit : units) {
            const auto u = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Unit>>(unit));
            if constexpr (sizeof(Unit) == 1) {
                // Windows-1252: the bytes from 0x80 to 0x9F are signs beyond Latin-1, but for
                // five that stand for themselves.
                const bool itself = u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D;
                utf8 += u < 0x80 ? 1 : (u < 0xA0 && !itself) ? 3 : 2;
            } else {
                utf8 += u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4;
            }
        }
        if (units[shown - 1] == Unit('\r') && units[shown] == Unit('\n')) --shown;
    });
    // Tenths of a megabyte (1024 x 1024 bytes), rounded, with a decimal comma.
    const std::uint64_t tenths = (static_cast<std::uint64_t>(utf8) * 10 + (1u << 19)) >> 20;
    const std::string notice = "… (aperçu limité : " + std::to_string(tenths / 10) + "," +
                               std::to_string(tenths % 10) + " Mo au total)";
    const std::string_view end = FirstLineEnd(text) == LineEnd::Lf ? "\n" : "\r\n";
    Text shownText = text.Visit([&](auto units) {
        if constexpr (sizeof(typename decltype(units)::value_type) == 1) {
            return Text::FromCp1252(units.substr(0, shown));
        } else {
            return Text::FromUnits(Units<char32_t>(units.substr(0, shown)));
        }
    });
    std::string tail = shownText.ToUtf8();
    tail += end;
    tail += notice;
    return Text::FromUtf8(tail).value_or(shownText);
}

void MainForm::ClipboardChanged(Notification from) {
    DropFailures([&] {
        const std::uint32_t sequence = clipboard_.SequenceNumber();
        if (from == Notification::System) {
            if (lastSeen_ == sequence) return;
            // The automatic mode waits for the run to end, and so does the preview.
            if (Busy()) {
                changedWhileBusy_ = true;
                return;
            }
            lastSeen_ = sequence;
        }
        if (clipboard_.HasFormat()) {
            // A content marked private is neither shown nor read; a click still works on it.
            const bool isPrivate = clipboard_.IsPrivate();
            // Once for each change of the clipboard by another program: never on the window's
            // own refreshes, nor on the program's own writes, which carry its mark.
            const bool automatic = from == Notification::System && !isPrivate && Checked(Control::Option8) &&
                                   !clipboard_.IsOwnContent();
            Text text = isPrivate ? *Text::FromUtf8(kPrivateNotice) : Text();
            if (!isPrivate && settings_.Frame.PreviewOn) clipboard_.GetTextBuf(text);
            // A newer change while the text was read: this text is out of date, and the newer
            // change's own notice follows.
            if (clipboard_.SequenceNumber() != sequence) return;
            if (settings_.Frame.PreviewOn) view_.LoadPreview(PreviewOf(text));
            EnableOperations();
            if (automatic) RunAutomaticChain();
        } else {
            if (settings_.Frame.PreviewOn) view_.ClearPreview();
            DisableOperations();
        }
    });
}

void MainForm::EnableOperations() {
    for (int n = 1; n <= 8; ++n) SetEnabled(OperationButton(n), true);
    SetEnabled(Control::BtnPerso, true);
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

void MainForm::DisplayHint(std::string_view hint) {
    hint_ = std::string(hint);
    if (!Busy()) view_.SetStatusText(StatusText(hint));
}

bool MainForm::EditKeyDown(KeyModifiers modifiers) { return modifiers.ctrl && !modifiers.shift && !modifiers.alt; }

//--- layout

void MainForm::ComputeLayoutMetrics() {
    const ControlDesign& top = Design(Control::BtnTop);
    MinWidth = metrics_.FrameWidth() + metrics_.Scale(top.left + top.width + 5);
    MaxWidth = MinWidth;
    ClosedHeight = metrics_.FrameHeight() + metrics_.Scale(kPanelHeight) + metrics_.StatusBarHeight();
    OpenMinHeight = 5 * std::abs(metrics_.Scale(kPreviewFontHeight)) + ClosedHeight;
}

void MainForm::WMGetMinMaxInfo(MinMaxInfo& info) {
    if (!created_) return;  // during the window's creation the system's bounds hold
    ComputeLayoutMetrics();
    info.maxSize.x = MaxWidth;
    info.maxPosition = {LeftTaskbarEdge(metrics_), TopTaskbarEdge(metrics_)};
    info.minTrackSize = {MinWidth, MinTrackHeight};
    info.maxTrackSize = {MaxWidth, MaxTrackHeight};
}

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
    if (created_ && settings_.Frame.PreviewOn) settings_.PreviewHeight = view_.Height() - OpenMinHeight;
}

void MainForm::ApplyPreview() {
    const bool open = settings_.Frame.PreviewOn;
    // The track heights first, so that the new height is held to them.
    MinTrackHeight = open ? OpenMinHeight : ClosedHeight;
    MaxTrackHeight = open ? MaxOpenHeight(metrics_) : ClosedHeight;
    view_.SetHeight(open ? OpenMinHeight + settings_.PreviewHeight : ClosedHeight);
    view_.ShowPreview(open);
    view_.SetLowered(Control::BtnApercu, open);
    view_.SetHint(Control::BtnApercu, open ? "| Ferme la fenêtre d'aperçu" : "| Ouvre la fenêtre d'aperçu");
    SetEnabled(Control::BtnPolice, open);
    SetEnabled(Control::PoliceItem, open);
    view_.SetImage(Control::BtnApercu, open ? kPreviewOpen : kPreviewClosed);
    // Only a refresh: the text on the clipboard has been seen by the automatic mode already.
    if (open) ClipboardChanged(Notification::Direct);
}

void MainForm::ApplyStayOnTop() {
    view_.SetLowered(Control::BtnTop, settings_.StayOnTop);
    view_.SetTopmost(settings_.StayOnTop);
    view_.SetImage(Control::BtnTop, settings_.StayOnTop ? kInFront : kNotInFront);
}

void MainForm::ApplyFont() {
    const std::string_view font = settings_.FixedFont ? kFixedFont : kProportionalFont;
    view_.SetPreviewFont(font);
    settings_.Frame.RichTextFont = std::string(font);
    SetChecked(Control::PoliceItem, !settings_.FixedFont);
}

void MainForm::ApplyLineWidth() {
    const int inUse = ClampLineWidth(settings_.Frame.Operation.LineWidth);
    const std::string width = std::to_string(inUse);
    view_.SetImage(Control::BtnForme, inUse);
    view_.SetHint(Control::BtnForme, "| Reformate les paragraphes à " + width + " caractères par ligne");
    view_.SetCaption(Control::Option6, "Reformater les lignes à " + width + " caractères");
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
    if (bar && bar->left == -2 && bar->top == -2 && bar->right < bar->bottom) return bar->right;
    return 0;
}

int TopTaskbarEdge(SystemMetrics& metrics) {
    const auto bar = metrics.Taskbar();
    if (bar && bar->left == -2 && bar->top == -2 && bar->bottom < bar->right) return bar->bottom;
    return 0;
}

int MaxOpenHeight(SystemMetrics& metrics) { return metrics.FullScreenHeight() + metrics.CaptionHeight(); }

//--- the settings

namespace {

constexpr std::string_view kProgramKey = "Software\\Vandrell\\Tessarel";
constexpr std::string_view kOptionsKey = "Software\\Vandrell\\Tessarel\\Options";
constexpr std::string_view kPersoKey = "Software\\Vandrell\\Tessarel\\Bouton Perso";
// Window coordinates go no further in either direction.
constexpr int kCoordinateLimit = 32767;
// "Option01" to "Option09" for the menu items 0 to 8.
std::string OptionValue(int n) { return "Option0" + std::to_string(n + 1); }

}  // namespace

void MainForm::LoadSettings() {
    Registry& r = registry_;
    settings_.FixedFont = r.ReadBool(kOptionsKey, "Police", settings_.FixedFont);
    settings_.StayOnTop = r.ReadBool(kOptionsKey, "TopMost", settings_.StayOnTop);
    settings_.Frame.PreviewOn = r.ReadBool(kOptionsKey, "Aperçu", settings_.Frame.PreviewOn);
    // Every stored size and position is brought into the range that a screen can have before
    // any sum is made of it; a position that no screen shows any more (a screen removed since)
    // is then brought back.
    const int top = std::clamp(r.ReadInteger(kOptionsKey, "Top", 0), -kCoordinateLimit, kCoordinateLimit);
    const int left = std::clamp(r.ReadInteger(kOptionsKey, "Left", 0), -kCoordinateLimit, kCoordinateLimit);
    const Rect bounds = view_.Bounds();
    const auto [x, y] = metrics_.VisiblePlace(
        {left, top, left + (bounds.right - bounds.left), top + (bounds.bottom - bounds.top)});
    view_.MoveTo(x, y);
    settings_.PreviewHeight =
        std::clamp(r.ReadInteger(kOptionsKey, "Height", settings_.PreviewHeight), 0, MaxOpenHeight(metrics_));
    settings_.Frame.Operation.LineWidth = r.ReadInteger(kOptionsKey, "Format", settings_.Frame.Operation.LineWidth);
    settings_.Frame.Operation.QuoteSymbol = r.ReadString(kOptionsKey, "Quote", settings_.Frame.Operation.QuoteSymbol);
    for (int n = 0; n <= 8; ++n) SetChecked(OptionItem(n), r.ReadBool(kPersoKey, OptionValue(n), false));
}

void MainForm::SaveSettings() {
    Registry& r = registry_;
    r.WriteString(kProgramKey, "Version", Text::FromCp1252(TES_VERSION));
    r.WriteBool(kOptionsKey, "Police", settings_.FixedFont);
    r.WriteBool(kOptionsKey, "TopMost", settings_.StayOnTop);
    r.WriteBool(kOptionsKey, "Aperçu", settings_.Frame.PreviewOn);
    const Rect bounds = view_.Bounds();
    r.WriteInteger(kOptionsKey, "Top", bounds.top);
    r.WriteInteger(kOptionsKey, "Left", bounds.left);
    // The height of the preview as it was last open.
    if (settings_.Frame.PreviewOn) r.WriteInteger(kOptionsKey, "Height", settings_.PreviewHeight);
    r.WriteInteger(kOptionsKey, "Format", settings_.Frame.Operation.LineWidth);
    r.WriteString(kOptionsKey, "Quote", settings_.Frame.Operation.QuoteSymbol);
    for (int n = 0; n <= 8; ++n) r.WriteBool(kPersoKey, OptionValue(n), Checked(OptionItem(n)));
}

//--- the custom chain

OperationSet MainForm::ChosenOperations() const {
    OperationSet chosen{};
    for (int n = 0; n <= 7; ++n) chosen[static_cast<std::size_t>(n)] = Checked(OptionItem(n));
    return chosen;
}

bool MainForm::AnyChosen() const {
    const OperationSet chosen = ChosenOperations();
    return std::find(chosen.begin(), chosen.end(), true) != chosen.end();
}

void MainForm::UpdatePersoButton() {
    auto on = [&](int n) { return Checked(OptionItem(n)); };
    // An operation that a chosen one performs already is left out.
    if (on(4)) SetChecked(OptionItem(2), false);  // quoted-printable decoding removes soft breaks
    SetEnabled(OptionItem(2), !on(4));
    if (on(6)) SetChecked(OptionItem(1), false);  // reformatting begins by joining lines
    SetEnabled(OptionItem(1), !on(6));
    if (on(1) || on(6)) SetChecked(OptionItem(0), false);  // joining begins by unquoting
    SetEnabled(OptionItem(0), !on(1) && !on(6));

    std::string hint;
    if (AnyChosen()) {
        hint = "| Effectue l'opération du bouton ";
        for (int n = 0; n <= 7; ++n) {
            if (on(n)) hint += " " + std::to_string(n + 1) + " +";
        }
        if (on(8)) {
            hint.resize(hint.size() - 2);
            hint += " (mode automatique)  ";
        }
    } else {
        hint = "| Bouton à personnaliser par son menu  ";
    }
    hint.resize(hint.size() - 2);
    view_.SetHint(Control::BtnPerso, hint);
}

void MainForm::MenuPersoPopup() { SetEnabled(Control::Option8, AnyChosen()); }

void MainForm::BtnPersoClick() {
    if (!AnyChosen()) {
        // In front of the window even when the window stays in front of all others.
        if (settings_.StayOnTop) view_.SetTopmost(false);
        view_.ShowInformation("Information",
                              "Ce bouton vous permet d'effectuer plusieurs opérations d'un seul clic mais il n'est "
                              "pas programmé.\r\nPour le programmer, cliquez dessus avec le bouton droit et cochez "
                              "les options à lui associer.");
        if (settings_.StayOnTop) view_.SetTopmost(true);
        return;
    }
    RunOperations(ChosenOperations());
}

void MainForm::RunAutomaticChain() {
    if (AnyChosen()) RunOperations(ChosenOperations());
}

void MainForm::RunOperations(const OperationSet& chosen) {
    if (!frame_ || Busy()) return;
    // Shown before the clipboard is read: on a large text the read itself takes a moment.
    view_.ShowBusy(true);
    view_.SetStatusText(kWorkingStatus);
    frame_->Run(chosen, [this] { RunEnded(); });
    // Ended at once, or nothing to run (no text, or the read failed): the window is at rest.
    if (!Busy()) ShowAtRest();
}

void MainForm::ShowAtRest() {
    view_.ShowBusy(false);
    view_.SetStatusText(StatusText(hint_));
}

void MainForm::RunEnded() {
    ShowAtRest();
    if (!frame_) return;
    SetEnabled(Control::BtnUndo, frame_->UndoEnabled());
    if (std::exchange(changedWhileBusy_, false)) ClipboardChanged(Notification::System);
}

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
    {
        OperationSet one{};
        one[Index(control) - Index(Control::BtnSupQuote)] = true;
        RunOperations(one);
        break;
    }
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
    case Control::Option8:
        SetChecked(control, !Checked(control));
        UpdatePersoButton();
        break;
    case Control::BtnPerso: BtnPersoClick(); break;
    case Control::BtnAide: help_.Contents(); break;
    case Control::BtnOptions:
        view_.ShowOptions(settings_.Frame.Operation);
        ApplyLineWidth();
        break;
    case Control::BtnAbout: view_.ShowAbout(); break;
    case Control::Edit: break;
    }
    // The undo follows the snapshot.
    if (frame_) SetEnabled(Control::BtnUndo, frame_->UndoEnabled());
}

//--- control states

void MainForm::SetEnabled(Control control, bool enabled) { view_.SetEnabled(control, enabled); }

void MainForm::SetChecked(Control item, bool checked) {
    checked_[Index(item)] = checked;
    view_.SetChecked(item, checked);
}

}  // namespace tes
