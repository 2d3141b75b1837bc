// The operation frame and the undo, against the in-memory clipboard.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "FakeClipboard.h"
#include "Notation.h"
#include "Frame.h"
#include "RichText.h"

namespace tes::test {
namespace {

TEST(FakeClipboard, NotifiesInsideTheWriteAndCanRefuse) {
    FakeClipboard clipboard;
    std::vector<std::string> seen;
    clipboard.onChange = [&] { seen.push_back(std::string(clipboard.content->Bytes())); };
    clipboard.SetTextBuf(T("a"));
    EXPECT_TRUE(clipboard.own);
    clipboard.Copy(T("b"));
    EXPECT_FALSE(clipboard.own);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    Text buffer = T("kept");
    clipboard.content.reset();
    EXPECT_EQ(clipboard.GetTextBuf(buffer), 0u);
    EXPECT_EQ(buffer, T("kept"));
    clipboard.refuseOpen = true;
    EXPECT_THROW(clipboard.GetTextBuf(buffer), ClipboardError);
    EXPECT_THROW(clipboard.SetTextBuf(buffer), ClipboardError);
}

// A frame of its own, whose worker holds its runs until they are released.
struct HeldFrame {
    FakeClipboard board;
    FakeWorker held;
    FrameSettings options;
    OperationFrame runs{board, held, options};
    HeldFrame() { held.hold = true; }
};

class Frame : public testing::Test {
protected:
    FakeClipboard clipboard;
    FrameSettings settings;
    FakeWorker worker;
    OperationFrame frame{clipboard, worker, settings};
};

TEST_F(Frame, UndoAlternatesBetweenTheTwoTexts) {
    clipboard.content = T(">␣a⏎>␣b");
    EXPECT_FALSE(frame.UndoEnabled());
    frame.Click(Operation::RemoveQuoteMarks);
    EXPECT_EQ(*clipboard.content, T("a⏎b"));
    EXPECT_TRUE(frame.UndoEnabled());
    EXPECT_EQ(frame.UndoBuffer().text, T(">␣a⏎>␣b"));
    for (const char* expected : {">␣a⏎>␣b", "a⏎b", ">␣a⏎>␣b"}) {
        frame.Undo();
        EXPECT_EQ(*clipboard.content, T(expected));
    }
    EXPECT_FALSE(frame.Busy());
}

TEST_F(Frame, ARunReadsOnceWritesOnceAndIsBusyUntilItsWrite) {
    settings.Operation.LineWidth = 10;
    clipboard.Copy(T(">␣aaaa⏎>␣bbbb␣cccc"));
    worker.hold = true;
    frame.Click(Operation::ReformatParagraphs);
    EXPECT_TRUE(frame.Busy());
    EXPECT_EQ(clipboard.reads, 0);  // the worker reads, away from the window's thread
    // While it works, every click is ignored, the undo's too.
    frame.Click(Operation::AddQuoteMarks);
    frame.Undo();
    EXPECT_EQ(worker.Held(), 1u);
    const int writes = clipboard.writes;
    worker.Release();
    EXPECT_FALSE(frame.Busy());
    EXPECT_EQ(*clipboard.content, T("aaaa␣bbbb⏎cccc"));
    EXPECT_EQ(clipboard.writes, writes + 1);
    EXPECT_EQ(clipboard.reads, 1);
    EXPECT_TRUE(clipboard.own);
    EXPECT_EQ(frame.UndoBuffer().text, T(">␣aaaa⏎>␣bbbb␣cccc"));
}

TEST_F(Frame, ACopyWhileItWorksWinsOverTheResult) {
    clipboard.Copy(T("a"));
    frame.Click(Operation::AddQuoteMarks);  // a first snapshot: "a"
    clipboard.Copy(T("b"));
    worker.hold = true;
    std::vector<RunEnd::Kind> ended;
    clipboard.duringNextRead = [&] { clipboard.Copy(T("newer")); };
    frame.Click(Operation::AddQuoteMarks, [&](const RunEnd& end) { ended.push_back(end.kind); });
    worker.Release();
    EXPECT_EQ(ended, std::vector{RunEnd::Superseded});
    EXPECT_EQ(*clipboard.content, T("newer"));
    EXPECT_FALSE(clipboard.own);
    EXPECT_EQ(frame.UndoBuffer().text, T("a"));  // the undo as it was
    EXPECT_FALSE(frame.Busy());
}
TEST_F(Frame, EachRunSaysOnceHowItEndedAndLosesNothing) {
    // The result written; a read or a write that the clipboard refuses; the work itself failing
    // (a text too large for memory, say); a text that its program listed and does not give; a
    // copy by another program that comes just before the write; a write that fails once the
    // clipboard is emptied. Whatever fails, the clipboard holds its copy whole (here a text with
    // its HTML beside it), and the undo is made only by a write.
    struct Case {
        const char* what;
        std::function<void(FakeClipboard&)> arrange;
        bool workFails;
        RunEnd::Kind kind;
        std::string failure;
        const char* content;
    };
    const std::string openFailure = ClipboardError().what();
    const std::string runFailure(kRunFailed);
    const Case cases[] = {
        {"written", [](FakeClipboard&) {}, false, RunEnd::Written, "", ">␣a"},
        {"read refused", [](FakeClipboard& b) { b.refuseOpen = true; }, false, RunEnd::Failed, openFailure, "a"},
        {"write refused", [](FakeClipboard& b) { b.refuseWrite = true; }, false, RunEnd::Failed, openFailure, "a"},
        {"work failed", [](FakeClipboard&) {}, true, RunEnd::Failed, runFailure, "a"},
        {"text unreadable", [](FakeClipboard& b) { b.unreadable = true; }, false, RunEnd::Failed,
         ClipboardReadError().what(), "a"},
        {"a copy as the write opens the clipboard",
         [](FakeClipboard& b) { b.onNextWriteOpen = [&b] { b.Copy(T("newer")); }; }, false, RunEnd::Superseded, "",
         "newer"},
        {"emptied, then not written", [](FakeClipboard& b) { b.failAfterEmptying = true; }, false, RunEnd::Failed,
         ClipboardWriteError().what(), "a"},
        {"no memory for the text", [](FakeClipboard& b) { b.outOfMemory = true; }, false, RunEnd::Failed,
         std::string(kOutOfMemory), "a"},
    };
    const std::vector<ClipboardFormat> html{{49161, {'<', 'b', '>'}, {}}};
    for (const Case& c : cases) {
        HeldFrame f;
        auto& [board, held, options, runs] = f;
        board.Copy(T("a"), html);
        c.arrange(board);
        std::vector<RunEnd> ended;
        runs.Click(Operation::AddQuoteMarks, [&](const RunEnd& end) { ended.push_back(end); });
        if (c.workFails) {
            ASSERT_EQ(held.Held(), 1u) << c.what;
            held.FailNext();
        }
        held.ReleaseAll();
        ASSERT_EQ(ended.size(), 1u) << c.what;
        EXPECT_EQ(ended[0].kind, c.kind) << c.what;
        EXPECT_EQ(ended[0].message, c.failure) << c.what;
        EXPECT_FALSE(runs.Busy()) << c.what;
        EXPECT_EQ(runs.UndoEnabled(), c.kind == RunEnd::Written) << c.what;
        board.refuseOpen = false;
        ASSERT_TRUE(board.content) << c.what;
        EXPECT_EQ(*board.content, T(c.content)) << c.what;
        if (c.kind == RunEnd::Failed) {
            EXPECT_EQ(board.others, html) << c.what;
        }
    }
}

TEST_F(Frame, ARunThatCannotStartSaysSoAndLeavesNothingBusy) {
    clipboard.Copy(T(">␣a"));
    worker.cannotStart = true;
    std::vector<RunEnd> ended;
    frame.Click(Operation::RemoveQuoteMarks, [&](const RunEnd& end) { ended.push_back(end); });
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].kind, RunEnd::Failed);
    EXPECT_FALSE(frame.Busy());
    EXPECT_EQ(*clipboard.content, T(">␣a"));
    worker.cannotStart = false;
    frame.Click(Operation::RemoveQuoteMarks);
    EXPECT_EQ(*clipboard.content, T("a"));
}

