#include "Frame.h"

#include <memory>
#include <utility>

#include "RichText.h"

namespace tes {

// What a run carries from its read to its write: the text and what the worker makes of it.
struct OperationFrame::Job {
    OperationSet chosen{};
    FrameSettings settings;  // as they were at the click: the settings dialog may change them meanwhile
    bool rich = false;
    std::uint32_t sequence = 0;  // the clipboard's content as it was read
    std::optional<ClipboardContent> snapshot;
    Text text;
    std::string rtf;
    bool computed = false;
    std::function<void(const RunEnd&)> ended;
};

namespace {

// The last operation that the chain's order runs of those chosen.
std::optional<Operation> LastOf(const OperationSet& chosen) {
    std::optional<Operation> last;
    for (Operation operation : kChainOrder) {
        if (Chosen(chosen, operation)) last = operation;
    }
    return last;
}

// What the failure being handled says: the clipboard's own message, or that the run failed.
std::string WhatFailed() {
    try {
        throw;
    } catch (const ClipboardError& error) {
        return error.what();
    } catch (...) {
        return std::string(kRunFailed);
    }
}

}  // namespace

std::optional<ClipboardContent> OperationFrame::ReadForUndo() {
    if (clipboard_.IsPrivate()) return std::nullopt;
    return clipboard_.GetContent();
}

void OperationFrame::SaveUndo(ClipboardContent content) {
    undoBuffer_ = std::move(content);
    undoEnabled_ = true;
}

void OperationFrame::ForgetUndo() {
    undoBuffer_ = ClipboardContent();
    undoEnabled_ = false;
}

void OperationFrame::Click(Operation operation, std::function<void(const RunEnd&)> ended) {
    OperationSet one{};
    one[static_cast<std::size_t>(operation) - 1] = true;
    Run(one, std::move(ended));
}

void OperationFrame::Run(const OperationSet& chosen, std::function<void(const RunEnd&)> ended) {
    if (busy_ || !LastOf(chosen)) return;
    Start(chosen, std::move(ended), 1);
}

void OperationFrame::Start(const OperationSet& chosen, std::function<void(const RunEnd&)> ended, int tries) {
    std::shared_ptr<Job> job;
    std::optional<RunEnd> failed;
    try {
        if (!clipboard_.HasFormat()) {
            // Gone while the clipboard was held: the run that was under way ends with nothing
            // written, the newer content as it is.
            if (tries > 1) failed = RunEnd{RunEnd::Superseded, {}};
        } else {
            FlagGuard busy(busy_, true);
            auto read = std::make_shared<Job>();
            read->chosen = chosen;
            read->settings = settings_;
            read->rich = LastOf(chosen) == Operation::DecodeHtmlEntities;
            read->sequence = clipboard_.SequenceNumber();
            // The whole content for the undo, unless it is a secret. A text that has gone
            // meanwhile (another program copied a picture, say) leaves the newer content as it is.
            read->snapshot = ReadForUndo();
            if (!(read->snapshot ? read->snapshot->text.has_value() : clipboard_.HasFormat())) {
                failed = RunEnd{RunEnd::Superseded, {}};
            } else {
                if (read->snapshot) {
                    read->text = *read->snapshot->text;
                } else {
                    clipboard_.GetTextBuf(read->text);
                }
                read->ended = std::move(ended);
                job = std::move(read);
            }
        }
    } catch (const ClipboardError& error) {
        // Held open by another program: read again in a moment, the run busy meanwhile.
        if (error.Held() && TryAgainLater(tries, [this, chosen, ended, tries] {
                busy_ = false;
                Start(chosen, ended, tries + 1);
            })) {
            return;
        }
        DropFailures([&] { failed = RunEnd{RunEnd::Failed, WhatFailed()}; });
    } catch (...) {
        DropFailures([&] { failed = RunEnd{RunEnd::Failed, WhatFailed()}; });
    }
    if (failed && ended) DropFailures([&] { ended(*failed); });
    if (!job) return;
    busy_ = true;
    try {
        worker_.Run(
            [job] {
                DropFailures([&] {
                    const FrameSettings& settings = job->settings;
                    job->text = RunChain(job->chosen, std::move(job->text), settings.Operation);
                    if (job->rich) job->rtf = RichTextOf(job->text, settings.RichTextFont, settings.RichTextHalfPoints);
                    job->computed = true;
                });
            },
            [this, job] { Finish(job); });
    } catch (...) {
        // The run could not start (no memory for it): nothing was read into a write, nothing is
        // busy.
        busy_ = false;
        if (job->ended) DropFailures([&] { job->ended(RunEnd{RunEnd::Failed, std::string(kRunFailed)}); });
    }
}

bool OperationFrame::TryAgainLater(int tries, std::function<void()> again) {
    if (tries >= kClipboardTries) return false;
    busy_ = true;  // before the wait, which may end before After returns
    try {
        worker_.After(kClipboardRetryPause, std::move(again));
        return true;
    } catch (...) {
        busy_ = false;
        return false;
    }
}

bool OperationFrame::Write(Job& job) {
    try {
        // Checked with the clipboard held: a copy that comes after the check waits for the write,
        // and so is newer than the result.
        return clipboard_.SetTextBuf(job.text, job.rtf, job.sequence);
    } catch (const ClipboardWriteError&) {
        // Emptied, then not written: what it held, which it held since the read, goes back.
        if (job.snapshot) DropFailures([&] { clipboard_.SetContent(*job.snapshot); });
        throw;
    }
}

void OperationFrame::Finish(const std::shared_ptr<Job>& job, int tries) noexcept {
    busy_ = false;
    RunEnd end;
    try {
        if (!job->computed) {
            end = RunEnd{RunEnd::Failed, std::string(kRunFailed)};
        } else if (!Write(*job)) {
            // Another program's copy since the read is newer than the result: it stays.
            end.kind = RunEnd::Superseded;
        } else if (job->snapshot) {
            SaveUndo(std::move(*job->snapshot));
        } else {
            ForgetUndo();
        }
    } catch (const ClipboardError& error) {
        // Held open by another program: tried again in a moment, unless that was the last try.
        if (error.Held() && TryAgainLater(tries, [this, job, tries] { Finish(job, tries + 1); })) return;
        DropFailures([&] { end = RunEnd{RunEnd::Failed, WhatFailed()}; });
    } catch (...) {
        DropFailures([&] { end = RunEnd{RunEnd::Failed, WhatFailed()}; });
    }
    if (job->ended) DropFailures([&] { job->ended(end); });
}

void OperationFrame::Undo() {
    DropFailures([&] {
        if (!undoEnabled_ || busy_) return;
        // Whatever the clipboard holds now, every format of it, becomes the snapshot: an
        // image copied since comes back at the next undo. A secret is given up, not kept.
        std::optional<ClipboardContent> current = ReadForUndo();
        try {
            clipboard_.SetContent(undoBuffer_);
        } catch (...) {
            // A write that failed after the clipboard was emptied: what it held goes back.
            if (current) DropFailures([&] { clipboard_.SetContent(*current); });
            throw;
        }
        if (current) {
            undoBuffer_ = std::move(*current);
        } else {
            ForgetUndo();
        }
    });
}

}  // namespace tes
