// The custom chain, the automatic mode and the settings store, against the fakes.
#include <gtest/gtest.h>

#include <algorithm>

#include "FakeClipboard.h"
#include "FakeWindow.h"
#include "Notation.h"
#include "WindowLogic.h"

namespace tes::test {
namespace {

constexpr std::string_view kOptions = "Software\\Vandrell\\Tessarel\\Options";
constexpr std::string_view kPerso = "Software\\Vandrell\\Tessarel\\Bouton Perso";

// The fakes' program with the helpers of these tests.
struct Program : FakeProgram {
    void Choose(std::initializer_list<int> items) {
        for (int n : items) form.Click(MenuItem(n));
    }
    // Another program copies a text.
    void Copy(std::string_view notation) { clipboard.Copy(T(notation)); }
    const FakeView::State& Item(int n) { return view.At(MenuItem(n)); }
    std::string Hint() { return view.At(Control::Custom).hint; }
};

class Chain : public testing::Test, protected Program {};

//--- the menu and the hint

TEST_F(Chain, MenuRulesLeaveOutWhatAChosenOperationDoesAlready) {
    struct Case {
        std::vector<int> clicks;
        std::array<bool, 3> checked, enabled;  // items 0 to 2
    };
    const Case cases[] = {
        {{0, 1, 2}, {false, true, true}, {false, true, true}},  // joining unquotes
        {{0, 6}, {false, false, false}, {false, false, true}},  // reformatting joins
        {{0, 1, 6, 6}, {false, false, false}, {true, true, true}},  // unticked: enabled, not ticked again
        {{2, 4}, {false, false, false}, {true, true, false}},  // decoding removes soft breaks
        {{2, 4, 4}, {false, false, false}, {true, true, true}},
    };
    for (const Case& c : cases) {
        Program fresh;
        fresh.form.Create();
        for (int n : c.clicks) fresh.form.Click(MenuItem(n));
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(fresh.Item(n).checked, c.checked[static_cast<std::size_t>(n)]) << n;
            EXPECT_EQ(fresh.Item(n).enabled, c.enabled[static_cast<std::size_t>(n)]) << n;
        }
    }
}

TEST_F(Chain, HintNamesTheChosenOperationsWithItsExactSpaces) {
    struct Case {
        std::vector<int> chosen;
        const char* hint;
    };
    const Case cases[] = {
        {{0, 2}, "| Effectue l'opération du bouton  1 + 3"},
        {{0, 2, 8}, "| Effectue l'opération du bouton  1 + 3 (mode automatique)"},
        {{7}, "| Effectue l'opération du bouton  8"},
        {{}, "| Bouton à personnaliser par son menu"},
        {{8}, "| Bouton à personnaliser par son menu"},
    };
    for (const Case& c : cases) {
        Program fresh;
        fresh.form.Create();
        for (int n : c.chosen) fresh.form.Click(MenuItem(n));
        EXPECT_EQ(fresh.Hint(), c.hint);
    }
    form.Create();
    form.ShowHint(Hint());
    EXPECT_EQ(view.status, " Bouton à personnaliser par son menu");
}

TEST_F(Chain, AutomaticModeIsOfferedOnlyWithAChoice) {
    form.Create();
    Choose({8});
    form.CustomMenuOpening();
    EXPECT_FALSE(Item(8).enabled);
    EXPECT_TRUE(Item(8).checked);
    Choose({5});
    form.CustomMenuOpening();
    EXPECT_TRUE(Item(8).enabled);
}

//--- the notification icon's menu

TEST_F(Chain, TheTrayMenuFollowsTheButtonsAndTheAutomaticMode) {
    form.Create();
    auto at = [&](std::size_t i) { return form.TrayMenu().at(i); };
    const auto menu = form.TrayMenu();
    ASSERT_EQ(menu.size(), 17u);
    const std::pair<std::size_t, Control> commands[] = {
        {0, Control::RemoveQuoteMarks}, {7, Control::AddQuoteMarks}, {8, Control::Custom}, {9, Control::Undo},
        {11, Control::Automatic},       {13, Control::ShowWindow},    {14, Control::Settings}, {16, Control::Quit}};
    for (const auto& [i, control] : commands) EXPECT_EQ(menu[i].control, control) << i;
    for (const std::size_t separator : {10u, 12u, 15u}) EXPECT_EQ(menu[separator].control, std::nullopt);
    EXPECT_EQ(menu[0].caption, "Supprimer les signes de citation");
    EXPECT_EQ(menu[11].caption, "Mode automatique");
    EXPECT_EQ(menu[13].caption, "Afficher Tessarel");
    EXPECT_EQ(menu[16].caption, "Quitter");
    // Nothing to work on, nothing to undo, nothing chosen: only the window's commands.
    EXPECT_FALSE(at(0).enabled);
    EXPECT_FALSE(at(9).enabled);
    EXPECT_FALSE(at(11).enabled);
    EXPECT_TRUE(at(13).enabled && at(14).enabled && at(16).enabled);

    Copy(">␣a");
    EXPECT_TRUE(at(0).enabled);
    Choose({0});
    EXPECT_TRUE(at(11).enabled);
    EXPECT_FALSE(at(11).checked);
    EXPECT_EQ(view.At(Control::Custom).image, kAutomaticOff);
    form.Click(Control::Automatic);  // as the menu's item does
    EXPECT_TRUE(at(11).checked);
    EXPECT_EQ(view.At(Control::Custom).image, kAutomaticOn);  // the button's mark
    EXPECT_EQ(view.status, "Mode automatique : actif");
    Copy(">␣b");
    EXPECT_EQ(*clipboard.content, T("b"));
    EXPECT_EQ(view.announced.back(), "Mode automatique : citations supprimées");
    form.Click(Control::RemoveQuoteMarks);  // a button's run says its own words
    EXPECT_EQ(view.announced.back(), "Citations supprimées");
    form.ShowHint("");
    EXPECT_EQ(view.status, "Mode automatique : actif");
    EXPECT_TRUE(at(9).enabled);
    form.Click(Control::Automatic);  // paused
    EXPECT_FALSE(at(11).checked);
    EXPECT_EQ(view.At(Control::Custom).image, kAutomaticOff);
    EXPECT_EQ(view.status, kAutomaticPausedStatus);
    form.Close();
    EXPECT_FALSE(registry.ReadBool(kPerso, "Option09", true));
}

//--- the system-wide shortcuts

TEST_F(Chain, TransformAndPasteRunsTheChainThenPastes) {
    form.Create();
    Copy(">␣a");
    // Nothing chosen: pasted as it is, and said.
    form.GlobalShortcutPressed(GlobalShortcut::TransformAndPaste);
    EXPECT_EQ(view.pastes, 1);
    EXPECT_EQ(view.balloons, std::vector<std::string>{std::string(kPastedUnchanged)});
    EXPECT_EQ(*clipboard.content, T(">␣a"));
    // Chosen: one undo step, then the paste of the result.
    Choose({0, 7});
    form.GlobalShortcutPressed(GlobalShortcut::TransformAndPaste);
    EXPECT_EQ(*clipboard.content, T(">␣a"));  // removed, then added again
    EXPECT_EQ(view.pastes, 2);
    Copy(">␣>␣b");
    form.GlobalShortcutPressed(GlobalShortcut::TransformAndPaste);
    EXPECT_EQ(*clipboard.content, T(">␣b"));
    EXPECT_EQ(view.pastes, 3);
    form.Click(Control::Undo);
    EXPECT_EQ(*clipboard.content, T(">␣>␣b"));
    // A write that fails pastes nothing.
    clipboard.refuseWrite = true;
    form.GlobalShortcutPressed(GlobalShortcut::TransformAndPaste);
    EXPECT_EQ(view.pastes, 3);
    clipboard.refuseWrite = false;
    EXPECT_EQ(view.balloons.size(), 1u);
    // Struck while a run goes on: said at once, where the keys were struck; nothing pasted.
    worker.hold = true;
    form.Click(Control::Custom);
    form.GlobalShortcutPressed(GlobalShortcut::TransformAndPaste);
    EXPECT_EQ(view.balloons.back(), kWorkingStatus);
    worker.Release();
    EXPECT_EQ(view.pastes, 3);
}

TEST_F(Chain, TheWindowHoldsItsShortcutsAndSaysWhichAnotherProgramHolds) {
    const Hotkey ctrlShiftV{Hotkey::kCtrl | Hotkey::kShift, 'V'};
    view.heldElsewhere = {kAutomaticHotkeyDefault, ctrlShiftV};
    form.Create();
    EXPECT_EQ(view.held[0], kPasteHotkeyDefault);
    EXPECT_EQ(view.held[1], std::nullopt);  // the program runs on without it
    EXPECT_FALSE(form.ShortcutTaken(GlobalShortcut::TransformAndPaste));
    EXPECT_TRUE(form.ShortcutTaken(GlobalShortcut::AutomaticMode));
    EXPECT_EQ(view.announced.at(0), "Win+Alt+A : " + std::string(kShortcutTaken));

    // The dialog opens with the settings; the program lets its shortcuts go while it is open,
    // so that its fields hear them; Ok's choices take effect at once.
    view.settingsDialog = [&](SettingsChoices& choices) {
        EXPECT_EQ(choices.pasteHotkey, kPasteHotkeyDefault);
        EXPECT_EQ(choices.automaticHotkey, kAutomaticHotkeyDefault);
        EXPECT_FALSE(choices.keepInTray);
        choices.keepInTray = true;
        choices.pasteHotkey = ctrlShiftV;
        choices.automaticHotkey = Hotkey{Hotkey::kWin | Hotkey::kShift, 'A'};
        choices.operation.LineWidth = 60;
        return true;
    };
    form.Click(Control::Settings);
    EXPECT_EQ(view.heldDuringDialog[0], std::nullopt);
    EXPECT_EQ(view.heldDuringDialog[1], std::nullopt);
    EXPECT_TRUE(settings.KeepInTray);
    EXPECT_EQ(settings.Frame.Operation.LineWidth, 60);
    EXPECT_EQ(view.held[0], std::nullopt);
    EXPECT_TRUE(form.ShortcutTaken(GlobalShortcut::TransformAndPaste));
    EXPECT_EQ(view.held[1], (Hotkey{Hotkey::kWin | Hotkey::kShift, 'A'}));
    EXPECT_FALSE(form.ShortcutTaken(GlobalShortcut::AutomaticMode));

    // Closed without Ok: nothing changes, and the shortcuts are held again as they were.
    view.settingsDialog = [&](SettingsChoices& choices) {
        choices.keepInTray = false;
        choices.automaticHotkey.reset();
        return false;
    };
    form.Click(Control::Settings);
    EXPECT_TRUE(settings.KeepInTray);
    EXPECT_EQ(view.held[1], (Hotkey{Hotkey::kWin | Hotkey::kShift, 'A'}));
    form.Close();
    EXPECT_EQ(view.held[1], std::nullopt);
    EXPECT_TRUE(registry.ReadBool(kOptions, "Tray", false));
    EXPECT_EQ(registry.ReadInteger(kOptions, "HotkeyPaste", 0), 0x00060056);
}

TEST_F(Chain, AShortcutNotHeldIsStillSaidAfterTheFirstAutomaticRunAndOneShortcutServesOneCommand) {
    view.heldElsewhere = {kAutomaticHotkeyDefault};
    registry.WriteBool(kPerso, "Option01", true);
    registry.WriteBool(kPerso, "Option09", true);
    clipboard.Copy(T(">␣a"));
    worker.hold = true;
    form.Create();
    const std::string taken = "Win+Alt+A : " + std::string(kShortcutTaken);
    EXPECT_EQ(view.announced.back(), taken);
    worker.hold = false;
    worker.Release();
    EXPECT_EQ(*clipboard.content, T("a"));
    EXPECT_EQ(view.announced.back(), taken);
    // Both commands given one shortcut: the first holds it; the second is said to have it too,
    // not to be held by another program.
    view.heldElsewhere.clear();
    view.settingsDialog = [&](SettingsChoices& choices) {
        choices.automaticHotkey = choices.pasteHotkey;
        return true;
    };
    form.Click(Control::Settings);
    EXPECT_EQ(view.held[0], kPasteHotkeyDefault);
    EXPECT_EQ(view.held[1], std::nullopt);
    EXPECT_EQ(view.announced.back(), HotkeyText(kPasteHotkeyDefault) + " : " + std::string(kSameShortcut));
    Copy(">␣b");
    EXPECT_EQ(view.announced.back(), "Mode automatique : citations supprimées");  // said once
}

TEST_F(Chain, TheAutomaticShortcutSwitchesTheMode) {
    form.Create();
    form.GlobalShortcutPressed(GlobalShortcut::AutomaticMode);
    EXPECT_FALSE(form.Checked(Control::Automatic));
    EXPECT_EQ(view.balloons, std::vector<std::string>{std::string(kNothingToAutomate)});
    Choose({0});
    form.GlobalShortcutPressed(GlobalShortcut::AutomaticMode);
    EXPECT_TRUE(form.Checked(Control::Automatic));
    Copy(">␣c");
    EXPECT_EQ(*clipboard.content, T("c"));
    form.GlobalShortcutPressed(GlobalShortcut::AutomaticMode);
    EXPECT_FALSE(form.Checked(Control::Automatic));
    Copy(">␣d");
    EXPECT_EQ(*clipboard.content, T(">␣d"));
    form.Close();
    EXPECT_FALSE(registry.ReadBool(kPerso, "Option09", true));
}

//--- the chain run

TEST_F(Chain, RunsInOrderAsOneUndoStepShowingOnlyTheResult) {
    Stored("Aperçu", true);
    form.Create();
    Choose({7, 0});  // adding ticked first, removing second: removing still runs first
    Copy(">␣>␣a⏎>>␣b");
    const int loads = view.previewLoads;
    form.Click(Control::Custom);
    EXPECT_EQ(*clipboard.content, T(">␣a⏎>␣b"));
    EXPECT_EQ(view.previewLoads, loads + 1);  // the final text only
    EXPECT_EQ(view.preview, T(">␣a⏎>␣b"));
    EXPECT_TRUE(settings.PreviewOn);
    EXPECT_FALSE(form.Busy());
    form.Click(Control::Undo);
    EXPECT_EQ(*clipboard.content, T(">␣>␣a⏎>>␣b"));
    form.Click(Control::Undo);
    EXPECT_EQ(*clipboard.content, T(">␣a⏎>␣b"));
}

TEST_F(Chain, JoinsLinesAfterDecodingSoftBreaks) {
    form.Create();
    Choose({1, 4});
    Copy("caf=⏎=E9␣ok");
    form.Click(Control::Custom);
    EXPECT_EQ(*clipboard.content, T("café␣ok"));
    EXPECT_EQ(Hint(), "| Effectue l'opération du bouton  2 + 5");
}

TEST_F(Chain, BreaksLinesInTheFormOfTheTextItStartedFrom) {
    // The first line end, CR LF, goes with its soft break at the first stage; the breaks of
    // the reformatting still take its form.
    Stored("Format", 10);
    form.Create();
    Choose({4, 6, 7});
    Copy("x=⏎y\nbbbb␣cccc␣dddd");
    form.Click(Control::Custom);
    EXPECT_EQ(*clipboard.content, T(">␣xy␣bbbb⏎>␣cccc␣dddd"));
    Copy(">␣de␣l'=\n>␣ann=E9e␣et␣des");
    form.Click(Control::Custom);
    EXPECT_EQ(*clipboard.content, T(">␣de␣l'année\n>␣et␣des"));
}

TEST_F(Chain, AWriteThatFailsLeavesTheCopyAndTheUndo) {
    form.Create();
    Choose({0, 7});
    Copy(">␣>␣a");
    clipboard.failingWrites = kClipboardTries;  // held by another program for longer than is waited
    form.Click(Control::Custom);
    EXPECT_EQ(*clipboard.content, T(">␣>␣a"));
    EXPECT_FALSE(form.Frame()->UndoEnabled());
    form.Click(Control::Custom);
    EXPECT_EQ(*clipboard.content, T(">␣a"));
    form.Click(Control::Undo);
    EXPECT_EQ(*clipboard.content, T(">␣>␣a"));
}

TEST_F(Chain, TheAutomaticModeWaitsForAClipboardManagerThatHoldsEachCopyAMoment) {
    form.Create();
    Choose({0});
    form.Click(Control::Automatic);
    // Each copy read while a clipboard manager holds the clipboard: read again, then worked on.
    for (const char* copy : {">␣a", ">␣b", ">␣c"}) {
        clipboard.failingReads = 3;
        Copy(copy);
        EXPECT_EQ(*clipboard.content, T(copy + 4)) << copy;
    }
    // Held for longer than is waited: said in the status bar; the copy stays as it was.
    clipboard.failingReads = 2 * kClipboardTries;
    Copy(">␣d");
    EXPECT_EQ(*clipboard.content, T(">␣d"));
    EXPECT_EQ(view.announced.back(), ClipboardError().what());
    EXPECT_FALSE(form.Busy());
}

TEST_F(Chain, WithNothingChosenTheMessageShowsInFrontOfTheWindow) {
    Stored("TopMost", true);
    form.Create();
    Copy("x");
    const int writes = clipboard.writes;
    view.topmostChanges.clear();
    form.Click(Control::Custom);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].title, "Information");
    EXPECT_EQ(view.messages[0].text,
              "Ce bouton vous permet d'effectuer plusieurs opérations d'un seul clic mais il n'est pas programmé.\r\n"
              "Pour le programmer, cliquez dessus avec le bouton droit et cochez les options à lui associer.");
    EXPECT_FALSE(view.messages[0].windowTopmost);
    EXPECT_EQ(view.topmostChanges, (std::vector<bool>{false, true}));
    EXPECT_EQ(clipboard.writes, writes);
    EXPECT_FALSE(form.Frame()->UndoEnabled());
}

