// The operation frame: how every tool-bar operation and the custom chain read the clipboard,
// keep the undo snapshot and write their result back, and the single-level undo.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "CopyRules.h"
#include "Operations.h"
#include "Text.h"

namespace tes {

// A failure of the clipboard: another program holds it open, unless a subclass says otherwise.
class ClipboardError : public std::runtime_error {
public:
    ClipboardError() : std::runtime_error("Impossible d'ouvrir le Presse-papiers") {}
    // True when another program holds the clipboard open: trying again later may work.
    bool Held() const noexcept { return held_; }

protected:
    explicit ClipboardError(const char* what) : std::runtime_error(what), held_(false) {}

private:
    bool held_ = true;
};

// The clipboard lists a text that it cannot give: the program that copied it promised to hand it
// over when asked and did not.
class ClipboardReadError : public ClipboardError {
public:
    ClipboardReadError() : ClipboardError("Le texte du Presse-papiers n'a pas pu être lu") {}
};

// The program that copied promised a format and does not hand it over when asked: it does not
// answer. The read is given up; that program holds the clipboard up for every other one until
// it answers or ends.
class ClipboardOwnerHungError : public ClipboardError {
public:
    ClipboardOwnerHungError() : ClipboardError("Le programme qui a copié ce texte ne répond pas : rien n'a été modifié") {}
};

// A write that failed once the clipboard had been emptied: the clipboard no longer holds what it
// held, and the caller puts that back.
class ClipboardWriteError : public ClipboardError {
public:
    ClipboardWriteError() : ClipboardError("Impossible d'écrire dans le Presse-papiers") {}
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

// A text's size in UTF-8.
std::size_t Utf8Size(const Text& text);

// The clipboard as the operations see it. Every call may throw ClipboardError; a write either
// replaces the whole content or, when it throws ClipboardError, leaves the clipboard as it was,
// except when it throws ClipboardWriteError.
class TextClipboard {
public:
    virtual ~TextClipboard() = default;
    // True when the clipboard holds text.
    virtual bool HasFormat() = 0;
    // Reads the whole text into buffer and returns its length; with no text on the clipboard
    // returns 0 and leaves buffer as it was. A text listed that cannot be read throws
    // ClipboardReadError.
    virtual std::size_t GetTextBuf(Text& buffer) = 0;
    // Reads the start of the text into buffer, at least so many characters when the text has
    // them, and returns the whole text's size in UTF-8; as GetTextBuf otherwise.
    virtual std::size_t GetTextStart(Text& buffer, std::size_t characters);
    // Replaces the whole clipboard content by the text, and with a rich-text form (RTF) beside
    // it when one is given. Every write of this program's carries its mark (see IsOwnContent).
    // Given a sequence number, writes only while the clipboard's is still that one, checked
    // with the clipboard held so that no copy can come between: returns false, having written
    // nothing, when another program has copied since.
    virtual bool SetTextBuf(const Text& text, std::string_view rtf = {},
                            std::optional<std::uint32_t> onlyAtSequence = std::nullopt) = 0;
    // Reads the whole content: every format that can be copied, and its text. A text listed
    // that cannot be read throws ClipboardReadError; another format that cannot be read is
    // left out.
    virtual ClipboardContent GetContent() = 0;
    // Replaces the whole content by one that GetContent gave; the empty content empties the
    // clipboard.
    virtual void SetContent(const ClipboardContent& content) = 0;
    // True when the program that put the content there asked clipboard monitors to leave it
    // alone (a password manager copying a secret).
    virtual bool IsPrivate() { return false; }
    // True when the content is one that this program wrote, as its mark says: another
    // program's copy replaces the mark with the rest, whatever its text.
    virtual bool IsOwnContent() = 0;
    // A number that changes with every change of the content, and only then.
    virtual std::uint32_t SequenceNumber() = 0;
    // The program that made the content, as far as the system tells it, and the names of its
    // formats; isPrivate is left false (see IsPrivate).
    virtual CopyOrigin Origin() { return {}; }
};

// Runs work away from the caller's thread, then done on the caller's thread, from its message
// loop. Neither may throw.
class Worker {
public:
    virtual ~Worker() = default;
    virtual void Run(std::function<void()> work, std::function<void()> done) = 0;
    // Runs done on the caller's thread, from its message loop, once the time has passed.
    virtual void After(std::chrono::milliseconds delay, std::function<void()> done) {
        Run([delay] { std::this_thread::sleep_for(delay); }, std::move(done));
    }
};

// How long a clipboard that another program holds open (a clipboard manager reading each
// change, say) is waited for, a try at a time, before a read or a write says that it failed.
inline constexpr std::chrono::milliseconds kClipboardRetryPause{100};
inline constexpr int kClipboardTries = 20;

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

// How a run ended: its result written; dropped, another program having copied since the read
// (its newer content stays); failed, with what the failure says; or, for a run with rules (see
// RunRules), nothing written: the copy was one that the rules leave alone, or the result was
// the text itself.
struct RunEnd {
    enum Kind { Written, Superseded, Failed, LeftAlone, Unchanged };
    Kind kind = Written;
    // Failed: the clipboard's message, or kRunFailed; LeftAlone: why the copy was left alone.
    std::string message;
    // Written only: the clipboard's sequence number once the result was there.
    std::uint32_t sequence = 0;
};

// What a run leaves as it is, nothing written and no undo snapshot kept. Asked on the worker:
// byOrigin, before anything is read, of where the copy comes from (isPrivate told); byText, of
// the text read. Each gives why the copy is left alone, or nothing. With writeOnlyChanges, a
// result that is the text read is not written.
struct RunRules {
    std::function<std::optional<std::string>(const CopyOrigin&)> byOrigin;
    std::function<std::optional<std::string>(const Text&)> byText;
    bool writeOnlyChanges = false;
};
// What a failure other than the clipboard's says; and one for want of memory (a text too large
// for what the system has left).
inline constexpr std::string_view kRunFailed = "L'opération n'a pas pu être effectuée";
inline constexpr std::string_view kOutOfMemory = "Mémoire insuffisante pour ce texte";

// The settings that the frame reads at each click (loaded and saved by the window).
struct FrameSettings {
    Options Operation;
    // The font of the rich text that HTML decoding writes beside its plain text: the
    // preview's, its size in half points.
    std::string RichTextFont = "Arial";
    int RichTextHalfPoints = 22;
};

// The tool bar's operations, the custom chain and the undo, as the main window runs them.
// A run reads the clipboard once, takes one undo snapshot, computes the whole result and writes
// it once, all through the worker, away from the caller's thread, which stays free to answer;
// the undo's state changes back on the caller's thread. A click handler never throws: a failure
// leaves the clipboard as the failure found it, and Busy false.
class OperationFrame {
public:
    OperationFrame(TextClipboard& clipboard, Worker& worker, FrameSettings& settings)
        : clipboard_(clipboard), worker_(worker), settings_(settings) {}

