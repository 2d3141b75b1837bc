#include "WindowLogic.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "Version.h"

namespace tes {

//--- creation and closing

void WindowLogic::Create() {
    layout_.Measure(false);
    LoadSettings();
    frame_.emplace(clipboard_, worker_, settings_.Frame);
    SetEnabled(Control::Undo, false);
    created_ = true;
    ApplyFont();
    ApplyLineWidth();
    // Opening the preview here fills it without running the automatic mode: that runs once,
    // on the first look at the clipboard below.
    ApplyPreview();
    ApplyStayOnTop();
    UpdateCustomButton();
    shortcutNotice_ = HoldShortcuts();
    watch_.Start();
    watching_ = true;
    ClipboardChanged(Notification::System);
    // A shortcut that could not be held is said again after the automatic mode's first run, if
    // one started, which would have said its own message over it.
    if (!running_) shortcutNotice_.clear();
}

void WindowLogic::StopWatching() {
    if (!watching_) return;
    watching_ = false;
    watch_.Stop();
}

void WindowLogic::Close() {
    if (created_) SaveSettings();
    LetShortcutsGo();
    DropFailures([&] { help_.Quit(); });
    // The watch stops first, so that no clipboard change can reach the snapshot once it is
    // given back.
    StopWatching();
    frame_.reset();
}

void WindowLogic::Destroy() { StopWatching(); }

//--- the clipboard's changes

Text PreviewOf(const Text& text) {
    if (text.Length() <= kPreviewLimit) return text;
    return PreviewOf(text, Utf8Size(text));
}

Text PreviewOf(const Text& start, std::size_t utf8) {
    if (start.Length() <= kPreviewLimit) return start;
    std::size_t shown = kPreviewLimit;
    start.Visit([&](auto units) {
        using Unit = typename decltype(units)::value_type;
        if (units[shown - 1] == Unit('\r') && units[shown] == Unit('\n')) --shown;
    });
    // Tenths of a megabyte (1024 x 1024 bytes), rounded, with a decimal comma.
    const std::uint64_t tenths = (static_cast<std::uint64_t>(utf8) * 10 + (1u << 19)) >> 20;
    const std::string notice = "… (aperçu limité : " + std::to_string(tenths / 10) + "," +
                               std::to_string(tenths % 10) + " Mo au total)";
    const std::string_view end = FirstLineEnd(start) == LineEnd::Lf ? "\n" : "\r\n";
    Text shownText = start.Visit([&](auto units) {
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

void WindowLogic::ClipboardChanged(Notification from) {
    std::uint32_t sequence = 0;
    try {
        sequence = clipboard_.SequenceNumber();
        if (from == Notification::System) {
            if (lastSeen_ == sequence) return;
            // The automatic mode waits for the run to end, and so does the preview.
            if (Busy()) {
                changedWhileBusy_ = true;
                return;
            }
        }
        if (clipboard_.HasFormat()) {
            // A content marked private is neither shown nor read; a click still works on it.
            const bool isPrivate = clipboard_.IsPrivate();
            // Once for each change of the clipboard by another program: never on the window's
            // own refreshes, nor on the program's own writes, which carry its mark.
            const bool automatic = from == Notification::System && Checked(Control::Automatic) &&
                                   !clipboard_.IsOwnContent();
            Text text = isPrivate ? *Text::FromUtf8(kPrivateNotice) : Text();
            std::size_t utf8Size = 0;
            // Only what the preview shows is read: the whole of a large text would hold the
            // window up.
            if (!isPrivate && settings_.PreviewOn) utf8Size = clipboard_.GetTextStart(text, kPreviewLimit + 1);
            // Seen only once read: a change that could not be read is read again.
            if (from == Notification::System) lastSeen_ = sequence;
            // A newer change while the text was read: this text is out of date, and the newer
            // change's own notice follows.
            if (clipboard_.SequenceNumber() != sequence) return;
            if (settings_.PreviewOn) view_.LoadPreview(isPrivate ? text : PreviewOf(text, utf8Size));
            EnableOperations();
            if (automatic) RunAutomaticChain();
        } else {
            if (from == Notification::System) lastSeen_ = sequence;
            if (settings_.PreviewOn) view_.ClearPreview();
            DisableOperations();
        }
    } catch (const ClipboardError& error) {
        if (error.Held()) {
            // Held open by another program (a clipboard manager reading the change, say): read
            // again in a moment, and said only once the last try has failed.
            if (from != Notification::System) return;
            if (readTries_.first != sequence) readTries_ = {sequence, 0};
            if (++readTries_.second < kClipboardTries) {
                DropFailures([&] { worker_.After(kClipboardRetryPause, [this] { ClipboardChanged(Notification::System); }); });
                return;
            }
        }
        if (from == Notification::System) lastSeen_ = sequence;
        DropFailures([&] { view_.Announce(error.what()); });
    } catch (...) {
    }
}

void WindowLogic::EnableOperations() {
    for (const OperationInfo& info : kOperations) SetEnabled(ButtonOf(info.operation), true);
    SetEnabled(Control::Custom, true);
    if (settings_.PreviewOn) {
        SetEnabled(Control::Font, true);
        SetEnabled(Control::FontItem, true);
    }
}

void WindowLogic::DisableOperations() {
    for (const OperationInfo& info : kOperations) SetEnabled(ButtonOf(info.operation), false);
    SetEnabled(Control::Custom, false);
    SetEnabled(Control::Font, false);
    SetEnabled(Control::FontItem, false);
}

//--- hints and keys

void WindowLogic::ShowHint(std::string_view hint) {
    hint_ = std::string(hint);
    if (!Busy()) view_.SetStatusText(RestingStatus());
}

std::string WindowLogic::RestingStatus() const {
    if (hint_.empty() && AnyChosen()) {
        return std::string(Checked(Control::Automatic) ? kAutomaticOnStatus : kAutomaticPausedStatus);
    }
    return std::string(StatusText(hint_));
}

bool WindowLogic::PreviewIgnoresKey(unsigned modifiers) {
    return (modifiers & (Hotkey::kCtrl | Hotkey::kShift | Hotkey::kAlt)) == Hotkey::kCtrl;
}

//--- layout

void WindowLogic::SizeBounds(MinMaxInfo& info) {
    if (!created_) return;  // during the window's creation the system's bounds hold
    // The frame's measures may have changed since (a theme, say).
    layout_.Measure(settings_.PreviewOn);
    layout_.Bound(info);
}

void WindowLogic::ScalingChanged() { ApplyPreview(); }

void WindowLogic::Resized() {
    if (created_ && settings_.PreviewOn) settings_.PreviewHeight = layout_.PreviewHeightOf(view_.Height());
}

void WindowLogic::ApplyPreview() {
    const bool open = settings_.PreviewOn;
    // The measures first, the track heights with them, so that the new height is held to them.
    layout_.Measure(open);
    view_.SetHeight(layout_.HeightFor(open, settings_.PreviewHeight));
    view_.ShowPreview(open);
    view_.SetLowered(Control::PreviewToggle, open);
    view_.SetHint(Control::PreviewToggle, open ? "| Ferme la fenêtre d'aperçu" : "| Ouvre la fenêtre d'aperçu");
    SetEnabled(Control::Font, open);
    SetEnabled(Control::FontItem, open);
    view_.SetImage(Control::PreviewToggle, open ? kPreviewOpen : kPreviewClosed);
    // Only a refresh: the text on the clipboard has been seen by the automatic mode already.
    if (open) ClipboardChanged(Notification::Direct);
}

void WindowLogic::ApplyStayOnTop() {
    view_.SetLowered(Control::StayOnTop, settings_.StayOnTop);
    view_.SetTopmost(settings_.StayOnTop);
    view_.SetImage(Control::StayOnTop, settings_.StayOnTop ? kInFront : kNotInFront);
}

void WindowLogic::ApplyFont() {
    const std::string_view font = settings_.FixedFont ? kFixedFont : kProportionalFont;
    view_.SetPreviewFont(font);
    settings_.Frame.RichTextFont = std::string(font);
    SetChecked(Control::FontItem, !settings_.FixedFont);
}

void WindowLogic::ApplyLineWidth() {
    const int inUse = ClampLineWidth(settings_.Frame.Operation.LineWidth);
    const std::string width = std::to_string(inUse);
    view_.SetImage(Control::ReformatParagraphs, inUse);
    view_.SetHint(Control::ReformatParagraphs, "| Reformate les paragraphes à " + width + " caractères par ligne");
    view_.SetCaption(Control::ChainReformatParagraphs, ChainItemCaption(Operation::ReformatParagraphs, inUse));
}

void WindowLogic::TogglePreview() {
    settings_.PreviewOn = !settings_.PreviewOn;
    ApplyPreview();
}

void WindowLogic::ToggleStayOnTop() {
    settings_.StayOnTop = !settings_.StayOnTop;
    ApplyStayOnTop();
}

void WindowLogic::ToggleFont() {
    settings_.FixedFont = !settings_.FixedFont;
    ApplyFont();
}

//--- the settings

namespace {

constexpr std::string_view kOptionsKey = "Software\\Vandrell\\Tessarel\\Options";
constexpr std::string_view kPersoKey = "Software\\Vandrell\\Tessarel\\Bouton Perso";
// Window coordinates go no further in either direction.
constexpr int kCoordinateLimit = 32767;
// The registry value of the automatic mode's item, after the operations' items.
constexpr std::string_view kAutomaticValue = "Option09";

}  // namespace

void WindowLogic::LoadSettings() {
    Registry& r = registry_;
    settings_.FixedFont = r.ReadBool(kOptionsKey, "Police", settings_.FixedFont);
    settings_.StayOnTop = r.ReadBool(kOptionsKey, "TopMost", settings_.StayOnTop);
    settings_.PreviewOn = r.ReadBool(kOptionsKey, "Aperçu", settings_.PreviewOn);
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
        std::clamp(r.ReadInteger(kOptionsKey, "Height", settings_.PreviewHeight), 0, layout_.MaxOpenHeight());
    settings_.Frame.Operation.LineWidth = r.ReadInteger(kOptionsKey, "Format", settings_.Frame.Operation.LineWidth);
    settings_.Frame.Operation.QuoteSymbol = r.ReadString(kOptionsKey, "Quote", settings_.Frame.Operation.QuoteSymbol);
    settings_.Frame.Operation.KeepStructure =
        r.ReadBool(kOptionsKey, "Structure", settings_.Frame.Operation.KeepStructure);
    settings_.KeepInTray = r.ReadBool(kOptionsKey, "Tray", settings_.KeepInTray);
    auto list = [&](std::string_view name, const std::string& fallback) {
        return r.ReadString(kOptionsKey, name, Text::FromUtf8(fallback).value_or(Text())).ToUtf8();
    };
    settings_.ExcludedPrograms = list("ExcludedPrograms", settings_.ExcludedPrograms);
    settings_.OnlyPrograms = list("OnlyPrograms", settings_.OnlyPrograms);
    settings_.RestoreAfterPaste = r.ReadBool(kOptionsKey, "RestoreAfterPaste", settings_.RestoreAfterPaste);
    // An absent value is the default shortcut; 0, or anything that is no shortcut, is none.
    auto hotkey = [&](std::string_view name, const std::optional<Hotkey>& fallback) {
        return FromStored(static_cast<std::uint32_t>(r.ReadInteger(kOptionsKey, name, static_cast<std::int32_t>(ToStored(fallback)))));
    };
    settings_.PasteHotkey = hotkey("HotkeyPaste", settings_.PasteHotkey);
    settings_.AutomaticHotkey = hotkey("HotkeyAuto", settings_.AutomaticHotkey);
    for (const OperationInfo& info : kOperations) {
        SetChecked(ChainItemOf(info.operation), r.ReadBool(kPersoKey, info.chainValue, false));
    }
    SetChecked(Control::Automatic, r.ReadBool(kPersoKey, kAutomaticValue, false));
}

void WindowLogic::SaveSettings() {
    Registry& r = registry_;
    r.WriteString(kProgramKey, "Version", Text::FromCp1252(TES_VERSION));
    r.WriteBool(kOptionsKey, "Police", settings_.FixedFont);
    r.WriteBool(kOptionsKey, "TopMost", settings_.StayOnTop);
    r.WriteBool(kOptionsKey, "Aperçu", settings_.PreviewOn);
    const Rect bounds = view_.Bounds();
    r.WriteInteger(kOptionsKey, "Top", bounds.top);
    r.WriteInteger(kOptionsKey, "Left", bounds.left);
    // The height of the preview as it was last open.
    if (settings_.PreviewOn) r.WriteInteger(kOptionsKey, "Height", settings_.PreviewHeight);
    r.WriteInteger(kOptionsKey, "Format", settings_.Frame.Operation.LineWidth);
    r.WriteString(kOptionsKey, "Quote", settings_.Frame.Operation.QuoteSymbol);
    r.WriteBool(kOptionsKey, "Structure", settings_.Frame.Operation.KeepStructure);
    r.WriteBool(kOptionsKey, "Tray", settings_.KeepInTray);
    r.WriteString(kOptionsKey, "ExcludedPrograms", Text::FromUtf8(settings_.ExcludedPrograms).value_or(Text()));
    r.WriteString(kOptionsKey, "OnlyPrograms", Text::FromUtf8(settings_.OnlyPrograms).value_or(Text()));
    r.WriteBool(kOptionsKey, "RestoreAfterPaste", settings_.RestoreAfterPaste);
    r.WriteInteger(kOptionsKey, "HotkeyPaste", static_cast<std::int32_t>(ToStored(settings_.PasteHotkey)));
    r.WriteInteger(kOptionsKey, "HotkeyAuto", static_cast<std::int32_t>(ToStored(settings_.AutomaticHotkey)));
    for (const OperationInfo& info : kOperations) {
        r.WriteBool(kPersoKey, info.chainValue, Checked(ChainItemOf(info.operation)));
    }
    r.WriteBool(kPersoKey, kAutomaticValue, Checked(Control::Automatic));
    r.Commit();
}

//--- the custom chain

OperationSet WindowLogic::ChosenOperations() const {
    OperationSet chosen{};
    for (const OperationInfo& info : kOperations) {
        chosen[static_cast<std::size_t>(info.operation) - 1] = Checked(ChainItemOf(info.operation));
    }
    return chosen;
}

bool WindowLogic::AnyChosen() const {
    const OperationSet chosen = ChosenOperations();
    return std::find(chosen.begin(), chosen.end(), true) != chosen.end();
}

void WindowLogic::UpdateCustomButton() {
    using enum Operation;
    auto on = [&](Operation operation) { return Checked(ChainItemOf(operation)); };
    // An operation that a chosen one performs already is left out, its item greyed.
    auto includedIn = [&](Operation operation, bool performed) {
        if (performed) SetChecked(ChainItemOf(operation), false);
        SetEnabled(ChainItemOf(operation), !performed);
    };
    includedIn(RemoveSoftBreaks, on(DecodeQuotedPrintable));  // the decoding removes soft breaks
    includedIn(RemoveLineBreaks, on(ReformatParagraphs));     // reformatting begins by joining lines
    includedIn(RemoveQuoteMarks, on(RemoveLineBreaks) || on(ReformatParagraphs));  // joining begins by unquoting

    std::string hint;
    if (AnyChosen()) {
        hint = "| Effectue l'opération du bouton ";
        for (const OperationInfo& info : kOperations) {
            if (on(info.operation)) hint += " " + std::to_string(static_cast<int>(info.operation)) + " +";
        }
        if (Checked(Control::Automatic)) {
            hint.resize(hint.size() - 2);
            hint += " (mode automatique)  ";
        }
    } else {
        hint = "| Bouton à personnaliser par son menu  ";
    }
    hint.resize(hint.size() - 2);
    view_.SetHint(Control::Custom, hint);
    view_.SetImage(Control::Custom, AutomaticActive() ? kAutomaticOn : kAutomaticOff);
}

bool WindowLogic::AutomaticActive() const { return Checked(Control::Automatic) && AnyChosen(); }

void WindowLogic::CustomMenuOpening() { SetEnabled(Control::Automatic, AnyChosen()); }

void WindowLogic::CustomClick() {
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

void WindowLogic::RunAutomaticChain() {
    if (!AnyChosen()) return;
    RunOperations(ChosenOperations(), RunBy::AutomaticMode);
}

namespace {

std::optional<std::string> UnlessItHoldsSpace(const Text& text) {
    if (HoldsInnerSpace(text)) return std::nullopt;
    return std::string(kOneWordLeftAlone);
}

}  // namespace

RunRules WindowLogic::AutomaticRules() const {
    RunRules rules;
    // Asked on the worker: the lists go with the rules, as they stand at the change.
    rules.byOrigin = [excluded = ProgramList(settings_.ExcludedPrograms),
                      only = ProgramList(settings_.OnlyPrograms)](const CopyOrigin& origin) {
        return WhyLeftAlone(origin, excluded, only);
    };
    rules.byText = UnlessItHoldsSpace;
    rules.writeOnlyChanges = true;
    return rules;
}

void WindowLogic::SayInBalloon(std::string_view text) {
    // The balloon that offered an undo is gone: a click on this one undoes nothing.
    undoOffered_.reset();
    view_.ShowBalloon(text);
}

void WindowLogic::BalloonClicked() {
    if (!undoOffered_ || !frame_) return;
    bool same = false;
    DropFailures([&] { same = clipboard_.SequenceNumber() == *undoOffered_; });
    if (!same || !frame_->UndoEnabled()) {
        undoOffered_.reset();
        return SayInBalloon(kNothingToUndo);
    }
    if (Busy()) return SayInBalloon(kWorkingStatus);
    undoOffered_.reset();
    Undo();
}

std::string WindowLogic::CurrentTrayTip() const {
    return TrayTip(AutomaticActive(), lastAutomaticRun_);
}

void WindowLogic::RunOperations(const OperationSet& chosen, RunBy by) {
    if (!frame_ || Busy()) return;
    // Shown before the clipboard is read: on a large text the read itself takes a moment.
    view_.ShowBusy(true);
    view_.SetStatusText(kWorkingStatus);
    running_ = true;
    frame_->Run(chosen, [this, chosen, by](const RunEnd& end) { RunEnded(chosen, end, by); },
                by == RunBy::AutomaticMode ? AutomaticRules() : RunRules{});
    // Nothing to run (no text): the window is at rest again, with nothing to say; what is on
    // the clipboard is pasted as it is.
    if (running_ && !Busy()) {
        running_ = false;
        ShowAtRest();
        if (by == RunBy::TransformAndPaste) view_.PasteIntoFocusedWindow();
    }
}

void WindowLogic::Undo() {
    if (!frame_ || Busy() || !frame_->UndoEnabled()) return;
    view_.ShowBusy(true);
    frame_->Undo([this] {
        view_.ShowBusy(false);
        if (!frame_) return;
        SetEnabled(Control::Undo, frame_->UndoEnabled());
        // The undo's own write, heard while it was busy: the preview follows it.
        if (std::exchange(changedWhileBusy_, false)) ClipboardChanged(Notification::System);
    });
    if (!Busy()) view_.ShowBusy(false);  // it could not start
}

void WindowLogic::ShowAtRest() {
    view_.ShowBusy(false);
    view_.SetStatusText(RestingStatus());
}

std::string RunMessage(const OperationSet& chosen, const RunEnd& end) {
    switch (end.kind) {
    case RunEnd::Failed:
    case RunEnd::LeftAlone: return end.message;
    case RunEnd::Superseded: return std::string(kSuperseded);
    case RunEnd::Unchanged:
    case RunEnd::Written: break;
    }
    if (std::count(chosen.begin(), chosen.end(), true) != 1) return std::string(kSeveralDone);
    const auto one = static_cast<int>(std::find(chosen.begin(), chosen.end(), true) - chosen.begin()) + 1;
    return std::string(Info(static_cast<Operation>(one)).done);
}

namespace {

// The brief words of the operations that ran, in their order: "citations supprimées, décodé".
std::string BriefWords(const OperationSet& ran) {
    std::string words;
    const char* separator = "";
    for (const OperationInfo& info : kOperations) {
        if (!ran[static_cast<std::size_t>(info.operation) - 1]) continue;
        words += separator;
        words += info.brief;
        separator = ", ";
    }
    return words;
}

}  // namespace

std::string AutomaticRunMessage(const OperationSet& ran, const RunEnd& end) {
    if (end.kind == RunEnd::Unchanged) return std::string(kAutomaticUnchanged);
    if (end.kind != RunEnd::Written) return RunMessage(ran, end);
    return "Mode automatique : " + BriefWords(ran);
}

void WindowLogic::RunEnded(const OperationSet& chosen, const RunEnd& end, RunBy by) {
    running_ = false;
    view_.ShowBusy(false);
    if (by != RunBy::AutomaticMode) {
        view_.Announce(RunMessage(chosen, end));
    } else if (end.kind == RunEnd::LeftAlone || end.kind == RunEnd::Unchanged) {
        // Nothing happened to the copy: said only where the window shows it.
        view_.SetStatusText(AutomaticRunMessage(chosen, end));
    } else {
        const std::string message = AutomaticRunMessage(chosen, end);
        view_.Announce(message);
        if (end.kind == RunEnd::Written) {
            undoOffered_ = end.sequence;
            lastAutomaticRun_ = message;
            // The same words, as a sentence of their own.
            std::string balloon = BriefWords(chosen);
            if (!balloon.empty()) balloon[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(balloon[0])));
            view_.ShowUndoBalloon(balloon + ".\n" + std::string(kClickToUndo));
        }
    }
    if (by == RunBy::TransformAndPaste && end.kind == RunEnd::Written) {
        view_.PasteIntoFocusedWindow([this, sequence = end.sequence] { Pasted(sequence); });
    }
    if (!shortcutNotice_.empty()) view_.Announce(std::exchange(shortcutNotice_, {}));
    if (!frame_) return;
    SetEnabled(Control::Undo, frame_->UndoEnabled());
    if (std::exchange(changedWhileBusy_, false)) ClipboardChanged(Notification::System);
}

void WindowLogic::Pasted(std::uint32_t sequence) {
    if (!settings_.RestoreAfterPaste) return;
    DropFailures([&] {
        worker_.After(kRestoreAfterPasteDelay, [this, sequence] {
            // Only the result goes: a copy made since stays, and so does a result already undone.
            bool same = false;
            DropFailures([&] { same = clipboard_.SequenceNumber() == sequence; });
            if (same && frame_ && frame_->UndoEnabled()) Undo();
        });
    });
}

//--- the system-wide shortcuts

void WindowLogic::GlobalShortcutPressed(GlobalShortcut shortcut) {
    if (!created_) return;
    // Struck elsewhere, where the status bar may not show: said where the keys were struck.
    if (Busy()) return SayInBalloon(kWorkingStatus);
    if (shortcut == GlobalShortcut::AutomaticMode) {
        if (!AnyChosen() && !Checked(Control::Automatic)) return SayInBalloon(kNothingToAutomate);
        Click(Control::Automatic);
        return;
    }
    if (!AnyChosen()) {
        SayInBalloon(kPastedUnchanged);
        view_.PasteIntoFocusedWindow();
        return;
    }
    RunOperations(ChosenOperations(), RunBy::TransformAndPaste);
}

std::string WindowLogic::HoldShortcuts() {
    std::string notice;
    // sameAsFirst: the other command has this shortcut too, and holds it.
    auto hold = [&](GlobalShortcut use, const std::optional<Hotkey>& hotkey, bool sameAsFirst) {
        const bool held = view_.HoldShortcut(use, sameAsFirst ? std::nullopt : hotkey) && !sameAsFirst;
        shortcutTaken_[static_cast<std::size_t>(use)] = hotkey && !held;
        if (hotkey && !held) {
            notice = HotkeyText(hotkey) + " : " + std::string(sameAsFirst ? kSameShortcut : kShortcutTaken);
            view_.Announce(notice);
        }
    };
    hold(GlobalShortcut::TransformAndPaste, settings_.PasteHotkey, false);
    hold(GlobalShortcut::AutomaticMode, settings_.AutomaticHotkey,
         settings_.AutomaticHotkey && settings_.AutomaticHotkey == settings_.PasteHotkey);
    return notice;
}

void WindowLogic::LetShortcutsGo() {
    view_.HoldShortcut(GlobalShortcut::TransformAndPaste, std::nullopt);
    view_.HoldShortcut(GlobalShortcut::AutomaticMode, std::nullopt);
}

//--- the settings dialog

void WindowLogic::EditSettings() {
    const bool startsWithWindows = StartsWithWindows(autostart_, programPath_);
    SettingsChoices choices{settings_.Frame.Operation, settings_.KeepInTray,   settings_.PasteHotkey,
                            settings_.AutomaticHotkey, startsWithWindows,     settings_.ExcludedPrograms,
                            settings_.OnlyPrograms,    settings_.RestoreAfterPaste};
    // The dialog's shortcut fields hear every key, the program's own shortcuts among them, and
    // tell whether another program holds the one typed: the program lets its own go meanwhile.
    LetShortcutsGo();
    if (view_.ShowOptions(choices)) {
        settings_.Frame.Operation = std::move(choices.operation);
        settings_.KeepInTray = choices.keepInTray;
        settings_.PasteHotkey = choices.pasteHotkey;
        settings_.AutomaticHotkey = choices.automaticHotkey;
        settings_.ExcludedPrograms = std::move(choices.excludedPrograms);
        settings_.OnlyPrograms = std::move(choices.onlyPrograms);
        settings_.RestoreAfterPaste = choices.restoreAfterPaste;
        if (choices.startWithWindows != startsWithWindows &&
            !SetStartWithWindows(autostart_, programPath_, choices.startWithWindows)) {
            view_.Announce(kAutostartRefused);
        }
    }
    if (!created_) return;
    HoldShortcuts();
    ApplyLineWidth();
}

//--- clicks

void WindowLogic::Click(Control control) {
    if (!created_) return;
    switch (control) {
    case Control::Undo: Undo(); break;
    case Control::RemoveQuoteMarks:
    case Control::RemoveLineBreaks:
    case Control::RemoveSoftBreaks:
    case Control::DecodeHtmlEntities:
    case Control::DecodeQuotedPrintable:
    case Control::StripEightBit:
    case Control::ReformatParagraphs:
    case Control::AddQuoteMarks: {
        OperationSet one{};
        one[static_cast<std::size_t>(*OperationOf(control)) - 1] = true;
        RunOperations(one);
        break;
    }
    case Control::Font:
    case Control::FontItem: ToggleFont(); break;
    case Control::StayOnTop: ToggleStayOnTop(); break;
    case Control::PreviewToggle: TogglePreview(); break;
    case Control::ChainRemoveQuoteMarks:
    case Control::ChainRemoveLineBreaks:
    case Control::ChainRemoveSoftBreaks:
    case Control::ChainDecodeHtmlEntities:
    case Control::ChainDecodeQuotedPrintable:
    case Control::ChainStripEightBit:
    case Control::ChainReformatParagraphs:
    case Control::ChainAddQuoteMarks:
    case Control::Automatic:
        SetChecked(control, !Checked(control));
        UpdateCustomButton();
        if (!Busy()) view_.SetStatusText(RestingStatus());
        break;
    case Control::Custom: CustomClick(); break;
    case Control::Help: help_.Contents(); break;
    case Control::Settings: EditSettings(); break;
    case Control::About: view_.ShowAbout(); break;
    case Control::Preview: break;
    // The notification icon's own commands: the window shows itself or ends.
    case Control::ShowWindow:
    case Control::Quit: break;
    }
    // The undo follows the snapshot.
    if (frame_) SetEnabled(Control::Undo, frame_->UndoEnabled());
}

//--- control states

void WindowLogic::SetEnabled(Control control, bool enabled) {
    enabled_[Index(control)] = enabled;
    view_.SetEnabled(control, enabled);
}

std::vector<TrayMenuItem> WindowLogic::TrayMenu() const {
    return TrayMenuOf([this](Control control) { return Enabled(control); }, Checked(Control::Automatic), AnyChosen());
}

void WindowLogic::SetChecked(Control item, bool checked) {
    checked_[Index(item)] = checked;
    view_.SetChecked(item, checked);
}

}  // namespace tes
