// The operation frame: how every tool-bar operation reads the clipboard, keeps the undo
// snapshot and writes its result back, and the single-level undo.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <utility>

#include "Operations.h"
#include "Text.h"

namespace tes {

// A failure of the clipboard: another program holds it open.
class ClipboardError : public std::runtime_error {
public:
    ClipboardError() : std::runtime_error("Impossible d'ouvrir le Presse-papiers") {}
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

// Gives a flag one value for the life of the guard and another when it ends, on every path.
class FlagGuard {
public:
    FlagGuard(bool& flag, bool during, bool after) : flag_(flag), after_(after) { flag_ = during; }
    ~FlagGuard() { flag_ = after_; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
    bool after_;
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

    // Keeps text as the undo snapshot and makes the undo available.
    void SaveUndo(const Text& text);
    // Runs f with Busy set, and clears Busy afterwards whatever happens.
    template <class F>
    void WhileBusy(F&& f) {
        FlagGuard busy(busy_, true, false);
        f();
    }

    // True when text is what this frame last wrote to the clipboard: a change that brings it
    // back (some systems announce a program's own content again) is not a new copy.
    bool IsOwnWrite(const Text& text) const { return hasWritten_ && text == lastWrite_; }

    // True while an operation or the undo reads, transforms and writes the clipboard.
    bool Busy() const { return busy_; }
    bool UndoEnabled() const { return undoEnabled_; }
    const Text& UndoBuffer() const { return undoBuffer_; }

private:
    enum class Snapshot { Take, Skip };
    // The frame of a simple operation: nothing at all unless the clipboard holds text.
    template <class Transform>
    void RunSimple(Transform transform);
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
    Text undoBuffer_;  // the empty text until the first snapshot
    Text lastWrite_;
    bool hasWritten_ = false;
    void Written(Text text) {
        lastWrite_ = std::move(text);
        hasWritten_ = true;
    }
};

}  // namespace tes
