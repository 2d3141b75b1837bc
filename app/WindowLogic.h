// The main window's logic: creation and closing, its watch on the clipboard, the
// clipboard-change handler and the button states, the hints, the preview's key filter and the
// view toggles, with the measures of Layout.h. It reaches the window, the clipboard, the watch,
// the worker and the system only through the interfaces of Controls.h and Frame.h, so it runs
// the same in the tests.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Autostart.h"
#include "Help.h"
#include "Controls.h"
#include "Hotkey.h"
#include "Layout.h"
#include "TrayMenu.h"
#include "Registry.h"
#include "Frame.h"

namespace tes {

// The settings, with their values at start (before they are loaded).
struct Settings {
    bool FixedFont = false;
    // Minimising or closing hides the window to the notification area; only "Quitter" ends.
    bool KeepInTray = false;
    // The system-wide shortcuts: transform and paste, and the automatic mode's switch; none
    // when unset.
    std::optional<Hotkey> PasteHotkey = kPasteHotkeyDefault;
    std::optional<Hotkey> AutomaticHotkey = kAutomaticHotkeyDefault;
    bool StayOnTop = false;
    // The programs whose copies the automatic mode leaves alone, and the only ones whose copies
    // it runs on (every program's when empty), as ProgramList reads them.
    std::string ExcludedPrograms = std::string(kExcludedProgramsDefault);
    std::string OnlyPrograms = std::string(kOnlyProgramsDefault);
    // Transform and paste puts the content from before back once it has pasted.
    bool RestoreAfterPaste = false;
    std::int32_t PreviewHeight = 0;
    bool PreviewOn = false;
    FrameSettings Frame;  // the operations' settings, as the frame reads them
};

// Who calls the clipboard-change handler: the system, for a change of the clipboard, or the
// window itself, to refresh the preview and the buttons.
enum class Notification { System, Direct };

// The preview shows at most so many characters of a text, and then a line that says how large
// the whole text is; the operations always work on the whole text.
inline constexpr std::size_t kPreviewLimit = 256 * 1024;
// What the preview shows of a text: the text itself up to the limit; beyond it, its first
// kPreviewLimit characters (a CR LF is not cut), a line end and
// "… (aperçu limité : 20,4 Mo au total)", the size of the whole text in UTF-8.
Text PreviewOf(const Text& text);
// The same from the start of a text (at least kPreviewLimit characters and one more, when the
// text is longer) and the whole text's size in UTF-8.
Text PreviewOf(const Text& start, std::size_t utf8Size);
// The status bar's text while an operation runs.
inline constexpr std::string_view kWorkingStatus = "Traitement en cours…";
// What the window says once a run has ended: the words of the operation that ran (see
// OperationInfo::done), or kSeveralDone when the custom chain ran several; the failure's
// message; or kSuperseded when a newer copy won over the result.
std::string RunMessage(const OperationSet& chosen, const RunEnd& end);
inline constexpr std::string_view kSeveralDone = "Opérations effectuées";
inline constexpr std::string_view kSuperseded = "Presse-papiers changé entre-temps : rien n'a été modifié";
// The status bar at rest while the automatic mode is on, and what it says after one of the
// mode's runs: the brief words of the operations that ran, in their order
// ("Mode automatique : citations supprimées, décodé, reformaté"), or what RunMessage says of a
// run that wrote nothing.
inline constexpr std::string_view kAutomaticOnStatus = "Mode automatique : actif";
std::string AutomaticRunMessage(const OperationSet& ran, const RunEnd& end);
// The status bar at rest while the automatic mode is off but has operations to run.
inline constexpr std::string_view kAutomaticPausedStatus = "Mode automatique : en pause";
// What the status bar says of an automatic run whose result was the copy itself.
inline constexpr std::string_view kAutomaticUnchanged = "Mode automatique : rien à modifier";
// What the balloon says under an automatic run's words: a click on it undoes the run.
inline constexpr std::string_view kClickToUndo = "Cliquez ici pour annuler.";
// What a click on that balloon says once the clipboard has changed since the run.
inline constexpr std::string_view kNothingToUndo = "Le Presse-papiers a changé depuis : rien n'a été annulé";
// How long transform and paste waits after its paste before it puts the content from before
// back: the program that pastes reads the clipboard as it handles the keys.
inline constexpr std::chrono::milliseconds kRestoreAfterPasteDelay{1000};

// What "transform and paste" says when the custom button has no operation to run.
inline constexpr std::string_view kPastedUnchanged = "Aucune opération choisie pour le bouton Perso : collé tel quel";
// What the automatic mode's shortcut says when there is nothing for the mode to run.
inline constexpr std::string_view kNothingToAutomate = "Choisissez d'abord les opérations du bouton Perso";

// What the window says when the system refused to start it with Windows, or to stop.
inline constexpr std::string_view kAutostartRefused =
    "Windows a refusé de changer le lancement de Tessarel à l'ouverture de session";


// What the preview shows instead of a content that its program marked as private.
inline constexpr std::string_view kPrivateNotice =
    "(Contenu confidentiel : le programme qui l'a copié demande qu'il ne soit pas affiché.)";

class WindowLogic {
public:
    WindowLogic(TextClipboard& clipboard, Worker& worker, WindowView& view, ClipboardWatch& watch,
             SystemMetrics& metrics, Registry& registry, HelpViewer& help, AutostartEntry& autostart,
             std::string programPath)
        : clipboard_(clipboard), worker_(worker), view_(view), watch_(watch), metrics_(metrics),
          registry_(registry), help_(help), autostart_(autostart), programPath_(std::move(programPath)),
          layout_(metrics) {}