TEST_F(Chain, WithoutTextNothingRuns) {
    form.Create();
    Choose({7});
    form.Click(Control::Custom);
    EXPECT_FALSE(form.Frame()->UndoEnabled());
    EXPECT_EQ(clipboard.writes, 0);
}

//--- the automatic mode

TEST_F(Chain, AutomaticModeRunsOncePerChangeAndNeverOnItsOwnWrites) {
    Stored("Aperçu", true);
    form.Create();
    Choose({0, 8});
    Copy(">␣a⏎>␣b");
    EXPECT_EQ(*clipboard.content, T("a⏎b"));
    EXPECT_EQ(view.preview, T("a⏎b"));
    EXPECT_EQ(clipboard.writes, 2);  // the copy and the chain's one operation
    form.ClipboardChanged(Notification::System);  // the result announced again: no new copy
    EXPECT_EQ(clipboard.writes, 2);
    form.Click(Control::AddQuoteMarks);   // a click runs the clicked action only
    EXPECT_EQ(clipboard.writes, 3);
    form.Click(Control::Undo);
    EXPECT_EQ(clipboard.writes, 4);
    form.Click(Control::Custom);
    EXPECT_EQ(clipboard.writes, 5);
    form.Click(Control::PreviewToggle);  // closing and opening the preview runs nothing
    form.Click(Control::PreviewToggle);
    EXPECT_EQ(clipboard.writes, 5);
    form.Click(Control::Undo);
    form.Click(Control::Undo);
    EXPECT_EQ(*clipboard.content, T("a⏎b"));
}

