// The operation frame: how every tool-bar operation reads the clipboard, keeps the undo
// snapshot and writes its result back, and the single-level undo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "Operations.h"
#include "Text.h"

namespace tes {

// A failure of the clipboard: another program holds it open.
class ClipboardError : public std::runtime_error {
public:
    ClipboardError() : std::runtime_error("Impossible d'ouvrir le Presse-papiers") {}
};

// One format of a clipboard content, in the system's own terms: its number, its bytes, and for
// a format that the system keeps as an object (a picture, say) a copy of that object, which
// the platform layer owns and copies again to give it back.
struct ClipboardFormat {
    std::uint32_t id = 0;
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<void> object;
    bool operator==(const ClipboardFormat&) const = default;
};

// A whole clipboard content, every format that can be copied, as the undo keeps it; and its
// text, when it holds one, as the operations read it.
struct ClipboardContent {
    std::vector<ClipboardFormat> formats;
    std::optional<Text> text;
    bool operator==(const ClipboardContent&) const = default;
};

// The clipboard as the operations see it. Every call may throw ClipboardError.
class TextClipboard {
public:
    virtual ~TextClipboard() = default;
    // True when the clipboard holds text.
    virtual bool HasFormat() = 0;
    // Reads the whole text into buffer and returns its length; with no text on the clipboard
    // returns 0 and leaves buffer as it was.
    virtual std::size_t GetTextBuf(Text& buffer) = 0;
    // Replaces the whole clipboard content by the text. The clipboard's viewers, this
    // program's main window among them, are told of the change before the call returns.
    virtual void SetTextBuf(const Text& text) = 0;
    // Reads the whole content: every format that can be copied, and its text.
    virtual ClipboardContent GetContent() = 0;
    // Replaces the whole content by one that GetContent gave; the empty content empties the
    // clipboard. The viewers are told before the call returns, as for SetTextBuf.
    virtual void SetContent(const ClipboardContent& content) = 0;
    // True when the program that put the content there asked clipboard monitors to leave it
    // alone (a password manager copying a secret).
    virtual bool IsPrivate() { return false; }
};

// The preview control as the working surface of DecodeHtmlEntities, which writes its result
// with the control's own copy command (plain and rich text) rather than as plain text.
class WorkingSurface {
public:
    virtual ~WorkingSurface() = default;
    // Replaces the whole content by the text.
    virtual void Load(const Text& text) = 0;
    // Switches repainting off while the content changes, and back on.
    virtual void SetRedraw(bool on) = 0;
    // Selects the whole content and copies it to the clipboard, then puts the caret at the
    // start with nothing selected. Like SetTextBuf, the copy tells the clipboard's viewers
    // before it returns.
    virtual void CopyAll() = 0;
};

// Runs f, dropping any failure: the operations show no message, and whatever they changed is
// put back by the guards that they hold.
template <class F>
void DropFailures(F&& f) noexcept {
    try {
        f();
    } catch (...) {
    }
}

// Gives a flag a value for the life of the guard, and its previous value back when the guard
// ends, on every path: guards nest.
template <class T>
class FlagGuard {
public:
    FlagGuard(T& flag, T during) : flag_(flag), before_(flag) { flag_ = std::move(during); }
    ~FlagGuard() { flag_ = std::move(before_); }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    T& flag_;
    T before_;
};

// The settings that the frame reads at each click (loaded and saved by the window).
struct FrameSettings {
    bool PreviewOn = false;
    Options Operation;
};

// The tool bar's operations and the undo, as the main window runs them. A click handler
// never throws: a failure leaves the clipboard as the failure found it, and Busy false.
class OperationFrame {
public:
    OperationFrame(TextClipboard& clipboard, WorkingSurface& surface, FrameSettings& settings)
        : clipboard_(clipboard), surface_(surface), settings_(settings) {}

    void BtnSupQuoteClick();
    void BtnReturnClick();
    void BtnEgalClick();
    // Decodes the text, loads it into the working surface and copies it from there.
    void BtnHTMLClick();
    void BtnQPrintClick();
    void BtnAccentClick();
    void BtnFormeClick();
    void BtnQuoteClick();
    void BtnUndoClick();
    // The click handler of an operation.
    void Click(Operation operation);

    // Keeps a content as the undo snapshot and makes the undo available.
    void SaveUndo(ClipboardContent content);
    // Keeps nothing: the content was a secret, which no snapshot holds; the undo is off.
    void ForgetUndo();
    // Reads the whole content for the undo, unless its program marked it private: then
    // nothing (a secret is never kept).
    std::optional<ClipboardContent> ReadForUndo();
    // Runs f, whose operations write their new line ends in the form breaks: that of the text
    // that a chain of them started from.
    template <class F>
    void WithLineEnds(LineEnd breaks, F&& f) {
        FlagGuard<std::optional<LineEnd>> form(chainBreaks_, breaks);
        f();
    }
    // The form of the clipboard text's first line end (CR LF when it holds none).
    LineEnd ClipboardLineEnds();
    // Runs f with Busy set, and gives Busy its previous value afterwards whatever happens.
    template <class F>
    void WhileBusy(F&& f) {
        FlagGuard busy(busy_, true);
        f();
    }

    // True when text is what this frame last wrote to the clipboard: a change that brings it
    // back (some systems announce a program's own content again) is not a new copy.
    bool IsOwnWrite(const Text& text) const { return hasWritten_ && text == lastWrite_; }

    // True while an operation or the undo reads, transforms and writes the clipboard.
    bool Busy() const { return busy_; }
    bool UndoEnabled() const { return undoEnabled_; }
    const ClipboardContent& UndoBuffer() const { return undoBuffer_; }

private:
    enum class Snapshot { Take, Skip };
    // The frame of a simple operation: nothing at all unless the clipboard holds text.
    template <class Transform>
    void RunSimple(Transform transform);
    // Reads the text, and keeps the whole content as the snapshot unless it is a secret.
    Text ReadAndKeep();
    // The frame's steps after the test for text: Busy, read, snapshot, transform, write back.
    // True when the result was written.
    template <class Transform>
    bool RunTransform(Snapshot snapshot, Transform transform);
    // Runs an inner operation with the preview held still, as the composite operations do.
    template <class Inner>
    void WithPreviewOff(Inner inner);

    TextClipboard& clipboard_;
    WorkingSurface& surface_;
    FrameSettings& settings_;
    bool busy_ = false;
    bool undoEnabled_ = false;
    // The form of new line ends: a chain's, or that of the text that the click started from.
    std::optional<LineEnd> chainBreaks_;
    LineEnd startBreaks_ = LineEnd::CrLf;
    ClipboardContent undoBuffer_;  // the empty content until the first snapshot
    Text lastWrite_;
    bool hasWritten_ = false;
    void Written(Text text) {
        lastWrite_ = std::move(text);
        hasWritten_ = true;
    }
};

}  // namespace tes