    // Loads the settings, builds the run-time state, applies the view settings and the custom
    // chain's rules, and starts watching the clipboard last, with a first look at what it holds.
    void Create();
    // Saves the settings, closes the help, stops the watch and gives back the undo snapshot;
    // nothing uses the snapshot afterwards. The window closes only once no run is under way.
    void Close();
    void Destroy();

    // A change of the clipboard (once per change: the same content announced again is not a
    // new one), or the window's own refresh. The automatic mode runs on another program's
    // copy, never on this program's own writes; a change that comes while a run is under way
    // is handled once the run has ended.
    void ClipboardChanged(Notification from);
    // Shows a control's hint, or a menu item's, in the status bar (while an operation runs,
    // once it has ended).
    void ShowHint(std::string_view hint);
    // True when the preview must not see the key: Ctrl held without Shift or Alt. The modifiers
    // held are Hotkey::Modifiers.
    static bool PreviewIgnoresKey(unsigned modifiers);

    // The window's measures as they stand (see WindowLayout).
    const LayoutMeasures& Layout() const { return layout_.Measures(); }
    // The system's bounds of the window, once it is created (before, the system's own hold).
    void SizeBounds(MinMaxInfo& info);
    // The window's scaling changed: measured again, its height with them.
    void ScalingChanged();
    void Resized();


    // The settings as they stand written to the registry: at closing, and when the session
    // ends with the program running.
    void SaveSettings();
    // The custom button's menu opens: the automatic mode is offered only with a choice.
    void CustomMenuOpening();
    // A click on the balloon that an automatic run showed: the run is undone, as the undo
    // button does, while the clipboard still holds its result.
    void BalloonClicked();
    // The notification icon's tooltip as it stands.
    std::string CurrentTrayTip() const;

    // A click on a button or a menu item.
    void Click(Control control);
    // A system-wide shortcut, struck in whatever program has the focus: transform and paste
    // runs the custom chain as the button does (one undo step), then pastes its result into
    // that program; the other switches the automatic mode on or off.
    void GlobalShortcutPressed(GlobalShortcut shortcut);

    // Whether another program held a shortcut when the window last asked for it.
    bool ShortcutTaken(GlobalShortcut use) const { return shortcutTaken_[static_cast<std::size_t>(use)]; }
    // The automatic mode is on and has operations to run.
    bool AutomaticActive() const;