TEST_F(Chain, AutomaticModeRunsOnACopyOfTheTextItLastWrote) {
    // Its own writes are known by their mark, not by their text: copied again by another
    // program, the result is a new copy.
    form.Create();
    Choose({7, 8});
    Copy("a␣z");
    EXPECT_EQ(*clipboard.content, T(">␣a␣z"));
    Copy(">␣a␣z");
    EXPECT_EQ(*clipboard.content, T(">␣>␣a␣z"));
    // The program's own content announced again, with a new number: still its own.
    ++clipboard.sequence;
    form.ClipboardChanged(Notification::System);
    EXPECT_EQ(*clipboard.content, T(">␣>␣a␣z"));
}

TEST_F(Chain, AChangeAnnouncedDuringTheReadIsTheOneTheAutomaticModeRunsOn) {
    // The window reads a copied text; before it has it, a newer copy is announced and handled.
    // The older text must not run the chain on top of that result: the undo would then give
    // back the result instead of the copy.
    Stored("Aperçu", true);
    form.Create();
    Choose({0, 8});
    clipboard.duringNextRead = [this] { Copy(">␣new"); };
    Copy(">␣old");
    EXPECT_EQ(*clipboard.content, T("new"));
    EXPECT_EQ(view.preview, T("new"));
    EXPECT_EQ(clipboard.writes, 3);  // two copies and one run of the chain
    form.Click(Control::Undo);
    EXPECT_EQ(*clipboard.content, T(">␣new"));
}

