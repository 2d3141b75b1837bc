// The main window's logic against fakes of the clipboard, the controls, the clipboard's watch,
// the worker and the system's measures.
#include <gtest/gtest.h>

#include <algorithm>

#include "FakeClipboard.h"
#include "FakeWindow.h"
#include "Notation.h"
#include "WindowLogic.h"

namespace tes::test {
namespace {

// Drives the window's logic as a user and other programs would: the tests click controls and
// change the fake clipboard through form and clipboard, then read what the logic left in the fake
// view, watch, worker and settings. Stored values and the clipboard's starting content are put in
// place before Create, because they have to show as soon as the window exists. A run ends within
// the Click or Copy that starts it, unless worker.hold is set; then it waits for worker.Release.
// The plain tests between the fixture's own check free functions, static rules and the table of
// controls without a window.
class Window : public testing::Test, protected FakeProgram {
protected:
    void Create() { form.Create(); }
    bool Enabled(Control c) { return view.At(c).enabled; }
    // The eight operations, the custom button and the font switches: the buttons that follow
    // the clipboard's content.
    std::vector<bool> ContentButtons() {
        std::vector<bool> states;
        // Buttons are numbered from 1 here, while MenuItem and OperationSet count the same
        // operations from 0.
        for (int n = 1; n <= 8; ++n) states.push_back(Enabled(Button(n)));
        for (Control c : {Control::Custom, Control::Font, Control::FontItem}) states.push_back(Enabled(c));
        return states;
    }
    // Builds the expected list in the order of ContentButtons: nine entries for the eight
    // operations and the custom button, then Font and FontItem, which share one state. The lists
    // are compared whole, so the order and the number of entries must change in both functions
    // together.
    static std::vector<bool> States(bool operations, bool font) {
        std::vector<bool> states(9, operations);
        states.push_back(font);
        states.push_back(font);
        return states;
    }
};

TEST_F(Window, ButtonsFollowTheClipboardsContent) {
    Create();
    EXPECT_EQ(ContentButtons(), States(false, false));  // nothing on the clipboard at start
    clipboard.Copy(T("a"));
    EXPECT_EQ(ContentButtons(), States(true, false));  // the font only with the preview open
    form.Click(Control::PreviewToggle);
    EXPECT_EQ(ContentButtons(), States(true, true));
    // A copy of nullopt stands for a content without text. The preview is still open at this
    // point, so it is the missing text alone that turns the font switches off.
    clipboard.Copy(std::nullopt);
    EXPECT_EQ(ContentButtons(), States(false, false));
    // The buttons that do not depend on the content keep their states.
    for (Control c : {Control::Help, Control::About, Control::Settings, Control::StayOnTop, Control::PreviewToggle})
        EXPECT_TRUE(Enabled(c));
    // Undo follows the operations and not the content: texts have come and gone, but no operation
    // has run yet.
    EXPECT_FALSE(Enabled(Control::Undo));
}

TEST_F(Window, PreviewFollowsTheClipboardOnlyWhileOpen) {
    clipboard.content = T("first");
    // Stored before Create, so that the window comes up with its preview already open and filled.
    Stored("Aperçu", true);
    Create();
    EXPECT_EQ(view.preview, T("first"));
    EXPECT_TRUE(view.previewShown);
    form.Click(Control::PreviewToggle);  // closed
    EXPECT_FALSE(view.previewShown);
    clipboard.Copy(T("second"));
    // The old text stays in the closed preview. A copy made meanwhile is loaded only when the
    // preview is opened again.
    EXPECT_EQ(view.preview, T("first"));
    form.Click(Control::PreviewToggle);  // open again: refreshed
    EXPECT_EQ(view.preview, T("second"));
    clipboard.Copy(std::nullopt);
    // A content without text empties the open preview instead of leaving the last text there.
    EXPECT_EQ(view.preview, Text());
}

TEST_F(Window, OperationsShowOnlyTheirFinalResultInThePreview) {
    Stored("Aperçu", true);
    // The joined line "aaaa bbbb" is 9 characters long, so it fits a width of 10 and the two
    // quoted lines become one.
    Stored("Format", 10);
    Create();
    clipboard.Copy(T(">␣aaaa⏎>␣bbbb"));
    // Counted after the copy, which loads the preview itself, so that only the loads of the
    // operation are measured.
    const int loads = view.previewLoads;
    form.Click(Control::ReformatParagraphs);
    // Exactly one load: an intermediate text shown on the way, or a second load when the program's
    // own write is announced, would make the count grow by more.
    EXPECT_EQ(view.previewLoads, loads + 1);
    EXPECT_EQ(view.preview, T("aaaa␣bbbb"));
    EXPECT_TRUE(Enabled(Control::Undo));
    form.Click(Control::Undo);
    EXPECT_EQ(view.preview, T(">␣aaaa⏎>␣bbbb"));
}

TEST_F(Window, HtmlButtonWritesPlainAndRichText) {
    Create();
    clipboard.Copy(T("&eacute;t&eacute;"));
    form.Click(Control::DecodeHtmlEntities);
    EXPECT_EQ(*clipboard.content, T("été"));
    // RTF gives font sizes in half-points, so \fs22 means 11 points. The space ends the control
    // word, which keeps a longer number such as \fs220 from matching.
    EXPECT_NE(clipboard.richText.find("\\fs22 "), std::string::npos);
    EXPECT_NE(clipboard.richText.find("Arial"), std::string::npos);  // the preview's font
    // The preview is closed, so this button is shown disabled, yet a click passed straight to the
    // logic still switches the font.
    form.Click(Control::Font);
    // The text is already "été" and has no entity left to decode, but the run still writes the
    // rich text, now in the other font.
    form.Click(Control::DecodeHtmlEntities);
    EXPECT_NE(clipboard.richText.find("Courier New"), std::string::npos);
    EXPECT_TRUE(Enabled(Control::Undo));
}

TEST_F(Window, WatchesTheClipboardOncePerChangeAndSkipsWhatItCannotRead) {
    clipboard.content = T("at start");
    Stored("Aperçu", true);
    Create();
    EXPECT_TRUE(watch.started);
    EXPECT_EQ(view.preview, T("at␣start"));  // a first look at start
    const int loads = view.previewLoads;
    // Nothing was copied since the first look, so the notice alone must not load the preview
    // again.
    form.ClipboardChanged(Notification::System);  // the same content announced again
    EXPECT_EQ(view.previewLoads, loads);
    clipboard.Copy(T("a"));
    // Set before the copy, so that the notice of "b" meets a clipboard that cannot be opened. The
    // states checked below are those that "a" left.
    clipboard.refuseOpen = true;
    clipboard.Copy(T("b"));  // cannot read: the buttons and the preview stay
    EXPECT_EQ(ContentButtons(), States(true, true));
    EXPECT_EQ(view.preview, T("a"));
}

TEST_F(Window, ClosingStopsTheWatchBeforeTheSnapshotGoes) {
    Create();
    EXPECT_TRUE(watch.started);
    form.Close();
    EXPECT_FALSE(watch.started);
    // The frame is gone once the window is closed, so whatever arrives later has to cope with a
    // null frame, as the click on Undo below does.
    EXPECT_EQ(form.Frame(), nullptr);
    // Assigned directly, after the watch has stopped, to have a content that neither the late
    // click nor Destroy may change.
    clipboard.content = T("a");
    form.Click(Control::Undo);  // nothing left to use
    form.Destroy();
    EXPECT_EQ(*clipboard.content, T("a"));
}

TEST_F(Window, WhileAnOperationRunsTheWindowSaysSoAndWaits) {
    Stored("Aperçu", true);
    Create();
    // Item 7 adds quote marks and item 8 is the automatic mode. With both ticked, a copy of "a z"
    // becomes "> a z" without a click.
    form.Click(MenuItem(7));  // the custom button and the automatic mode: add quote marks
    form.Click(MenuItem(8));
    clipboard.Copy(T("a␣z"));
    // An ASSERT, because the rest of the test removes the quote mark added here.
    ASSERT_EQ(*clipboard.content, T(">␣a␣z"));
    form.ShowHint(Design(Control::RemoveQuoteMarks).hint);
    // From here on each run waits for Release, which lets the test look at the window while it is
    // busy.
    worker.hold = true;
    form.Click(Control::RemoveQuoteMarks);
    EXPECT_TRUE(view.busy);
    EXPECT_EQ(view.status, kWorkingStatus);
    form.ShowHint(Design(Control::AddQuoteMarks).hint);  // the mouse moves on: the status stays
    EXPECT_EQ(view.status, kWorkingStatus);
    form.Click(Control::AddQuoteMarks);  // ignored
    form.Click(Control::Custom);  // ignored
    // Only the first click's run is waiting: the two clicks made while busy were dropped, not
    // queued for later.
    EXPECT_EQ(worker.Held(), 1u);
    worker.Release();
    EXPECT_FALSE(view.busy);
    EXPECT_EQ(view.status, "Citations supprimées");  // what was done, until the mouse moves on
    form.ShowHint(Design(Control::AddQuoteMarks).hint);
    EXPECT_EQ(view.status, StatusText(Design(Control::AddQuoteMarks).hint));
    // The automatic mode is still on, but it leaves the program's own write alone. Otherwise it
    // would quote the text again and undo the click's work.
    EXPECT_EQ(*clipboard.content, T("a␣z"));
    EXPECT_EQ(view.preview, T("a␣z"));

    // A copy while it works, once it has read: the result is dropped, and the automatic mode
    // runs on the copy once the run has ended.
    clipboard.duringNextRead = [&] {
        // Runs in the middle of the read, so the click's run has the old text in hand when the new
        // copy arrives. Its result would overwrite "b z" if it were still written.
        clipboard.Copy(T("b␣z"));
        // The window is still busy, so the preview does not follow the copy yet.
        EXPECT_EQ(view.preview, T("a␣z"));
    };
    form.Click(Control::AddQuoteMarks);
    // The first Release ends the click's run, which finds itself superseded; only then does the
    // automatic run on "b z" start, and it needs a Release of its own.
    worker.Release();  // the click's run, then the automatic one
    worker.Release();
    // The list covers everything since Create: the automatic run on "a z", the click that removed
    // its quote mark, the dropped run and the automatic run on "b z".
    EXPECT_EQ(view.announced,
              (std::vector<std::string>{"Mode automatique : citations ajoutées", "Citations supprimées",
                                        std::string(kSuperseded), "Mode automatique : citations ajoutées"}));
    EXPECT_EQ(*clipboard.content, T(">␣b␣z"));
    EXPECT_EQ(view.preview, T(">␣b␣z"));
    form.Click(Control::Undo);  // busy too while it works
    EXPECT_TRUE(view.busy);
    worker.Release();
    EXPECT_FALSE(view.busy);
    // Undo goes back to the copied "b z" and not to an earlier text. Its write is the program's
    // own too, so the automatic mode does not add the quote mark again.
    EXPECT_EQ(*clipboard.content, T("b␣z"));
    EXPECT_EQ(view.preview, T("b␣z"));
}

TEST_F(Window, EachButtonsRunSaysWhatItDid) {
    Create();
    const std::pair<Control, const char*> rows[] = {
        {Control::RemoveQuoteMarks, "Citations supprimées"},
        {Control::RemoveLineBreaks, "Retours à la ligne supprimés"},
        {Control::RemoveSoftBreaks, "Signes = de fin de ligne supprimés"},
        {Control::DecodeHtmlEntities, "Caractères HTML remplacés"},
        {Control::DecodeQuotedPrintable, "Caractères Quoted-Printable remplacés"},
        {Control::StripEightBit, "Caractères 8 bits remplacés"},
        {Control::ReformatParagraphs, "Paragraphes reformatés"},
        {Control::AddQuoteMarks, "Signes de citation rajoutés"},
    };
    for (const auto& [button, said] : rows) {
        // A fresh text for each button, so that no row depends on what the one before wrote.
        // Several operations find nothing to change in "> a" and still say their words.
        clipboard.Copy(T(">␣a"));
        form.ShowHint(Design(button).hint);  // the mouse over the button
        form.Click(button);
        // Compared as a whole list, so a run that speaks twice fails as well as one that says the
        // wrong words.
        EXPECT_EQ(view.announced, std::vector<std::string>{said}) << Design(button).label;
        EXPECT_EQ(view.status, said);
        view.announced.clear();
    }
    // With no text there is nothing to run, and nothing to say: the hint stays.
    clipboard.Copy(std::nullopt);
    form.Click(Control::AddQuoteMarks);
    EXPECT_EQ(view.announced, std::vector<std::string>{});
    // AddQuoteMarks is the last row of the table, so its hint is the last one shown. A change in
    // the order of the rows changes the hint expected here.
    EXPECT_EQ(view.status, StatusText(Design(Control::AddQuoteMarks).hint));
    EXPECT_FALSE(view.busy);
}

TEST_F(Window, TheCustomChainSaysWhatItDidAndAFailureSaysWhy) {
    Create();
    struct Case {
        // Positions from 0, one less than the digit of the button's shortcut: item 0 removes quote
        // marks (Ctrl+1), item 6 reformats (Ctrl+7) and item 7 adds quote marks (Ctrl+8).
        std::vector<int> items;  // ticked in the custom button's menu
        bool refuseWrite;
        // One ticked item gives that operation's own words, two or more give the general sentence,
        // and a failure gives its reason whatever was ticked.
        const char* said;
    };
    const Case cases[] = {
        {{0}, false, "Citations supprimées"},
        {{6}, false, "Paragraphes reformatés"},
        {{0, 7}, false, "Opérations effectuées"},
        {{3, 4, 5}, false, "Opérations effectuées"},
        {{7}, true, "Impossible d'ouvrir le Presse-papiers"},
    };
    for (const Case& c : cases) {
        // The items ticked before go first: a chosen reformatting leaves the unquoting greyed.
        for (int item = 0; item < kOperationCount; ++item) {
            // A click turns an item over, so only the ticked ones are clicked. All the cases share
            // one window, and a tick left behind would join the next case's chain.
            if (form.Checked(MenuItem(item))) form.Click(MenuItem(item));
        }
        for (int item : c.items) form.Click(MenuItem(item));
        // The automatic mode is off during the loop, so this copy runs nothing and the only
        // message comes from the custom button.
        clipboard.Copy(T("a"));
        clipboard.refuseWrite = c.refuseWrite;
        view.announced.clear();
        form.Click(Control::Custom);
        EXPECT_EQ(view.announced, std::vector<std::string>{c.said}) << c.said;
        // Writing is allowed again for the next case and for the automatic run after the loop.
        clipboard.refuseWrite = false;
    }
    // The automatic mode says it too, on another program's copy, in its own words.
    form.Click(MenuItem(8));
    view.announced.clear();
    clipboard.Copy(T("b␣z"));
    EXPECT_EQ(view.announced, std::vector<std::string>{"Mode automatique : citations ajoutées"});
    EXPECT_EQ(*clipboard.content, T(">␣b␣z"));
}

TEST(RunMessage, SaysEachOperationsWordsOrWhatWentWrong) {
    for (const OperationInfo& info : kOperations) {
        OperationSet one{};
        // The operations' values start at 1 and the set's positions at 0, hence the minus one.
        one[static_cast<std::size_t>(info.operation) - 1] = true;
        // A default RunEnd stands for a run that went well, so the message is the operation's own
        // words.
        EXPECT_EQ(RunMessage(one, {}), info.done);
        EXPECT_FALSE(info.done.empty());
        EXPECT_EQ(RunMessage(one, {RunEnd::Superseded, {}}), kSuperseded);
        EXPECT_EQ(RunMessage(one, {RunEnd::Failed, "ça n'a pas marché"}), "ça n'a pas marché");
    }
    OperationSet all{};
    all.fill(true);
    EXPECT_EQ(RunMessage(all, {}), kSeveralDone);
}

TEST(PreviewOf, ShowsTheStartOfALargeTextAndItsSize) {
    const Text small = T("a⏎b");
    EXPECT_EQ(PreviewOf(small), small);
    // 300 000 characters, "é" among them: 0.3 MB in UTF-8 (1024 x 1024 bytes each).
    std::string large(300000 - 1, 'x');
    // Byte E9 is "é" in code page 1252 and takes two bytes in UTF-8. The size is thus 299,999 + 2
    // = 300,001 bytes, about 0.29 MB, shown as 0,3.
    large += "\xE9";
    const Text shown = PreviewOf(Text::FromCp1252(large));
    const std::string utf8 = shown.ToUtf8();
    EXPECT_EQ(utf8.substr(0, kPreviewLimit), std::string(kPreviewLimit, 'x'));
    // The text has no line end of its own to imitate, so the notice starts with CR LF.
    EXPECT_EQ(utf8.substr(kPreviewLimit), "\r\n… (aperçu limité : 0,3 Mo au total)");
    // A CR LF at the limit is not cut, the notice's line end takes the form of the text's
    // first one, and a wide text counts its characters in UTF-8.
    const std::string start = std::string(20, 'z') + "\n" + std::string(kPreviewLimit - 22, 'y');
    // The emoji is outside code page 1252, which makes the text a wide one. The 2,197,152 w's
    // alone are about 2.1 MB, and the start brings the total to the 2,3 of the notice.
    const std::string rest = "\r\n\U0001F600" + std::string((1 << 21) + 100000, 'w');
    const Text whole = *Text::FromUtf8(start + rest);
    EXPECT_EQ(PreviewOf(whole).ToUtf8(), start + "\n… (aperçu limité : 2,3 Mo au total)");
    // The same from the text's start alone, as the clipboard gives it, and the whole size.
    const Text begin = *Text::FromUtf8(start + rest.substr(0, 6));
    EXPECT_EQ(PreviewOf(begin, Utf8Size(whole)), PreviewOf(whole));
}

TEST_F(Window, HintsShowInTheStatusBarWithoutTheirBar) {
    Create();
    form.ShowHint(Design(Control::RemoveQuoteMarks).hint);
    // Only the bar in front of the hint is removed; the space after it stays, which is why the
    // status starts with one.
    EXPECT_EQ(view.status, " Supprime les signes > en début de paragraphes");
    form.ShowHint(Design(Control::Automatic).hint);  // a menu item's hint has no bar
    EXPECT_EQ(view.status, " Active automatiquement les options choisies sans appui sur le bouton");
    form.ShowHint("");
    EXPECT_EQ(view.status, "");
    // The button's hint names what the next click will do, so it changes each time the preview
    // opens or closes.
    EXPECT_EQ(view.At(Control::PreviewToggle).hint, "| Ouvre la fenêtre d'aperçu");
    form.Click(Control::PreviewToggle);
    EXPECT_EQ(view.At(Control::PreviewToggle).hint, "| Ferme la fenêtre d'aperçu");
}

TEST(PreviewIgnoresKey, DiscardsOnlyKeysWithCtrlAlone) {
    struct Case {
        unsigned modifiers;
        bool discarded;
    };
    const Case cases[] = {
        {Hotkey::kCtrl, true},                   // Ctrl+C, Ctrl+A
        {Hotkey::kCtrl | Hotkey::kShift, false},  // Ctrl+Shift+End
        {Hotkey::kCtrl | Hotkey::kAlt, false},    // AltGr
        {0, false},                              // arrows
        {Hotkey::kShift, false},
        {Hotkey::kCtrl | Hotkey::kWin, true},     // the Windows key plays no part
    };
    // A key is discarded when Ctrl is down with neither Shift nor Alt. Windows reports AltGr as
    // Ctrl with Alt, so characters typed with it are let through.
    for (const Case& c : cases) EXPECT_EQ(WindowLogic::PreviewIgnoresKey(c.modifiers), c.discarded);
}

TEST(AutomaticRunMessage, SaysWhatRanInAFewWords) {
    OperationSet ran{};
    // Positions 0, 4 and 6 are the removal of quote marks, the Quoted-Printable decoding and the
    // reformatting. The message lists them in that order, in shorter words than the buttons use.
    ran[0] = ran[4] = ran[6] = true;
    EXPECT_EQ(AutomaticRunMessage(ran, RunEnd{RunEnd::Written, {}}),
              "Mode automatique : citations supprimées, décodé, reformaté");
    OperationSet one{};
    one[7] = true;
    EXPECT_EQ(AutomaticRunMessage(one, RunEnd{RunEnd::Written, {}}), "Mode automatique : citations ajoutées");
    // A superseded or failed run gives its bare message, without the words about the automatic
    // mode and whatever the set holds.
    EXPECT_EQ(AutomaticRunMessage(ran, RunEnd{RunEnd::Superseded, {}}), kSuperseded);
    EXPECT_EQ(AutomaticRunMessage(ran, RunEnd{RunEnd::Failed, "Impossible"}), "Impossible");
}

TEST(ToolBar, EveryButtonHasItsNameRoleAndKey) {
    struct Row {
        Control control;
        const char* label;
        Role role;
        // The shortcut as the user reads it, with "Maj" for Shift. The tooltip puts it in brackets
        // after the label, as in "Aide (F1)".
        const char* key;
    };
    const Row rows[] = {
        {Control::Undo, "Annuler la dernière opération", Role::PushButton, "Ctrl+Z"},
        {Control::RemoveQuoteMarks, "Supprimer les signes de citation", Role::PushButton, "Ctrl+1"},
        {Control::RemoveLineBreaks, "Supprimer les retours à la ligne", Role::PushButton, "Ctrl+2"},
        {Control::RemoveSoftBreaks, "Supprimer les signes = de fin de ligne", Role::PushButton, "Ctrl+3"},
        {Control::DecodeHtmlEntities, "Remplacer les caractères HTML codés", Role::PushButton, "Ctrl+4"},
        {Control::DecodeQuotedPrintable, "Remplacer les caractères Quoted-Printable", Role::PushButton, "Ctrl+5"},
        {Control::StripEightBit, "Remplacer les caractères 8 bits", Role::PushButton, "Ctrl+6"},
        {Control::ReformatParagraphs, "Reformater les paragraphes", Role::PushButton, "Ctrl+7"},
        {Control::AddQuoteMarks, "Rajouter les signes de citation", Role::PushButton, "Ctrl+8"},
        {Control::Custom, "Perso : les opérations choisies", Role::PushButton, "Ctrl+9"},
        {Control::Help, "Aide", Role::PushButton, "F1"},
        {Control::About, "À propos de Tessarel", Role::PushButton, "Maj+F1"},
        {Control::Settings, "Réglages", Role::PushButton, "Ctrl+,"},
        {Control::Font, "Police à chasse fixe dans l'aperçu", Role::CheckButton, "Ctrl+Maj+F"},
        {Control::StayOnTop, "Toujours au premier plan", Role::CheckButton, "Ctrl+T"},
        {Control::PreviewToggle, "Aperçu", Role::CheckButton, "Alt+P"},
    };
    int buttons = 0;
    // Counts the tool bar's buttons in the whole table of controls, so a button added there
    // without a row in this test makes it fail.
    for (const ControlDesign& design : kControls) buttons += IsToolBarButton(design.control);
    EXPECT_EQ(buttons, static_cast<int>(std::size(rows)));
    for (const Row& row : rows) {
        const ControlDesign& design = Design(row.control);
        EXPECT_TRUE(IsToolBarButton(row.control)) << row.label;
        EXPECT_EQ(design.label, row.label);
        EXPECT_EQ(design.role, row.role) << row.label;
        EXPECT_EQ(design.shortcut.text, row.key);
        EXPECT_EQ(TooltipOf(row.control), std::string(row.label) + " (" + row.key + ")");
        // A push button is pressed whatever its state; a check button's action turns it over.
        const bool check = row.role == Role::CheckButton;
        EXPECT_EQ(DefaultActionOf(row.control, false), check ? "Cocher" : "Appuyer");
        EXPECT_EQ(DefaultActionOf(row.control, true), check ? "Décocher" : "Appuyer");
        // Each key reaches its button alone.
        EXPECT_EQ(ControlOfShortcut(design.shortcut.key, design.shortcut.modifiers), row.control) << row.key;
    }
    // The modifiers must match exactly: Ctrl+1 has a button, but Ctrl+Shift+1 and 1 alone have
    // none. In the same way F1 and Maj+F1 are taken while Ctrl+F1 is free.
    EXPECT_EQ(ControlOfShortcut('1', Hotkey::kCtrl | Hotkey::kShift), std::nullopt);
    EXPECT_EQ(ControlOfShortcut('1', 0u), std::nullopt);
    EXPECT_EQ(ControlOfShortcut(kKeyF1, Hotkey::kCtrl), std::nullopt);
}

//--- layout

TEST_F(Window, LayoutMeasuresFollowTheFrameAndTheScaling) {
    Create();
    EXPECT_EQ(form.Layout().minWidth, 16 + 635 + 29 + 5);
    // The smallest and the largest width are equal, 685 here, so the window's width is fixed.
    EXPECT_EQ(form.Layout().maxWidth, form.Layout().minWidth);
    EXPECT_EQ(form.Layout().closedHeight, 39 + 48 + 22);
    // The open window needs at least 75 pixels more than the closed one: 109 + 75 = 184.
    EXPECT_EQ(form.Layout().openMinHeight, 5 * 15 + form.Layout().closedHeight);
    metrics.percent = 200;
    // The status bar's height is a measure of its own and is used as given. If the logic scaled it
    // as well, the 44 would count as 88 in the closed height.
    metrics.statusBar = 44;
    form.ScalingChanged();
    // Only the part in brackets doubles with the scaling, and the 16 is taken as the system gives
    // it: 16 + 1338 = 1354. The closed height follows the same rule with its 39: 39 + 96 + 44 =
    // 179.
    EXPECT_EQ(form.Layout().minWidth, 16 + 2 * (635 + 29 + 5));
    EXPECT_EQ(form.Layout().closedHeight, 39 + 96 + 44);
    EXPECT_EQ(form.Layout().openMinHeight, 5 * 30 + form.Layout().closedHeight);
}

TEST_F(Window, MinMaxInfoHoldsTheWidthAndTheTrackHeights) {
    Create();
    // Eight different numbers, so that a field left alone can be told from one that was filled in.
    MinMaxInfo info{{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    form.SizeBounds(info);
    EXPECT_EQ(info.maxSize.x, form.Layout().maxWidth);
    EXPECT_EQ(info.maxSize.y, 2);  // as the system proposes
    EXPECT_EQ(info.minTrackSize.x, form.Layout().minWidth);
    EXPECT_EQ(info.minTrackSize.y, form.Layout().closedHeight);
    // The smallest and the largest height are equal while the preview is closed, so the window
    // cannot be made taller until it opens.
    EXPECT_EQ(info.maxTrackSize.y, form.Layout().closedHeight);
    EXPECT_EQ(info.maxPosition.x, 0);
    form.Click(Control::PreviewToggle);
    form.SizeBounds(info);
    EXPECT_EQ(info.minTrackSize.y, form.Layout().openMinHeight);
    EXPECT_EQ(info.maxTrackSize.y, 1000 + 23);
}

TEST(Taskbar, ProbesFindOnlyABarDockedLeftOrTop) {
    struct Case {
        std::optional<Rect> bar;
        // The bar's inner edge, or 0 when it is docked elsewhere. A left bar also touches the top
        // of the screen, and a top bar its left side, so each probe has to tell the two apart: the
        // bar ending at x = 60 gives 60 and 0, the one ending at y = 30 gives 0 and 30.
        int left, top;
    };
    const Case cases[] = {
        {std::nullopt, 0, 0},
        {Rect{-2, -2, 60, 1026}, 60, 0},   // left
        {Rect{-2, -2, 1282, 30}, 0, 30},   // top
        {Rect{-2, 994, 1282, 1026}, 0, 0}, // bottom
        {Rect{1220, -2, 1282, 1026}, 0, 0} // right
    };
    for (const Case& c : cases) {
        FakeMetrics metrics;
        metrics.taskbar = c.bar;
        EXPECT_EQ(LeftTaskbarEdge(metrics), c.left);
        EXPECT_EQ(TopTaskbarEdge(metrics), c.top);
    }
}

TEST(HitTest, SideEdgesAndCornersMoveTheWindow) {
    // These are the parts of the frame that would change the width, which is fixed. Answered as
    // the caption, they move the window when dragged.
    for (int code : {kHitLeft, kHitRight, kHitTopLeft, kHitTopRight, kHitBottomLeft, kHitBottomRight})
        EXPECT_EQ(WindowLayout::FrameHitTest(code), kHitCaption);
    // The top and bottom edges still resize, and other codes pass through unchanged, 0 and
    // negative ones included. The int{} gives the list a single type beside the plain numbers.
    for (int code : {int{kHitTop}, int{kHitBottom}, int{kHitCaption}, 1, 0, -1}) EXPECT_EQ(WindowLayout::FrameHitTest(code), code);
}

TEST_F(Window, PreviewHeightIsKeptWhileThePreviewIsClosed) {
    Create();
    EXPECT_EQ(view.height, form.Layout().closedHeight);
    form.Click(Control::PreviewToggle);
    EXPECT_EQ(view.height, form.Layout().openMinHeight);
    view.height = form.Layout().openMinHeight + 40;  // the user drags the bottom edge
    form.Resized();
    form.Click(Control::PreviewToggle);
    EXPECT_EQ(view.height, form.Layout().closedHeight);
    // A resize announced while the preview is closed must not replace the height kept for it, or
    // the window would come back at its smallest height.
    form.Resized();
    form.Click(Control::PreviewToggle);
    EXPECT_EQ(view.height, form.Layout().openMinHeight + 40);
    // The setting holds only what exceeds the smallest open height, 40 here and not the whole
    // height.
    EXPECT_EQ(settings.PreviewHeight, 40);
}

TEST_F(Window, TogglesFlipTheirSettingAndShowIt) {
    Create();
    EXPECT_EQ(view.At(Control::StayOnTop).image, kNotInFront);
    form.Click(Control::StayOnTop);
    EXPECT_TRUE(view.topmost);
    EXPECT_TRUE(view.At(Control::StayOnTop).lowered);
    EXPECT_EQ(view.At(Control::StayOnTop).image, kInFront);
    form.Click(Control::StayOnTop);
    EXPECT_FALSE(view.topmost);
    EXPECT_FALSE(view.At(Control::StayOnTop).lowered);

    // The menu item is ticked for the proportional font, so its tick goes away when the fixed one
    // is chosen. It and the Font button turn over the same setting.
    EXPECT_TRUE(view.At(Control::FontItem).checked);
    form.Click(Control::Font);
    EXPECT_EQ(view.previewFont, "Courier New");
    EXPECT_FALSE(view.At(Control::FontItem).checked);
    form.Click(Control::FontItem);
    EXPECT_EQ(view.previewFont, "Arial");
    EXPECT_TRUE(settings.FixedFont == false);

    EXPECT_EQ(view.At(Control::PreviewToggle).image, kPreviewClosed);
    form.Click(Control::PreviewToggle);
    EXPECT_TRUE(view.At(Control::PreviewToggle).lowered);
    EXPECT_EQ(view.At(Control::PreviewToggle).image, kPreviewOpen);
}

TEST_F(Window, OpeningThePreviewWithoutTextKeepsTheFontButtonOff) {
    Create();
    form.Click(Control::PreviewToggle);
    // The font switches need both an open preview and a text. Opening the preview meets only the
    // first condition.
    EXPECT_FALSE(Enabled(Control::Font));
    EXPECT_FALSE(Enabled(Control::FontItem));
    EXPECT_EQ(view.preview, Text());
}

TEST_F(Window, TheWidthShownIsTheWidthInUse) {
    // Stored, brought into the reformatting's range, then changed in the settings dialog.
    struct Case {
        std::int32_t stored;
        std::optional<std::int32_t> ok;  // what the settings dialog stores, if anything
        // 72 and 60 are used as stored, 500 is brought down to 253, and the 85 from the dialog
        // takes the place of the 60 read at the start.
        int shown;
    };
    for (const Case c : {Case{72, {}, 72}, Case{60, {}, 60}, Case{500, {}, 253}, Case{60, 85, 85}}) {
        // A program of its own for each case, because the stored width has to be in the registry
        // before Create reads it.
        FakeProgram program;
        program.registry.WriteInteger("Software\\Vandrell\\Tessarel\\Options", "Format", c.stored);
        program.form.Create();
        if (c.ok) {
            Options options;
            options.LineWidth = *c.ok;
            // What the fake settings dialog hands back as accepted when the button opens it.
            program.view.optionsOk = options;
            program.form.Click(Control::Settings);
        }
        const std::string n = std::to_string(c.shown);
        const auto& button = program.view.At(Control::ReformatParagraphs);
        // The button's image is chosen by the width itself, so the image, the hint and the menu
        // caption must all change together when the width does.
        EXPECT_EQ(button.image, c.shown);
        EXPECT_EQ(button.hint, "| Reformate les paragraphes à " + n + " caractères par ligne");
        EXPECT_EQ(program.view.At(Control::ChainReformatParagraphs).caption, "Reformater les lignes à " + n + " caractères");
    }
}

}  // namespace
}  // namespace tes::test