TEST_F(Frame, AClipboardHeldForAMomentIsWaitedForAndOneHeldForLongerFails) {
    // Held by another program (a clipboard manager reading each change) for a few tries, at the
    // read or at the write: the run waits, busy, and then works; held for longer than the tries,
    // it fails and says so. A copy that comes while the write waits wins.
    struct Case {
        const char* what;
        int failingReads, failingWrites;
        bool copyWhileWaiting;
        RunEnd::Kind kind;
        const char* content;
    };
    const Case cases[] = {
        {"read held a moment", 3, 0, false, RunEnd::Written, "a"},
        {"write held a moment", 0, 3, false, RunEnd::Written, "a"},
        {"read held too long", kClipboardTries, 0, false, RunEnd::Failed, ">␣a"},
        {"write held too long", 0, kClipboardTries, false, RunEnd::Failed, ">␣a"},
        {"a copy while the write waits", 0, 3, true, RunEnd::Superseded, "newer"},
    };
    for (const Case& c : cases) {
        HeldFrame f;
        auto& [board, held, options, runs] = f;
        board.Copy(T(">␣a"));
        board.failingReads = c.failingReads;
        board.failingWrites = c.failingWrites;
        std::vector<RunEnd> ended;
        runs.Click(Operation::RemoveQuoteMarks, [&](const RunEnd& end) { ended.push_back(end); });
        EXPECT_TRUE(runs.Busy()) << c.what;
        held.Release();  // the work, or the first wait
        if (c.copyWhileWaiting) board.Copy(T("newer"));
        held.ReleaseAll();
        ASSERT_EQ(ended.size(), 1u) << c.what;
        EXPECT_EQ(ended[0].kind, c.kind) << c.what;
        EXPECT_FALSE(runs.Busy()) << c.what;
        EXPECT_EQ(*board.content, T(c.content)) << c.what;
        EXPECT_LE(held.waits, kClipboardTries) << c.what;
    }
}