TEST_F(Chain, AutomaticModeRunsOnceAtStartWithThePreviewOpen) {
    registry.WriteBool(kPerso, "Option01", true);
    registry.WriteBool(kPerso, "Option09", true);
    registry.WriteBool(kOptions, "Aperçu", true);
    clipboard.content = T(">␣>␣a");
    form.Create();
    EXPECT_EQ(clipboard.writes, 1);
    EXPECT_EQ(*clipboard.content, T("a"));
    EXPECT_EQ(view.preview, T("a"));
}

TEST_F(Chain, PrivateContentIsNeitherShownNorTransformedByItself) {
    Stored("Aperçu", true);
    form.Create();
    Choose({0, 8});
    clipboard.isPrivate = true;
    const int reads = clipboard.reads;
    Copy(">␣secret");
    EXPECT_EQ(*clipboard.content, T(">␣secret"));
    EXPECT_EQ(clipboard.reads, reads);
    EXPECT_EQ(view.preview, *Text::FromUtf8(kPrivateNotice));
    EXPECT_TRUE(view.At(Control::RemoveQuoteMarks).enabled);
    form.Click(Control::RemoveQuoteMarks);  // asked for: done
    EXPECT_EQ(*clipboard.content, T("secret"));
}

//--- the settings store

TEST_F(Chain, FirstStartKeepsEveryDefault) {
    form.Create();
    EXPECT_EQ(view.previewFont, "Arial");
    EXPECT_FALSE(view.topmost);
    EXPECT_FALSE(view.previewShown);
    EXPECT_EQ(view.bounds.left, 0);
    EXPECT_EQ(view.bounds.top, 0);
    EXPECT_EQ(settings.Frame.Operation.LineWidth, 72);
    EXPECT_EQ(settings.Frame.Operation.QuoteSymbol, T(">␣"));
    for (int n = 0; n <= 8; ++n) EXPECT_FALSE(Item(n).checked);
    EXPECT_FALSE(settings.KeepInTray);
    EXPECT_EQ(settings.PasteHotkey, kPasteHotkeyDefault);
    EXPECT_EQ(settings.AutomaticHotkey, kAutomaticHotkeyDefault);
}

