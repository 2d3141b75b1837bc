// The main window's logic against fakes of the clipboard, the controls, the viewer chain and
// the system's measures.
#include <gtest/gtest.h>

#include <algorithm>

#include "FakeClipboard.h"
#include "FakeForm.h"
#include "Notation.h"
#include "shell/MainForm.h"

namespace tes::test {
namespace {

// Each test gets its own fakes and form from FakeProgram, but the fixture does not create the
// form. A test therefore sets what must be there at start (clipboard content, settings, next
// viewer) and then calls Create.
class Window : public testing::Test, protected FakeProgram {
protected:
    void Create() { form.FormCreate(); }
    bool Enabled(Control c) { return view.At(c).enabled; }
    // The eight operations, the custom button and the font switches: the buttons that follow
    // the clipboard's content.
    std::vector<bool> ContentButtons() {
        // The order must match States: operations 1 to 8, the custom button, then the two font
        // switches.
        std::vector<bool> states;
        for (int n = 1; n <= 8; ++n) states.push_back(Enabled(OperationButton(n)));
        for (Control c : {Control::BtnPerso, Control::BtnPolice, Control::PoliceItem}) states.push_back(Enabled(c));
        return states;
    }
    // Builds the expected list for ContentButtons. The nine first entries are the eight operations
    // and the custom button, the last two the font button and its menu item. States(true, false)
    // is nine true and two false, so one comparison checks all eleven.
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
    // SetTextBuf brings its own notification to the form, so the buttons follow without a further
    // call.
    clipboard.SetTextBuf(T("a"));
    EXPECT_EQ(ContentButtons(), States(true, false));  // the font only with the preview open
    form.Click(Control::BtnApercu);
    EXPECT_EQ(ContentButtons(), States(true, true));
    // Emptying the fake's content directly notifies nobody. The next line has to deliver the news
    // by hand.
    clipboard.content.reset();
    form.WMDrawClipboard(Notification::System);
    EXPECT_EQ(ContentButtons(), States(false, false));
    // The buttons that do not depend on the content keep their states.
    for (Control c : {Control::BtnAide, Control::BtnAbout, Control::BtnOptions, Control::BtnTop, Control::BtnApercu})
        EXPECT_TRUE(Enabled(c));
    EXPECT_FALSE(Enabled(Control::BtnUndo));
}

TEST_F(Window, PreviewFollowsTheClipboardOnlyWhileOpen) {
    // Content and setting are in place before Create, so the first load of the preview happens
    // during creation.
    clipboard.content = T("first");
    settings.Frame.PreviewOn = true;
    Create();
    EXPECT_EQ(view.preview, T("first"));
    EXPECT_TRUE(view.previewShown);
    form.Click(Control::BtnApercu);  // closed
    EXPECT_FALSE(view.previewShown);
    clipboard.SetTextBuf(T("second"));
    // The form heard of the second copy but did not load it while the preview was closed. Opening
    // it again has to catch up.
    EXPECT_EQ(view.preview, T("first"));
    form.Click(Control::BtnApercu);  // open again: refreshed
    EXPECT_EQ(view.preview, T("second"));
    clipboard.content.reset();
    form.WMDrawClipboard(Notification::System);
    EXPECT_EQ(view.preview, Text());
}

TEST_F(Window, OperationsShowOnlyTheirFinalResultInThePreview) {
    settings.Frame.PreviewOn = true;
    // Without its marks the text is "aaaa bbbb", 9 characters. It fits a width of 10, so the two
    // lines become one.
    settings.Frame.Operation.LineWidth = 10;
    Create();
    clipboard.SetTextBuf(T(">␣aaaa⏎>␣bbbb"));
    // Counted after the copy has been shown, so that the difference is what the click alone loads.
    // Exactly one load means that no intermediate text reached the preview.
    const int loads = view.previewLoads;
    form.Click(Control::BtnForme);
    EXPECT_EQ(view.previewLoads, loads + 1);
    EXPECT_EQ(view.preview, T("aaaa␣bbbb"));
    EXPECT_TRUE(Enabled(Control::BtnUndo));
    form.Click(Control::BtnUndo);
    EXPECT_EQ(view.preview, T(">␣aaaa⏎>␣bbbb"));
}

TEST_F(Window, HtmlButtonWritesThroughTheSurface) {
    Create();
    clipboard.SetTextBuf(T("&eacute;t&eacute;"));
    form.Click(Control::BtnHTML);
    EXPECT_EQ(*clipboard.content, T("été"));
    // The result goes out in a single copy through the surface, and undo must still be offered for
    // it.
    EXPECT_EQ(surface.copies, 1);
    EXPECT_TRUE(Enabled(Control::BtnUndo));
}

TEST_F(Window, EveryNotificationIsPassedOnAndHeldClipboardIsDropped) {
    // Set before Create, because joining the chain is what hands the form its next viewer.
    chain.next = 77;
    Create();
    EXPECT_EQ(form.NextViewer, 77u);
    EXPECT_EQ(chain.changesPassedTo, std::vector<WindowRef>{0});  // the first one, inside the joining
    clipboard.SetTextBuf(T("a"));
    clipboard.refuseOpen = true;
    form.WMDrawClipboard(Notification::System);  // cannot read: the buttons keep their states
    EXPECT_EQ(ContentButtons(), States(true, false));
    // The second 77 is the notification during which the clipboard could not be opened. It is
    // passed on all the same, or the viewers behind this one would miss it.
    EXPECT_EQ(chain.changesPassedTo, (std::vector<WindowRef>{0, 77, 77}));
}

TEST_F(Window, ChainRepairTakesTheFollowerOrPassesTheNewsOn) {
    chain.next = 5;
    Create();
    // Window 9 is not the next viewer, which is 5, so the repair belongs to someone further along.
    form.WMChangeCBChain(9, 10);  // another window leaves: passed on unchanged
    EXPECT_EQ(chain.chainChangesPassed, (std::vector<FakeChain::ChainChange>{{5, 9, 10}}));
    form.WMChangeCBChain(5, 6);  // the next one leaves: its follower takes its place
    EXPECT_EQ(form.NextViewer, 6u);
    // Still the one entry from before: a repair that concerns this link is used here and not
    // passed on.
    EXPECT_EQ(chain.chainChangesPassed.size(), 1u);
    form.WMChangeCBChain(6, 0);  // the last one leaves
    EXPECT_EQ(form.NextViewer, 0u);
}

TEST_F(Window, ClosingLeavesTheChainBeforeTheSnapshotGoes) {
    Create();
    EXPECT_TRUE(chain.joined);
    form.FormClose();
    EXPECT_FALSE(chain.joined);
    // After closing there is no frame left, so every later entry point has to cope with null. The
    // undo click and FormDestroy below run in that state.
    EXPECT_EQ(form.Frame(), nullptr);
    clipboard.content = T("a");
    form.Click(Control::BtnUndo);  // nothing left to use
    form.FormDestroy();
    EXPECT_EQ(*clipboard.content, T("a"));
}

TEST_F(Window, HintsShowInTheStatusBarWithoutTheirBar) {
    Create();
    form.DisplayHint(Design(Control::BtnSupQuote).hint);
    // The design hint has a bar before its text. What follows the bar is shown, its leading space
    // included.
    EXPECT_EQ(view.status, " Supprime les signes > en début de paragraphes");
    form.DisplayHint(Design(Control::Option8).hint);  // a menu item's hint has no bar
    EXPECT_EQ(view.status, " Active automatiquement les options choisies sans appui sur le bouton");
    form.DisplayHint("");
    EXPECT_EQ(view.status, "");
    EXPECT_EQ(view.At(Control::BtnApercu).hint, "| Ouvre la fenêtre d'aperçu");
    form.Click(Control::BtnApercu);
    // The button's hint names what the next click will do, so it changes with each toggle.
    EXPECT_EQ(view.At(Control::BtnApercu).hint, "| Ferme la fenêtre d'aperçu");
}

// Discarding needs Ctrl down with both Shift and Alt up. Windows reports AltGr as Ctrl+Alt, so a
// test for Ctrl alone would also catch keys typed with AltGr.
TEST(EditKeyDown, DiscardsOnlyKeysWithCtrlAlone) {
    struct Case {
        KeyModifiers modifiers;
        bool discarded;
    };
    const Case cases[] = {
        {{.shift = false, .ctrl = true, .alt = false}, true},   // Ctrl+C, Ctrl+A
        {{.shift = true, .ctrl = true, .alt = false}, false},   // Ctrl+Shift+End
        {{.shift = false, .ctrl = true, .alt = true}, false},   // AltGr
        {{.shift = false, .ctrl = false, .alt = false}, false}, // arrows
        {{.shift = true, .ctrl = false, .alt = false}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(MainForm::EditKeyDown(c.modifiers), c.discarded);
}

//--- layout

TEST_F(Window, LayoutMeasuresFollowTheFrameAndTheScaling) {
    Create();
    // This gives 685 at 100 percent. The 16 is not scaled; the other three parts are, so at 200
    // percent the width is 16 + 1338 = 1354.
    EXPECT_EQ(form.MinWidth, 16 + 635 + 29 + 5);
    EXPECT_EQ(form.MaxWidth, form.MinWidth);
    EXPECT_EQ(form.ClosedHeight, 39 + 48 + 22);
    EXPECT_EQ(form.OpenMinHeight, 5 * 15 + form.ClosedHeight);
    metrics.percent = 200;
    metrics.statusBar = 44;
    // The measures are computed once and stored, so changed metrics have no effect until this
    // call. The status bar's 44 is taken as measured, not doubled again: 39 + 96 + 44 = 179.
    form.ComputeLayoutMetrics();
    EXPECT_EQ(form.MinWidth, 16 + 2 * (635 + 29 + 5));
    EXPECT_EQ(form.ClosedHeight, 39 + 96 + 44);
    EXPECT_EQ(form.OpenMinHeight, 5 * 30 + form.ClosedHeight);
}

TEST_F(Window, MinMaxInfoHoldsTheWidthAndTheTrackHeights) {
    Create();
    // No field starts at zero, so a value left alone can be told from one that was written. The 2
    // in maxSize.y survives, while maxPosition.x becomes 0.
    MinMaxInfo info{{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    form.WMGetMinMaxInfo(info);
    EXPECT_EQ(info.maxSize.x, form.MaxWidth);
    EXPECT_EQ(info.maxSize.y, 2);  // as the system proposes
    EXPECT_EQ(info.minTrackSize.x, form.MinWidth);
    EXPECT_EQ(info.minTrackSize.y, form.ClosedHeight);
    // Closed, the lowest and highest track heights are equal, which fixes the height. Open, they
    // differ and the user can drag it.
    EXPECT_EQ(info.maxTrackSize.y, form.ClosedHeight);
    EXPECT_EQ(info.maxPosition.x, 0);
    form.Click(Control::BtnApercu);
    form.WMGetMinMaxInfo(info);
    EXPECT_EQ(info.minTrackSize.y, form.OpenMinHeight);
    EXPECT_EQ(info.maxTrackSize.y, 1000 + 23);
}

TEST(Taskbar, ProbesFindOnlyABarDockedLeftOrTop) {
    struct Case {
        std::optional<Rect> bar;
        int left, top;
    };
    // The bars overhang the screen by 2 pixels, and the result is the bar's inner edge, 60, not
    // its width of 62. A bottom bar also starts at x = -2, so touching the left side is not enough
    // to count as docked left.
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
    for (int code : {kHitLeft, kHitRight, kHitTopLeft, kHitTopRight, kHitBottomLeft, kHitBottomRight})
        EXPECT_EQ(MainForm::WMNCHitTest(code), kHitCaption);
    // The top and bottom edges keep their codes, so the height can still be dragged there. Unknown
    // and negative codes pass through as well.
    for (int code : {int{kHitTop}, int{kHitBottom}, int{kHitCaption}, 1, 0, -1}) EXPECT_EQ(MainForm::WMNCHitTest(code), code);
}

TEST_F(Window, PreviewHeightIsKeptWhileThePreviewIsClosed) {
    Create();
    EXPECT_EQ(view.height, form.ClosedHeight);
    form.Click(Control::BtnApercu);
    EXPECT_EQ(view.height, form.OpenMinHeight);
    view.height = form.OpenMinHeight + 40;  // the user drags the bottom edge
    // Setting the fake's height raises no event, so the resize is reported by hand.
    form.FormResize();
    form.Click(Control::BtnApercu);
    EXPECT_EQ(view.height, form.ClosedHeight);
    // A resize while closed must not be stored. The closed height is 75 below the open minimum,
    // and the kept 40 would be lost.
    form.FormResize();
    form.Click(Control::BtnApercu);
    EXPECT_EQ(view.height, form.OpenMinHeight + 40);
    // What is stored is the part above OpenMinHeight, not the whole height.
    EXPECT_EQ(settings.PreviewHeight, 40);
}

TEST_F(Window, TogglesFlipTheirSettingAndShowIt) {
    Create();
    EXPECT_EQ(view.At(Control::BtnTop).image, kNotInFront);
    form.Click(Control::BtnTop);
    EXPECT_TRUE(view.topmost);
    EXPECT_TRUE(view.At(Control::BtnTop).lowered);
    EXPECT_EQ(view.At(Control::BtnTop).image, kInFront);
    form.Click(Control::BtnTop);
    EXPECT_FALSE(view.topmost);
    EXPECT_FALSE(view.At(Control::BtnTop).lowered);

    EXPECT_TRUE(view.At(Control::PoliceItem).checked);
    // The click acts although the button is disabled here, with no text and the preview closed.
    // The button and the menu item flip the same setting.
    form.Click(Control::BtnPolice);
    EXPECT_EQ(view.previewFont, "Courier New");
    EXPECT_FALSE(view.At(Control::PoliceItem).checked);
    form.Click(Control::PoliceItem);
    EXPECT_EQ(view.previewFont, "Arial");
    EXPECT_TRUE(settings.FixedFont == false);

    EXPECT_EQ(view.At(Control::BtnApercu).image, kPreviewClosed);
    form.Click(Control::BtnApercu);
    EXPECT_TRUE(view.At(Control::BtnApercu).lowered);
    EXPECT_EQ(view.At(Control::BtnApercu).image, kPreviewOpen);
}

TEST_F(Window, OpeningThePreviewWithoutTextKeepsTheFontButtonOff) {
    Create();
    form.Click(Control::BtnApercu);
    // An open preview is half of the condition. Without text on the clipboard the font switches
    // stay off.
    EXPECT_FALSE(Enabled(Control::BtnPolice));
    EXPECT_FALSE(Enabled(Control::PoliceItem));
    EXPECT_EQ(view.preview, Text());
}

TEST_F(Window, TheWidthShownIsTheWidthInUse) {
    // Stored, brought into the reformatting's range, then changed in the settings dialog.
    struct Case {
        std::int32_t stored;
        std::optional<std::int32_t> ok;  // what the settings dialog stores, if anything
        int shown;
    };
    for (const Case c : {Case{72, {}, 72}, Case{60, {}, 60}, Case{500, {}, 253}, Case{60, 85, 85}}) {
        // A new program for each case, as the stored width is read during FormCreate and must be
        // in the registry before it.
        FakeProgram program;
        program.registry.WriteInteger("Software\\Vandrell\\Tessarel\\Options", "Format", c.stored);
        program.form.FormCreate();
        if (c.ok) {
            Options options;
            options.LineWidth = *c.ok;
            // This is what the fake dialog gives back for Ok. In the last case 85 replaces the
            // stored 60.
            program.view.optionsOk = options;
            program.form.Click(Control::BtnOptions);
        }
        const std::string n = std::to_string(c.shown);
        const auto& button = program.view.At(Control::BtnForme);
        // The picture's index is the width itself, so 500 brought down to 253 must show as 253 in
        // the picture, the hint and the menu caption alike.
        EXPECT_EQ(button.image, c.shown);
        EXPECT_EQ(button.hint, "| Reformate les paragraphes à " + n + " caractères par ligne");
        EXPECT_EQ(program.view.At(Control::Option6).caption, "Reformater les lignes à " + n + " caractères");
    }
}

}  // namespace
}  // namespace tes::test