TEST_F(Frame, WithoutTextNothingHappens) {
    int ended = 0;
    for (int op = 1; op <= kOperationCount; ++op) {
        frame.Click(static_cast<Operation>(op), [&](const RunEnd&) { ++ended; });
    }
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(clipboard.writes, 0);
    EXPECT_FALSE(clipboard.content);
    EXPECT_FALSE(frame.UndoEnabled());
    EXPECT_FALSE(frame.Busy());
}

TEST_F(Frame, EmptyTextIsATextLikeAnyOther) {
    clipboard.content = T("");
    frame.Click(Operation::AddQuoteMarks);
    EXPECT_EQ(*clipboard.content, T(">␣"));
    EXPECT_TRUE(frame.UndoEnabled());
    clipboard.content = T("");
    frame.Click(Operation::RemoveLineBreaks);
    EXPECT_EQ(*clipboard.content, T(""));
}

TEST_F(Frame, HeldClipboardChangesNothingAndClearsBusy) {
    clipboard.content = T(">␣a");
    clipboard.refuseOpen = true;
    for (int op = 1; op <= kOperationCount; ++op) frame.Click(static_cast<Operation>(op));
    frame.Undo();
    EXPECT_EQ(*clipboard.content, T(">␣a"));
    EXPECT_EQ(clipboard.writes, 0);
    EXPECT_FALSE(frame.Busy());
    EXPECT_FALSE(frame.UndoEnabled());
}

TEST_F(Frame, AFailedWriteKeepsTheUndoAsItWas) {
    clipboard.content = T("x⏎y");
    frame.Click(Operation::AddQuoteMarks);  // a first snapshot: "x⏎y"
    clipboard.content = T("new");
    clipboard.refuseWrite = true;
    frame.Click(Operation::RemoveQuoteMarks);
    EXPECT_EQ(frame.UndoBuffer().text, T("x⏎y"));
    clipboard.refuseWrite = false;
    frame.Undo();
    EXPECT_EQ(*clipboard.content, T("x⏎y"));
}
TEST_F(Frame, CompositeOperationsUndoToTheTextBeforeThem) {
    settings.Operation.LineWidth = 10;
    clipboard.content = T(">␣aaaa⏎>␣bbbb␣cccc⏎>␣dddd");
    frame.Click(Operation::ReformatParagraphs);
    EXPECT_EQ(*clipboard.content, T("aaaa␣bbbb⏎cccc␣dddd"));
    frame.Undo();
    EXPECT_EQ(*clipboard.content, T(">␣aaaa⏎>␣bbbb␣cccc⏎>␣dddd"));

    clipboard.content = T(">␣a⏎>␣b");
    frame.Click(Operation::RemoveLineBreaks);
    EXPECT_EQ(*clipboard.content, T("a␣b"));
    frame.Undo();
    EXPECT_EQ(*clipboard.content, T(">␣a⏎>␣b"));
}

