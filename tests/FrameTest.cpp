// The operation frame and the undo, against the in-memory clipboard.
#include <gtest/gtest.h>

#include <vector>

#include "FakeClipboard.h"
#include "Notation.h"
#include "text/Frame.h"

namespace tes::test {
namespace {

// Drives the operation frame through its button handlers and looks at what is left on the
// clipboard and in the undo snapshot. An operation keeps the content it found, then writes its
// result; an undo exchanges the clipboard with that snapshot. Because the fake clipboard calls
// onChange inside each write, a hook set before a click sees the frame's busy flag and the preview
// setting as they stand at that moment. Between clicks the tests set the clipboard's fields
// directly, which counts as no write and notifies nobody. The first test pins down the fake
// itself.
TEST(FakeClipboard, NotifiesInsideTheWriteAndCanRefuse) {
    FakeClipboard clipboard;
    std::vector<std::string> seen;
    clipboard.onChange = [&] { seen.push_back(std::string(clipboard.content->Bytes())); };
    clipboard.SetTextBuf(T("a"));
    EXPECT_EQ(seen, std::vector<std::string>{"a"});
    Text buffer = T("kept");
    clipboard.content.reset();
    // Zero is also the answer for an empty text; HasFormat tells the two apart. With no text the
    // buffer is left untouched.
    EXPECT_EQ(clipboard.GetTextBuf(buffer), 0u);
    EXPECT_EQ(buffer, T("kept"));
    clipboard.refuseOpen = true;
    EXPECT_THROW(clipboard.GetTextBuf(buffer), ClipboardError);
    EXPECT_THROW(clipboard.SetTextBuf(buffer), ClipboardError);
}

// GoogleTest builds a new fixture for each test, so no snapshot or setting carries over from one
// to the next.
class Frame : public testing::Test {
protected:
    // The clipboard and the settings come before the surface and the frame that are built on them.
    // Members are constructed in this order and destroyed in reverse, so a reference never
    // outlives its object.
    FakeClipboard clipboard;
    // Shared with the frame: tests change it after the frame is built, and the frame switches
    // PreviewOn in it.
    FrameSettings settings;
    FakeSurface surface{clipboard};
    OperationFrame frame{clipboard, surface, settings};
};

TEST_F(Frame, UndoAlternatesBetweenTheTwoTexts) {
    clipboard.content = T(">␣a⏎>␣b");
    EXPECT_FALSE(frame.UndoEnabled());
    frame.BtnSupQuoteClick();
    EXPECT_EQ(*clipboard.content, T("a⏎b"));
    EXPECT_TRUE(frame.UndoEnabled());
    EXPECT_EQ(frame.UndoBuffer().text, T(">␣a⏎>␣b"));
    // Each undo puts the content it replaces into the snapshot, so a second undo acts as a redo
    // and the two texts go on alternating.
    for (const char* expected : {">␣a⏎>␣b", "a⏎b", ">␣a⏎>␣b"}) {
        frame.BtnUndoClick();
        EXPECT_EQ(*clipboard.content, T(expected));
    }
    EXPECT_FALSE(frame.Busy());
}

TEST_F(Frame, BusyIsSetWhileItsOwnWriteIsNotified) {
    clipboard.content = T("x");
    std::vector<bool> busyAtChange;
    clipboard.onChange = [&] { busyAtChange.push_back(frame.Busy()); };
    frame.BtnQuoteClick();
    frame.BtnUndoClick();
    frame.BtnFormeClick();
    // Five notifications: one for the quoting, one for the undo and three for the reformatting,
    // which writes after each of its steps.
    EXPECT_EQ(busyAtChange, std::vector<bool>(5, true));
    EXPECT_FALSE(frame.Busy());
}

TEST_F(Frame, WithoutTextNothingHappens) {
    // Operations are numbered from 1, so this clicks every one of them, HTML decoding included.
    for (int op = 1; op <= kOperationCount; ++op) frame.Click(static_cast<Operation>(op));
    EXPECT_EQ(clipboard.writes, 0);
    EXPECT_FALSE(clipboard.content);
    EXPECT_FALSE(frame.UndoEnabled());
    EXPECT_FALSE(frame.Busy());
}

TEST_F(Frame, EmptyTextIsATextLikeAnyOther) {
    clipboard.content = T("");
    frame.BtnQuoteClick();
    // An empty text is one empty line and gets a mark. This differs from a clipboard without text,
    // where a click does nothing.
    EXPECT_EQ(*clipboard.content, T(">␣"));
    EXPECT_TRUE(frame.UndoEnabled());
    clipboard.content = T("");
    frame.BtnReturnClick();
    EXPECT_EQ(*clipboard.content, T(""));
}

TEST_F(Frame, HeldClipboardChangesNothingAndClearsBusy) {
    clipboard.content = T(">␣a");
    clipboard.refuseOpen = true;
    // The fake still reports a text while it refuses to open, and its reads throw. The handlers
    // have to catch that: an exception that escaped one would fail the test.
    for (int op = 1; op <= kOperationCount; ++op) frame.Click(static_cast<Operation>(op));
    frame.BtnUndoClick();
    EXPECT_EQ(*clipboard.content, T(">␣a"));
    EXPECT_EQ(clipboard.writes, 0);
    EXPECT_FALSE(frame.Busy());
    EXPECT_FALSE(frame.UndoEnabled());
}

TEST_F(Frame, FailedWriteLeavesASnapshotOfTheCurrentText) {
    clipboard.content = T("x⏎y");
    frame.BtnQuoteClick();  // a first snapshot: "x⏎y"
    clipboard.content = T("new");
    clipboard.refuseWrite = true;
    frame.BtnSupQuoteClick();
    // The snapshot is taken before the write, so it already holds "new" when the write fails. Had
    // "x⏎y" stayed, the next undo would replace the user's newer copy with an older text.
    EXPECT_EQ(frame.UndoBuffer().text, T("new"));
    clipboard.refuseWrite = false;
    frame.BtnUndoClick();
    EXPECT_EQ(*clipboard.content, T("new"));
}

TEST_F(Frame, CompositeOperationsUndoToTheTextBeforeThem) {
    // With a width of 10, "aaaa bbbb" takes 9 and fits, while adding " cccc" would make 14, so the
    // break falls before "cccc".
    settings.Operation.LineWidth = 10;
    clipboard.content = T(">␣aaaa⏎>␣bbbb␣cccc⏎>␣dddd");
    frame.BtnFormeClick();
    EXPECT_EQ(*clipboard.content, T("aaaa␣bbbb⏎cccc␣dddd"));
    // One undo takes back all the writes of a composite operation, because only the text before
    // the first of them is kept.
    frame.BtnUndoClick();
    EXPECT_EQ(*clipboard.content, T(">␣aaaa⏎>␣bbbb␣cccc⏎>␣dddd"));

    clipboard.content = T(">␣a⏎>␣b");
    frame.BtnReturnClick();
    EXPECT_EQ(*clipboard.content, T("a␣b"));
    frame.BtnUndoClick();
    EXPECT_EQ(*clipboard.content, T(">␣a⏎>␣b"));
}

TEST_F(Frame, ReformattingBreaksLinesInTheFormOfTheTextItStartedFrom) {
    // The first line end, an LF, is joined away before the filling: the breaks still take its
    // form, and the undo gives the text back as it was.
    settings.Operation.LineWidth = 10;
    clipboard.content = T("aaaa\nbbbb␣cccc␣dddd⏎⏎x");
    frame.BtnFormeClick();
    // Only the new break is an LF; the CR LF pairs around the blank line stay as they were.
    EXPECT_EQ(*clipboard.content, T("aaaa␣bbbb\ncccc␣dddd⏎⏎x"));
    frame.BtnUndoClick();
    EXPECT_EQ(*clipboard.content, T("aaaa\nbbbb␣cccc␣dddd⏎⏎x"));
    // With no line end in the text to take the form from, the break is CR LF.
    clipboard.content = T("aaaa␣bbbb␣cccc");
    frame.BtnFormeClick();
    EXPECT_EQ(*clipboard.content, T("aaaa␣bbbb⏎cccc"));
}

TEST_F(Frame, CompositeOperationsKeepIntermediateTextsOutOfThePreview) {
    settings.PreviewOn = true;
    clipboard.content = T(">␣a⏎b");
    std::vector<bool> previewAtChange;
    clipboard.onChange = [&] { previewAtChange.push_back(settings.PreviewOn); };
    frame.BtnFormeClick();
    // Three writes, with the preview switched off for all but the last, so only the final text
    // reaches it. The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(previewAtChange, (std::vector<bool>{false, false, true}));
    previewAtChange.clear();
    frame.BtnReturnClick();
    EXPECT_EQ(previewAtChange, (std::vector<bool>{false, true}));
    // The user's setting has to come back as it was once the operations are over.
    EXPECT_TRUE(settings.PreviewOn);
}

TEST_F(Frame, HtmlDecodingWritesThroughTheSurfaceWithRedrawOff) {
    clipboard.content = U8("caf&eacute; &lt;b&gt; \u2192");
    std::vector<bool> busyAtChange;
    clipboard.onChange = [&] { busyAtChange.push_back(frame.Busy()); };
    // The decoded text is loaded into the surface, and the surface's copy command writes it to the
    // clipboard. Redraw is off meanwhile and back on afterwards.
    frame.BtnHTMLClick();
    EXPECT_EQ(*clipboard.content, U8("caf\u00e9 <b> \u2192"));
    EXPECT_EQ(surface.loads, 1);
    EXPECT_TRUE(surface.redrawOffAtCopy);
    EXPECT_TRUE(surface.redraw);
    // The surface's copy is the only write, and it too happens under the busy flag.
    EXPECT_EQ(busyAtChange, std::vector<bool>{true});
    frame.BtnUndoClick();
    EXPECT_EQ(*clipboard.content, U8("caf&eacute; &lt;b&gt; \u2192"));
}

TEST_F(Frame, HtmlDecodingThatCannotWriteLeavesTheClipboardAndRedrawOn) {
    clipboard.content = T("&eacute;");
    clipboard.refuseWrite = true;
    // The copy throws while redraw is off, so turning redraw on and clearing the busy flag must
    // also happen on the way out of a failure.
    frame.BtnHTMLClick();
    EXPECT_EQ(*clipboard.content, T("&eacute;"));
    EXPECT_TRUE(surface.redraw);
    EXPECT_FALSE(frame.Busy());
    clipboard.refuseOpen = true;
    frame.BtnHTMLClick();
    EXPECT_EQ(surface.loads, 1);  // nothing read, nothing loaded
}

TEST_F(Frame, UndoExchangesWholeContentsEveryFormatIncluded) {
    // A rich copy: text, with its HTML and RTF forms beside it.
    const std::vector<ClipboardFormat> rich{{49161, {'<', 'b', '>'}, {}}, {49162, {'{', '\\'}, {}}};
    clipboard.content = T(">␣a");
    clipboard.others = rich;
    frame.BtnSupQuoteClick();
    EXPECT_EQ(*clipboard.content, T("a"));
    // A result is written as text alone. The old HTML and RTF forms would no longer match it.
    EXPECT_TRUE(clipboard.others.empty());
    // An image copied since, then the undo: the rich copy comes back whole, and the image is
    // what the next undo gives back.
    const std::vector<ClipboardFormat> image{{8, {1, 2, 3}, {}}};
    clipboard.content.reset();
    clipboard.others = image;
    frame.BtnUndoClick();
    // Compared as an optional, without dereferencing, so a missing text fails the check instead of
    // being read.
    EXPECT_EQ(clipboard.content, T(">␣a"));
    EXPECT_EQ(clipboard.others, rich);
    frame.BtnUndoClick();
    // The image had no text beside it, and the undo must not leave the earlier text behind.
    EXPECT_FALSE(clipboard.content);
    EXPECT_EQ(clipboard.others, image);
    frame.BtnUndoClick();
    EXPECT_EQ(clipboard.others, rich);
}

TEST_F(Frame, UndoOfAnEmptiedClipboardEmptiesItAgain) {
    clipboard.content = T("a");
    frame.BtnQuoteClick();
    clipboard.content.reset();
    frame.BtnUndoClick();
    EXPECT_EQ(*clipboard.content, T("a"));
    // An empty content is a snapshot in its own right here: the next undo uses it to empty the
    // clipboard.
    EXPECT_EQ(frame.UndoBuffer(), ClipboardContent());
    frame.BtnUndoClick();
    EXPECT_FALSE(clipboard.content);
    EXPECT_TRUE(clipboard.others.empty());
}

TEST_F(Frame, SecretsAreNeverKept) {
    clipboard.content = T("a");
    frame.BtnQuoteClick();
    // Without a snapshot to begin with, the checks below could not show that the secret's click
    // drops it.
    ASSERT_TRUE(frame.UndoEnabled());
    // A click on a secret still works on it, but keeps nothing of it: the undo has nothing to give.
    clipboard.content = T("s3cret");
    // The fake's writes do not touch this mark, so it stays set until the test clears it.
    clipboard.isPrivate = true;
    frame.BtnQuoteClick();
    EXPECT_EQ(*clipboard.content, T(">␣s3cret"));
    // The earlier snapshot "a" is gone as well, not just the secret left out.
    EXPECT_FALSE(frame.UndoEnabled());
    EXPECT_EQ(frame.UndoBuffer(), ClipboardContent());
    // An undo while a secret is on the clipboard gives the snapshot back and keeps nothing.
    clipboard.isPrivate = false;
    clipboard.content = T("b");
    frame.BtnQuoteClick();
    clipboard.content = T("s3cret");
    clipboard.isPrivate = true;
    frame.BtnUndoClick();
    EXPECT_EQ(*clipboard.content, T("b"));
    // An ordinary exchange would have put the secret into the snapshot, so this undo works one way
    // only.
    EXPECT_FALSE(frame.UndoEnabled());
}

TEST_F(Frame, AnUndoThatCannotWriteGivesTheContentBackAndKeepsTheSnapshot) {
    clipboard.content = T("a");
    frame.BtnQuoteClick();
    clipboard.content = T("copied");
    // The undo's own write is refused; a write after it would go through.
    clipboard.failingWrites = 1;
    frame.BtnUndoClick();
    EXPECT_EQ(*clipboard.content, T("copied"));
    // The snapshot survives the failure, so the user can try the undo again.
    EXPECT_EQ(frame.UndoBuffer().text, T("a"));
    EXPECT_TRUE(frame.UndoEnabled());
    EXPECT_FALSE(frame.Busy());
}

TEST_F(Frame, BusyGuardsNest) {
    clipboard.content = T("x");
    frame.WhileBusy([&] {
        frame.BtnQuoteClick();
        frame.BtnUndoClick();
        // The clicks inside set the flag and release it themselves. It stays set because each
        // guard restores the value it found instead of clearing it.
        EXPECT_TRUE(frame.Busy());
    });
    EXPECT_FALSE(frame.Busy());
    // The flag goes from true to false with the outer guard, to true with the inner one, back to
    // false when that ends, and to true again at the close.
    bool flag = true;
    {
        FlagGuard outer(flag, false);
        { FlagGuard inner(flag, true); }
        EXPECT_FALSE(flag);
    }
    EXPECT_TRUE(flag);
}

TEST_F(Frame, LongTextsAndForeignCharactersSurviveOperationAndUndo) {
    std::string long1252;
    std::size_t lines = 0;
    // Each line is 8 bytes, so the loop ends at 12500 lines and exactly 100000 bytes.
    for (; long1252.size() < 100000; ++lines) long1252 += "> \xE9t\xE9 \r\n";
    clipboard.content = U8(Text::FromCp1252(long1252).ToUtf8() + "\u2192\U0001F600");
    const Text before = *clipboard.content;
    frame.BtnSupQuoteClick();
    // Two units go from each quoted line, 25000 in all. The last line, the two foreign characters,
    // has no mark to lose.
    EXPECT_EQ(clipboard.content->Length(), before.Length() - 2 * lines);
    const std::string after = clipboard.content->ToUtf8();
    EXPECT_EQ(after.substr(0, 8), "\u00e9t\u00e9 \r\n");
    // Fifteen bytes of UTF-8: 8 for the last full line, 3 for the arrow and 4 for the emoji.
    EXPECT_EQ(after.substr(after.size() - 15), "\u00e9t\u00e9 \r\n\u2192\U0001F600");
    frame.BtnUndoClick();
    EXPECT_EQ(*clipboard.content, before);
}

}  // namespace
}  // namespace tes::test
