// In-memory stand-ins for the window's controls, the clipboard's watch and the system's
// measures. The view keeps the last state given to each control.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Help.h"
#include "FakeClipboard.h"
#include "Controls.h"
#include "WindowLogic.h"
#include "MemoryRegistry.h"

namespace tes::test {

// The tests' tables name the tool bar's operations by their numbers (1 to 8), and the custom
// button's menu items by their places (0 to 7 the operations, 8 the automatic mode).
inline Control Button(int n) { return ButtonOf(static_cast<Operation>(n)); }
inline Control MenuItem(int n) { return n < kOperationCount ? ChainItemOf(static_cast<Operation>(n + 1)) : Control::Automatic; }

class FakeView : public WindowView {
public:
    struct State {
        bool enabled = true;
        bool checked = false;
        bool lowered = false;
        int image = -1;
        std::string hint;
        std::string caption;
    };
    std::array<State, kControlCount> controls;
    bool previewShown = false;
    std::optional<Text> preview;  // nothing: never loaded
    int previewLoads = 0;
    std::string previewFont = "Arial";
    std::string status;
    int height = 0;
    bool topmost = false;

    FakeView() {
        for (const auto& design : kControls) {
            At(design.control).hint = std::string(design.hint);
            At(design.control).caption = std::string(design.caption);
        }
        At(Control::Undo).enabled = false;
    }
    State& At(Control c) { return controls[static_cast<std::size_t>(c)]; }

    void SetEnabled(Control c, bool enabled) override { At(c).enabled = enabled; }
    void SetChecked(Control c, bool checked) override { At(c).checked = checked; }
    void SetHint(Control c, std::string_view hint) override { At(c).hint = std::string(hint); }
    void SetCaption(Control c, std::string_view caption) override { At(c).caption = std::string(caption); }
    void SetLowered(Control c, bool lowered) override { At(c).lowered = lowered; }
    void SetImage(Control c, int image) override { At(c).image = image; }
    void ShowPreview(bool shown) override { previewShown = shown; }
    void ClearPreview() override { preview = Text(); }
    void LoadPreview(const Text& text) override {
        preview = text;
        ++previewLoads;
    }
    void SetPreviewFont(std::string_view name) override { previewFont = std::string(name); }
    void SetStatusText(std::string_view text) override { status = std::string(text); }
    std::vector<std::string> announced;  // in order
    void Announce(std::string_view text) override {
        status = std::string(text);
        announced.push_back(status);
    }
    bool busy = false;
    void ShowBusy(bool on) override { busy = on; }
    // The system holds the height within the bounds that the window reports.
    std::function<int(int)> bound = [](int h) { return h; };
    void SetHeight(int h) override { height = bound(h); }
    int Height() override { return height; }
    void SetTopmost(bool on) override {
        topmost = on;
        topmostChanges.push_back(on);
    }
    Rect bounds{50, 50, 735, 159};
    Rect Bounds() override { return bounds; }
    void MoveTo(int left, int top) override {
        bounds = {left, top, left + bounds.right - bounds.left, top + bounds.bottom - bounds.top};
    }
    // Each message shown, with whether the window was in front of all others at that moment.
    struct Message {
        std::string title, text;
        bool windowTopmost;
    };
    std::vector<Message> messages;
    std::vector<bool> topmostChanges;
    void ShowInformation(std::string_view title, std::string_view text) override {
        messages.push_back({std::string(title), std::string(text), topmost});
    }
    // What the user does in the settings dialog: nothing (closes it), or Ok with these values.
    std::optional<Options> optionsOk;
    int optionsShown = 0;
    int aboutShown = 0;
    void ShowAbout() override { ++aboutShown; }
    int pastes = 0;
    // Each paste is done at once, and then heard as done.
    void PasteIntoFocusedWindow(std::function<void()> pasted) override {
        ++pastes;
        if (pasted) pasted();
    }
    std::vector<std::string> balloons;
    void ShowBalloon(std::string_view text) override { balloons.emplace_back(text); }
    std::vector<std::string> undoBalloons;
    void ShowUndoBalloon(std::string_view text) override { undoBalloons.emplace_back(text); }
    // Or what the user does in the whole dialog: changes the choices, and whether Ok ends it.
    std::function<bool(SettingsChoices&)> settingsDialog;
    // The shortcuts that the window held while the dialog was open.
    std::array<std::optional<Hotkey>, 2> heldDuringDialog;
    bool ShowOptions(SettingsChoices& choices) override {
        ++optionsShown;
        heldDuringDialog = held;
        if (settingsDialog) return settingsDialog(choices);
        if (optionsOk) choices.operation = *optionsOk;
        return optionsOk.has_value();
    }
    // The system-wide shortcuts that the window holds, by use, and those that other programs
    // hold.
    std::array<std::optional<Hotkey>, 2> held;
    std::vector<Hotkey> heldElsewhere;
    bool HoldShortcut(GlobalShortcut use, const std::optional<Hotkey>& hotkey) override {
        auto& slot = held[static_cast<std::size_t>(use)];
        slot.reset();
        if (hotkey && std::find(heldElsewhere.begin(), heldElsewhere.end(), *hotkey) != heldElsewhere.end()) return false;
        slot = hotkey;
        return true;
    }
};

class FakeHelp : public HelpViewer {
public:
    std::vector<std::string> calls;
    void Contents() override { calls.push_back("contents"); }
    void Topic(int context) override { calls.push_back("topic " + std::to_string(context)); }
    void Quit() override { calls.push_back("quit"); }
};

class FakeWatch : public ClipboardWatch {
public:
    bool started = false;
    void Start() override { started = true; }
    void Stop() override { started = false; }
};

class FakeMetrics : public SystemMetrics {
public:
    int frameWidth = 16, frameHeight = 39, statusBar = 22, percent = 100;
    int fullScreen = 1000, caption = 23;
    std::optional<Rect> taskbar;