TEST_F(Frame, ReformattingBreaksLinesInTheFormOfTheTextItStartedFrom) {
    // The first line end, an LF, is joined away before the filling: the breaks still take its
    // form, and the undo gives the text back as it was.
    settings.Operation.LineWidth = 10;
    clipboard.content = T("aaaa\nbbbb␣cccc␣dddd⏎⏎x");
    frame.Click(Operation::ReformatParagraphs);
    EXPECT_EQ(*clipboard.content, T("aaaa␣bbbb\ncccc␣dddd⏎⏎x"));
    frame.Undo();
    EXPECT_EQ(*clipboard.content, T("aaaa\nbbbb␣cccc␣dddd⏎⏎x"));
    clipboard.content = T("aaaa␣bbbb␣cccc");
    frame.Click(Operation::ReformatParagraphs);
    EXPECT_EQ(*clipboard.content, T("aaaa␣bbbb⏎cccc"));
}

TEST_F(Frame, CompositeOperationsAndChainsWriteOnce) {
    clipboard.content = T(">␣a⏎b=⏎c");
    OperationSet chain{};
    for (int n : {3, 5, 7, 8}) chain[static_cast<std::size_t>(n - 1)] = true;
    for (int run = 0; run < 3; ++run) {
        const int writes = clipboard.writes;
        const int reads = clipboard.reads;
        if (run == 0) frame.Click(Operation::ReformatParagraphs);
        if (run == 1) frame.Click(Operation::RemoveLineBreaks);
        if (run == 2) frame.Run(chain);
        EXPECT_EQ(clipboard.writes, writes + 1) << run;
        EXPECT_EQ(clipboard.reads, reads + 1) << run;
    }
}
TEST_F(Frame, HtmlDecodingWritesItsRichTextBesideThePlainText) {
    clipboard.content = U8("caf&eacute; &lt;b&gt; \u2192");
    settings.RichTextFont = "Courier New";
    frame.Click(Operation::DecodeHtmlEntities);
    EXPECT_EQ(*clipboard.content, U8("caf\u00e9 <b> \u2192"));
    EXPECT_EQ(clipboard.richText, RichTextOf(*clipboard.content, "Courier New", settings.RichTextHalfPoints));
    frame.Undo();
    EXPECT_EQ(*clipboard.content, U8("caf&eacute; &lt;b&gt; \u2192"));
    // Only when the decoding is the last operation that runs.
    OperationSet chain{};
    for (int n : {4, 8}) chain[static_cast<std::size_t>(n - 1)] = true;
    frame.Run(chain);
    EXPECT_EQ(*clipboard.content, U8("> caf\u00e9 <b> \u2192"));
    EXPECT_TRUE(clipboard.richText.empty());
    chain[7] = false;
    chain[2] = true;  // the soft-break removal runs before
    clipboard.content = T("a=⏎b&amp;");
    frame.Run(chain);
    EXPECT_EQ(*clipboard.content, T("ab&"));
    EXPECT_FALSE(clipboard.richText.empty());
}
TEST_F(Frame, HtmlDecodingThatCannotWriteLeavesTheClipboard) {
    clipboard.content = T("&eacute;");
    clipboard.refuseWrite = true;
    frame.Click(Operation::DecodeHtmlEntities);
    EXPECT_EQ(*clipboard.content, T("&eacute;"));
    EXPECT_FALSE(frame.Busy());
    EXPECT_FALSE(frame.UndoEnabled());
}
TEST_F(Frame, UndoExchangesWholeContentsEveryFormatIncluded) {
    // A rich copy: text, with its HTML and RTF forms beside it.
    const std::vector<ClipboardFormat> rich{{49161, {'<', 'b', '>'}, {}}, {49162, {'{', '\\'}, {}}};
    clipboard.content = T(">␣a");
    clipboard.others = rich;
    frame.Click(Operation::RemoveQuoteMarks);
    EXPECT_EQ(*clipboard.content, T("a"));
    EXPECT_TRUE(clipboard.others.empty());
    // An image copied since, then the undo: the rich copy comes back whole, and the image is
    // what the next undo gives back.
    const std::vector<ClipboardFormat> image{{8, {1, 2, 3}, {}}};
    clipboard.content.reset();
    clipboard.others = image;
    frame.Undo();
    EXPECT_EQ(clipboard.content, T(">␣a"));
    EXPECT_EQ(clipboard.others, rich);
    frame.Undo();
    EXPECT_FALSE(clipboard.content);
    EXPECT_EQ(clipboard.others, image);
    frame.Undo();
    EXPECT_EQ(clipboard.others, rich);
}

