#include "Frame.h"

#include <memory>
#include <new>
#include <utility>

#include "RichText.h"

namespace tes {

// What a run carries from its read to its write. The worker fills it, the window's thread
// reads it once the worker is done: never both at once.
struct OperationFrame::Job {
    OperationSet chosen{};
    FrameSettings settings;  // as they were at the click: the settings dialog may change them meanwhile
    bool rich = false;
    std::function<void(const RunEnd&)> ended;
    RunRules rules;
    // What the worker made of it.
    enum Stage { Unread, Read, Computed, Done } stage = Unread;
    bool held = false;  // the last try found the clipboard held by another program
    std::uint32_t sequence = 0;  // the clipboard's content as it was read
    std::optional<ClipboardContent> snapshot;
    Text text;
    std::string rtf;
    RunEnd end{RunEnd::Failed, std::string(kRunFailed)};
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
    } catch (const std::bad_alloc&) {
        return std::string(kOutOfMemory);
    } catch (...) {
        return std::string(kRunFailed);
    }
}

}  // namespace

std::size_t Utf8Size(const Text& text) {
    std::size_t utf8 = 0;
    text.Visit([&](auto units) {
        using Unit = typename decltype(units)::value_type;
        for (const Unit unit : units) {
            const auto u = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Unit>>(unit));
            if constexpr (sizeof(Unit) == 1) {
                // Windows-1252: the bytes from 0x80 to 0x9F are signs beyond Latin-1, but for
                // five that stand for themselves.
                const bool itself = u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D;
                utf8 += u < 0x80 ? 1 : (u < 0xA0 && !itself) ? 3 : 2;
            } else {
                utf8 += u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4;
            }
        }
    });
    return utf8;
}

std::size_t TextClipboard::GetTextStart(Text& buffer, std::size_t) {
    if (GetTextBuf(buffer) == 0) return 0;
    return Utf8Size(buffer);
}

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

void OperationFrame::Run(const OperationSet& chosen, std::function<void(const RunEnd&)> ended, RunRules rules) {
    // Nothing at all without a text: no run, no word.
    if (busy_ || !LastOf(chosen)) return;
    bool text = false;
    DropFailures([&] { text = clipboard_.HasFormat(); });
    if (text) Start(chosen, std::move(ended), rules);
}

void OperationFrame::Start(const OperationSet& chosen, std::function<void(const RunEnd&)> ended, RunRules rules) {
    auto job = std::make_shared<Job>();
    try {
        job->chosen = chosen;
        job->settings = settings_;
        job->rich = LastOf(chosen) == Operation::DecodeHtmlEntities;
        job->ended = std::move(ended);
        job->rules = rules;
    } catch (...) {
        // No memory even for the run's description: nothing was read, nothing is busy.
        if (job->ended) DropFailures([&] { job->ended(job->end); });
        return;
    }
    Launch(job, 1);
}

void OperationFrame::Launch(const std::shared_ptr<Job>& job, int tries) noexcept {
    busy_ = true;
    try {
        worker_.Run([this, job] { Work(*job); }, [this, job, tries] { Finish(job, tries); });
    } catch (...) {
        // The run could not start (no thread, no memory for it): what was read stays unwritten,
        // nothing is busy.
        busy_ = false;
        RunEnd end{RunEnd::Failed, std::string(kRunFailed)};
        DropFailures([&] { end.message = WhatFailed(); });
        if (job->ended) DropFailures([&] { job->ended(end); });
    }
}