TEST_F(Chain, TheTrayAndTheShortcutsAreStored) {
    // A shortcut set to none stays none; a stored value that is no shortcut reads as none.
    registry.WriteBool(kOptions, "Tray", true);
    registry.WriteInteger(kOptions, "HotkeyPaste", 0);
    registry.WriteInteger(kOptions, "HotkeyAuto", 0x00040041);  // Shift+A
    form.Create();
    EXPECT_TRUE(settings.KeepInTray);
    EXPECT_EQ(settings.PasteHotkey, std::nullopt);
    EXPECT_EQ(settings.AutomaticHotkey, std::nullopt);
    view.settingsDialog = [](SettingsChoices& choices) {
        choices.pasteHotkey = Hotkey{Hotkey::kCtrl | Hotkey::kShift, 'V'};
        return true;
    };
    form.Click(Control::Settings);
    form.Close();
    EXPECT_TRUE(registry.ReadBool(kOptions, "Tray", false));
    EXPECT_EQ(registry.ReadInteger(kOptions, "HotkeyPaste", 0), 0x00060056);
    EXPECT_EQ(registry.ReadInteger(kOptions, "HotkeyAuto", -1), 0);
}

TEST_F(Chain, StoredValuesComeBackAsTheyAre) {
    registry.WriteBool(kOptions, "Police", true);
    registry.values[{std::string(kOptions), "Aperçu"}] = std::uint32_t{5};  // any number but 0 is true
    registry.WriteString(kOptions, "Format", T("60"));                       // a string is no number
    registry.WriteString(kOptions, "Quote", T(""));
    registry.WriteInteger(kOptions, "Left", 100);
    registry.WriteInteger(kOptions, "Top", 200);
    registry.WriteBool(kPerso, "Option05", true);
    registry.WriteBool(kPerso, "Option03", true);
    registry.values[{std::string(kOptions), "Structure"}] = std::uint32_t{2};  // any number but 0 is on
    form.Create();
    EXPECT_EQ(view.previewFont, "Courier New");
    EXPECT_TRUE(view.previewShown);
    EXPECT_EQ(settings.Frame.Operation.LineWidth, 72);
    EXPECT_EQ(settings.Frame.Operation.QuoteSymbol, Text());
    EXPECT_TRUE(settings.Frame.Operation.KeepStructure);
    EXPECT_EQ(view.bounds.left, 100);
    EXPECT_EQ(view.bounds.top, 200);
    EXPECT_TRUE(Item(4).checked);
    EXPECT_FALSE(Item(2).checked);  // corrected by the menu's rules
    EXPECT_FALSE(Item(2).enabled);
    form.Close();
    EXPECT_FALSE(registry.ReadBool(kPerso, "Option03", true));
    EXPECT_EQ(registry.ReadString("Software\\Vandrell\\Tessarel", "Version", Text()), T("2.0.0.0"));
}