TEST_F(Frame, UndoOfAnEmptiedClipboardEmptiesItAgain) {
    clipboard.content = T("a");
    frame.Click(Operation::AddQuoteMarks);
    clipboard.content.reset();
    frame.Undo();
    EXPECT_EQ(*clipboard.content, T("a"));
    EXPECT_EQ(frame.UndoBuffer(), ClipboardContent());
    frame.Undo();
    EXPECT_FALSE(clipboard.content);
    EXPECT_TRUE(clipboard.others.empty());
}

TEST_F(Frame, SecretsAreNeverKept) {
    clipboard.content = T("a");
    frame.Click(Operation::AddQuoteMarks);
    ASSERT_TRUE(frame.UndoEnabled());
    // A click on a secret still works on it, but keeps nothing of it: the undo has nothing to give.
    clipboard.content = T("s3cret");
    clipboard.isPrivate = true;
    frame.Click(Operation::AddQuoteMarks);
    EXPECT_EQ(*clipboard.content, T(">␣s3cret"));
    EXPECT_FALSE(frame.UndoEnabled());
    EXPECT_EQ(frame.UndoBuffer(), ClipboardContent());
    // An undo while a secret is on the clipboard gives the snapshot back and keeps nothing.
    clipboard.isPrivate = false;
    clipboard.content = T("b");
    frame.Click(Operation::AddQuoteMarks);
    clipboard.content = T("s3cret");
    clipboard.isPrivate = true;
    frame.Undo();
    EXPECT_EQ(*clipboard.content, T("b"));
    EXPECT_FALSE(frame.UndoEnabled());
}

TEST_F(Frame, AnUndoThatCannotWriteGivesTheContentBackAndKeepsTheSnapshot) {
    clipboard.content = T("a");
    frame.Click(Operation::AddQuoteMarks);
    clipboard.content = T("copied");
    clipboard.failingWrites = 1;
    frame.Undo();
    EXPECT_EQ(*clipboard.content, T("copied"));
    EXPECT_EQ(frame.UndoBuffer().text, T("a"));
    EXPECT_TRUE(frame.UndoEnabled());
    EXPECT_FALSE(frame.Busy());
}

TEST(FlagGuard, GuardsNest) {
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
    for (; long1252.size() < 100000; ++lines) long1252 += "> \xE9t\xE9 \r\n";
    clipboard.content = U8(Text::FromCp1252(long1252).ToUtf8() + "\u2192\U0001F600");
    const Text before = *clipboard.content;
    frame.Click(Operation::RemoveQuoteMarks);
    EXPECT_EQ(clipboard.content->Length(), before.Length() - 2 * lines);
    const std::string after = clipboard.content->ToUtf8();
    EXPECT_EQ(after.substr(0, 8), "\u00e9t\u00e9 \r\n");
    EXPECT_EQ(after.substr(after.size() - 15), "\u00e9t\u00e9 \r\n\u2192\U0001F600");
    frame.Undo();
    EXPECT_EQ(*clipboard.content, before);
}

}  // namespace
}  // namespace tes::test