void OperationFrame::Work(Job& job) noexcept {
    job.held = false;
    try {
        if (job.stage == Job::Unread) {
            if (!clipboard_.HasFormat()) {
                // Gone since the click (another program copied a picture, say): the newer content
                // stays as it is.
                job.end = RunEnd{RunEnd::Superseded, {}};
                job.stage = Job::Done;
                return;
            }
            job.sequence = clipboard_.SequenceNumber();
            if (job.rules.byOrigin) {
                CopyOrigin origin = clipboard_.Origin();
                origin.isPrivate = clipboard_.IsPrivate();
                if (auto why = job.rules.byOrigin(origin)) {
                    job.end = RunEnd{RunEnd::LeftAlone, std::move(*why)};
                    job.stage = Job::Done;
                    return;
                }
            }
            // The whole content for the undo, unless it is a secret.
            job.snapshot = ReadForUndo();
            if (!(job.snapshot ? job.snapshot->text.has_value() : clipboard_.HasFormat())) {
                job.end = RunEnd{RunEnd::Superseded, {}};
                job.stage = Job::Done;
                return;
            }
            if (job.snapshot) {
                job.text = *job.snapshot->text;
            } else {
                clipboard_.GetTextBuf(job.text);
            }
            job.stage = Job::Read;
            if (job.rules.byText) {
                if (auto why = job.rules.byText(job.text)) {
                    job.end = RunEnd{RunEnd::LeftAlone, std::move(*why)};
                    job.stage = Job::Done;
                    return;
                }
            }
        }
        if (job.stage == Job::Read) {
            job.text = RunChain(job.chosen, std::move(job.text), job.settings.Operation);
            if (job.rich) job.rtf = RichTextOf(job.text, job.settings.RichTextFont, job.settings.RichTextHalfPoints);
            job.stage = Job::Computed;
            // The snapshot holds the text as it was read.
            if (job.rules.writeOnlyChanges && job.snapshot && job.snapshot->text == job.text) {
                job.end = RunEnd{RunEnd::Unchanged, {}};
                job.stage = Job::Done;
                return;
            }
        }
        // Another program's copy since the read is newer than the result: it stays.
        if (Write(job)) {
            job.end = RunEnd{};
            job.end.sequence = clipboard_.SequenceNumber();
        } else {
            job.end = RunEnd{RunEnd::Superseded, {}};
        }
        job.stage = Job::Done;
    } catch (const ClipboardError& error) {
        // Held open by another program: the window's thread asks for another try.
        job.held = error.Held();
        DropFailures([&] { job.end = RunEnd{RunEnd::Failed, WhatFailed()}; });
    } catch (...) {
        DropFailures([&] { job.end = RunEnd{RunEnd::Failed, WhatFailed()}; });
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
    // Held open by another program: tried again in a moment, from where it stopped, unless that
    // was the last try.
    if (job->held && TryAgainLater(tries, [this, job, tries] { Launch(job, tries + 1); })) return;
    if (job->stage == Job::Done && job->end.kind == RunEnd::Written) {
        if (job->snapshot) {
            SaveUndo(std::move(*job->snapshot));
        } else {
            ForgetUndo();
        }
    }
    if (job->ended) DropFailures([&] { job->ended(job->end); });
}

void OperationFrame::Undo(std::function<void()> ended) {
    if (!undoEnabled_ || busy_) return;
    struct Exchange {
        std::optional<ClipboardContent> current;
        bool written = false;
    };
    auto exchange = std::make_shared<Exchange>();
    busy_ = true;
    try {
        worker_.Run(
            // The snapshot is not touched on the caller's thread while the run is busy.
            [this, exchange] {
                DropFailures([&] {
                    // Whatever the clipboard holds now, every format of it, becomes the snapshot:
                    // an image copied since comes back at the next undo. A secret is given up,
                    // not kept.
                    exchange->current = ReadForUndo();
                    try {
                        clipboard_.SetContent(undoBuffer_);
                    } catch (...) {
                        // A write that failed after the clipboard was emptied: what it held goes
                        // back.
                        if (exchange->current) DropFailures([&] { clipboard_.SetContent(*exchange->current); });
                        throw;
                    }
                    exchange->written = true;
                });
            },
            [this, exchange, ended] {
                busy_ = false;
                if (exchange->written) {
                    if (exchange->current) {
                        undoBuffer_ = std::move(*exchange->current);
                    } else {
                        ForgetUndo();
                    }
                }
                if (ended) DropFailures(ended);
            });
    } catch (...) {
        busy_ = false;  // no thread to be had: nothing was done
    }
}

}  // namespace tes