TEST_F(Chain, APositionThatNoScreenShowsIsBroughtBack) {
    registry.WriteInteger(kOptions, "Left", 5000);
    registry.WriteInteger(kOptions, "Top", 300);
    form.Create();
    EXPECT_EQ(view.bounds.left, 0);
    EXPECT_EQ(view.bounds.top, 0);
}

TEST_F(Chain, ExtremeStoredSizesAndPositionsAreBroughtIntoRange) {
    // The sums that the layout makes of them stay within range (the sanitizers' build checks),
    // and the window opens within the screen's bounds.
    for (const std::int32_t value : {INT32_MIN, -1, 2147483000, 2147483600, INT32_MAX}) {
        Program fresh;
        for (const char* name : {"Height", "Left", "Top"}) fresh.registry.WriteInteger(kOptions, name, value);
        fresh.registry.WriteBool(kOptions, "Aperçu", true);
        fresh.form.Create();
        EXPECT_GE(fresh.view.height, fresh.form.Layout().openMinHeight) << value;
        EXPECT_LE(fresh.view.height, fresh.form.Layout().maxTrackHeight) << value;
        EXPECT_GE(fresh.settings.PreviewHeight, 0) << value;
        EXPECT_EQ(fresh.view.bounds.left, 0) << value;  // the fake screen starts at 0, 0
        fresh.form.Resized();
        fresh.form.Close();
    }
}