    // Runs the chosen operations in the chain's order on the clipboard's text; nothing at all
    // unless it holds text, or while a run is under way. After the run, written or not, calls
    // ended on the caller's thread with how it ended; a read that fails ends the run, except
    // that a clipboard that another program holds open is read again for a while first
    // (kClipboardTries), the run busy meanwhile, and so is a write.
    // The write carries the rich text beside the plain text when the last operation that runs
    // is HTML decoding. When the clipboard has changed since it was read (another program
    // copied meanwhile), the result is dropped: the newer content stays, and so does the undo.
    void Run(const OperationSet& chosen, std::function<void(const RunEnd&)> ended = {}, RunRules rules = {});
    // The click handler of one operation.
    void Click(Operation operation, std::function<void(const RunEnd&)> ended = {});
    // Exchanges the clipboard's whole content with the snapshot, through the worker, busy
    // meanwhile; then calls ended on the caller's thread, done or not.
    void Undo(std::function<void()> ended = {});

    // Keeps a content as the undo snapshot and makes the undo available.
    void SaveUndo(ClipboardContent content);
    // Keeps nothing: the content was a secret, which no snapshot holds; the undo is off.
    void ForgetUndo();
    // Reads the whole content for the undo, unless its program marked it private: then
    // nothing (a secret is never kept).
    std::optional<ClipboardContent> ReadForUndo();

    // True from a run's start (or the undo's) until its end is back on the caller's thread.
    bool Busy() const { return busy_; }
    bool UndoEnabled() const { return undoEnabled_; }
    const ClipboardContent& UndoBuffer() const { return undoBuffer_; }

private:
    struct Job;
    void Start(const OperationSet& chosen, std::function<void(const RunEnd&)> ended, RunRules rules);
    // Hands the job to the worker, which takes it on from where it stopped; Finish follows on
    // the caller's thread. Busy meanwhile.
    void Launch(const std::shared_ptr<Job>& job, int tries) noexcept;
    // On the worker: reads the clipboard and keeps the snapshot, computes the result and writes
    // it, as far as the job has not gone yet; stops where the clipboard is held by another
    // program, for a later try.
    void Work(Job& job) noexcept;
    // After the try numbered tries, asks the worker to call again after a pause, busy
    // meanwhile; false after the last try, or when no wait can be had.
    bool TryAgainLater(int tries, std::function<void()> again);
    // Writes the result unless the clipboard has changed since the read: false then.
    bool Write(Job& job);
    // Back on the caller's thread: a clipboard held by another program is tried again later, up
    // to kClipboardTries in all, the run busy meanwhile; then the undo takes the snapshot of a
    // run that was written, and ended hears how the run ended.
    void Finish(const std::shared_ptr<Job>& job, int tries) noexcept;

    TextClipboard& clipboard_;
    Worker& worker_;
    FrameSettings& settings_;
    bool busy_ = false;
    bool undoEnabled_ = false;
    ClipboardContent undoBuffer_;  // the empty content until the first snapshot
};

}  // namespace tes