    bool Busy() const { return frame_ && frame_->Busy(); }
    bool Created() const { return created_; }
    bool Checked(Control item) const { return checked_[Index(item)]; }
    bool Enabled(Control control) const { return enabled_[Index(control)]; }
    // The notification icon's menu as it stands (see TrayMenuOf).
    std::vector<TrayMenuItem> TrayMenu() const;
    const OperationFrame* Frame() const { return frame_ ? &*frame_ : nullptr; }
    const Settings& CurrentSettings() const { return settings_; }

private:
    static constexpr std::size_t Index(Control c) { return static_cast<std::size_t>(c); }
    void EnableOperations();
    void DisableOperations();
    // The view settings applied: the preview open or closed (the window's height and bounds
    // with it), the window in front, the preview's font; the line width in use shown where the
    // window names it (the reformatting button's picture and hint, the custom button's menu).
    void ApplyPreview();
    void ApplyStayOnTop();
    void ApplyFont();
    void ApplyLineWidth();
    void TogglePreview();
    void ToggleStayOnTop();
    void ToggleFont();
    // The settings in the registry, read once at creation.
    void LoadSettings();
    // The custom chain: its menu's rules and the button's hint, the button's click, and the
    // automatic run on a change of the clipboard, unless the copy is one that the mode leaves
    // alone (see WhyLeftAlone and HoldsInnerSpace): the status bar then says why.
    void UpdateCustomButton();
    void CustomClick();
    void RunAutomaticChain();
    void SetEnabled(Control control, bool enabled);
    void SetChecked(Control item, bool checked);
    void StopWatching();
    // Holds the two system-wide shortcuts as the settings name them, or lets them go. One that
    // cannot be held (another program holds it, or the other command has it too) is announced,
    // and that announcement returned.
    std::string HoldShortcuts();
    void LetShortcutsGo();
    // The settings dialog; Ok's choices take effect at once.
    void EditSettings();
    // The operations ticked in the custom button's menu.
    OperationSet ChosenOperations() const;
    bool AnyChosen() const;
    // Runs operations through the frame, the window showing that it works until they end.
    // Who asked for the run: a click, the automatic mode (its own words when it ends), or
    // transform and paste (a paste once it has written, or at once when there was no text).
    enum class RunBy { Click, AutomaticMode, TransformAndPaste };
    void RunOperations(const OperationSet& chosen, RunBy by = RunBy::Click);
    void RunEnded(const OperationSet& chosen, const RunEnd& end, RunBy by);
    // A balloon that offers nothing: it takes the place of one that offered an undo.
    void SayInBalloon(std::string_view text);
    // What the automatic mode's runs leave alone, with the lists as they stand.
    RunRules AutomaticRules() const;
    // Transform and paste has pasted its result, which the clipboard held at sequence: the
    // content from before goes back after a moment when the settings ask for it.
    void Pasted(std::uint32_t sequence);
    // No busy cursor, and the status bar's hint back.
    void ShowAtRest();
    // The undo, through the frame, the window busy meanwhile.
    void Undo();
    // The status bar with nothing else to say: the hint under the mouse, or the automatic
    // mode's state.
    std::string RestingStatus() const;

    TextClipboard& clipboard_;
    Worker& worker_;
    WindowView& view_;
    ClipboardWatch& watch_;
    SystemMetrics& metrics_;
    Registry& registry_;
    HelpViewer& help_;
    AutostartEntry& autostart_;
    std::string programPath_;  // where this copy's program file is, for starting with Windows
    WindowLayout layout_;
    Settings settings_;
    std::optional<OperationFrame> frame_;  // holds the undo snapshot from creation to closing
    bool created_ = false;
    bool watching_ = false;
    // The clipboard's content last handled, as its sequence number tells it.
    std::optional<std::uint32_t> lastSeen_;
    // The change whose reads failed, and how many times.
    std::pair<std::uint32_t, int> readTries_{0, 0};
    // A change came while a run was under way.
    bool changedWhileBusy_ = false;
    // The clipboard's sequence number once the last automatic run had written, which its
    // balloon offers to undo, and what that run did; none once undone.
    std::optional<std::uint32_t> undoOffered_;
    std::string lastAutomaticRun_;
    // From the start of a run until the frame says that it has ended.
    bool running_ = false;
    std::string hint_;  // the status bar's hint, shown again when a run ends
    std::array<bool, 2> shortcutTaken_{};
    // A shortcut not held at start-up, said again once the automatic mode's first run has said
    // its own message.
    std::string shortcutNotice_;
    std::array<bool, kControlCount> checked_{};
    std::array<bool, kControlCount> enabled_ = [] {
        std::array<bool, kControlCount> all{};
        all.fill(true);
        return all;
    }();
};

}  // namespace tes