TEST_F(Chain, HeightIsKeptFromTheLastCloseWithThePreviewOpen) {
    form.Create();
    form.Click(Control::PreviewToggle);
    view.height = form.Layout().openMinHeight + 40;
    form.Resized();
    form.Close();
    EXPECT_EQ(registry.ReadInteger(kOptions, "Height", -1), 40);

    Program second;
    second.registry.values = registry.values;
    second.form.Create();
    EXPECT_EQ(second.view.height, second.form.Layout().openMinHeight + 40);
    second.form.Click(Control::PreviewToggle);  // closed at the next close
    second.form.Close();
    EXPECT_EQ(second.registry.ReadInteger(kOptions, "Height", -1), 40);
    EXPECT_FALSE(second.registry.ReadBool(kOptions, "Aperçu", true));
}

TEST_F(Chain, SettingsAreSavedOnceAtCloseAndAFailedWriteIsQuiet) {
    form.Create();
    Choose({3, 8});
    EXPECT_TRUE(registry.values.empty());  // nothing before the close
    registry.failWrites = true;
    form.Close();
    EXPECT_TRUE(registry.values.empty());
}

//--- the settings dialog and the help

TEST_F(Chain, OkStoresTheSettingsAndTheCloseBoxDoesNot) {
    form.Create();
    form.Click(Control::Settings);  // closed with its close box
    EXPECT_EQ(view.optionsShown, 1);
    EXPECT_EQ(settings.Frame.Operation.LineWidth, 72);
    Options chosen;
    chosen.LineWidth = 80;
    chosen.QuoteSymbol = T(">>");
    chosen.KeepStructure = true;
    view.optionsOk = chosen;
    form.Click(Control::Settings);
    Copy("a⏎b");
    form.Click(Control::AddQuoteMarks);
    EXPECT_EQ(*clipboard.content, T(">>a⏎>>b"));
    form.Close();
    EXPECT_EQ(registry.ReadInteger(kOptions, "Format", 0), 80);
    EXPECT_EQ(registry.ReadString(kOptions, "Quote", Text()), T(">>"));
    EXPECT_TRUE(registry.ReadBool(kOptions, "Structure", false));
}

TEST_F(Chain, HelpOpensOnItsContentsAndClosesWithTheWindow) {
    form.Create();
    form.Click(Control::Help);
    form.Close();
    EXPECT_EQ(help.calls, (std::vector<std::string>{"contents", "quit"}));
}

}  // namespace
}  // namespace tes::test