    int FrameWidth() override { return frameWidth; }
    int FrameHeight() override { return frameHeight; }
    int StatusBarHeight() override { return statusBar; }
    int Scale(int px) override { return px * percent / 100; }
    int FullScreenHeight() override { return fullScreen; }
    int CaptionHeight() override { return caption; }
    std::optional<Rect> Taskbar() override { return taskbar; }
    // The one screen: 1280 x 1024 at 0, 0. A window is shown when its top-left corner is on it.
    std::pair<int, int> VisiblePlace(const Rect& w) override {
        if (w.left >= 0 && w.left < 1280 && w.top >= 0 && w.top < 1024) return {w.left, w.top};
        return {0, 0};
    }
};

// The system's "start with Windows" value, in memory.
class FakeAutostart : public AutostartEntry {
public:
    std::optional<Text> value;
    bool refuse = false;
    std::optional<Text> Read() override { return value; }
    bool Write(const Text& command) override {
        if (refuse) return false;
        value = command;
        return true;
    }
    bool Remove() override {
        if (refuse) return false;
        value.reset();
        return true;
    }
};
inline constexpr std::string_view kFakeProgramPath = "C:\\Users\\Zoë\\AppData\\Local\\Programs\\Tessarel\\Tessarel.exe";

// The window's logic with its fakes, wired as the system wires the real ones: every change of
// the clipboard calls the change handler, and the height is held to the bounds that the window
// reports.
struct FakeProgram {
    FakeProgram() {
        clipboard.onChange = [this] {
            if (watch.started) form.ClipboardChanged(Notification::System);
        };
        view.bound = [this](int h) { return std::clamp(h, form.Layout().minTrackHeight, form.Layout().maxTrackHeight); };
    }
    FakeProgram(const FakeProgram&) = delete;
    FakeProgram& operator=(const FakeProgram&) = delete;

    FakeClipboard clipboard;
    FakeWorker worker;
    FakeView view;
    FakeWatch watch;
    FakeMetrics metrics;
    MemoryRegistry registry;
    FakeHelp help;
    FakeAutostart autostart;
    WindowLogic form{clipboard, worker, view, watch, metrics, registry, help, autostart, std::string(kFakeProgramPath)};
    // The settings in use: the registry's, once created.
    const Settings& settings = form.CurrentSettings();
    // A setting as the registry holds it before the program starts.
    void Stored(std::string_view name, bool value) { registry.WriteBool(kOptionsKey, name, value); }
    void Stored(std::string_view name, std::int32_t value) { registry.WriteInteger(kOptionsKey, name, value); }
    static constexpr std::string_view kOptionsKey = "Software\\Vandrell\\Tessarel\\Options";
};

}  // namespace tes::test
