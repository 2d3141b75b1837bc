// An in-memory clipboard for the tests of everything above the real one. The real clipboard
// makes tests flaky (other programs hold it open; what an earlier test left there can make a
// check pass by accident), so only a few round trips under Wine use it.
//
// Every change, this program's writes and another program's copies (Copy) alike, calls
// onChange, as the system's notification would reach the window; here it comes before the
// write returns, the earliest that a real one can come. Opening can be refused, as when another
// program holds the clipboard. Formats other than text are opaque numbered bytes.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Frame.h"

namespace tes::test {

class FakeClipboard : public TextClipboard {
public:
    std::optional<Text> content;  // nothing: the clipboard holds no text
    std::vector<ClipboardFormat> others;  // the formats beside the text (an image, say)
    std::string richText;         // the rich text that this program's last write put beside its text
    bool own = false;             // the content carries this program's mark
    std::uint32_t sequence = 1;
    bool refuseOpen = false;       // every read and write fails
    bool refuseWrite = false;      // reads work, writes fail
    bool isPrivate = false;        // marked by its program as not for clipboard monitors
    int failingWrites = 0;         // so many writes fail, then writes work again
    int failingReads = 0;          // so many reads fail (the clipboard held), then reads work again
    bool failAfterEmptying = false;  // text writes fail once the clipboard is emptied
    bool unreadable = false;       // the text is listed, and cannot be read
    bool outOfMemory = false;      // no memory to hold the content read
    // Runs once, when the next text write has opened the clipboard: as another program's copy
    // that came just before.
    std::function<void()> onNextWriteOpen;
    int reads = 0;
    int writes = 0;                // every change: this program's writes and others' copies
    std::function<void()> onChange;
    // Runs once, inside the next read, after the text is taken: as when a newer change comes
    // while the program that copied hands its text over.
    std::function<void()> duringNextRead;

    // Where the content comes from, as Origin tells it: the program that made it (none when
    // unknown) and the names of its formats.
    std::string program;
    std::vector<std::string> formatNames;

    // Another program copies a text, or empties the clipboard.
    void Copy(std::optional<Text> text, std::vector<ClipboardFormat> formats = {}) {
        CopyFrom({}, std::move(text), {}, std::move(formats));
    }
    // The program copies a text, with formats of these names beside it.
    void CopyFrom(std::string by, std::optional<Text> text, std::vector<std::string> names = {},
                  std::vector<ClipboardFormat> formats = {}) {
        content = std::move(text);
        others = std::move(formats);
        program = std::move(by);
        formatNames = std::move(names);
        richText.clear();
        own = false;
        Changed();
    }
    CopyOrigin Origin() override {
        Readable();
        return {program, formatNames};
    }

    bool HasFormat() override { return content.has_value(); }
    bool IsPrivate() override { return isPrivate; }
    bool IsOwnContent() override { return own; }
    std::uint32_t SequenceNumber() override { return sequence; }
    std::size_t GetTextBuf(Text& buffer) override {
        Readable();
        if (unreadable && content) throw ClipboardReadError();
        ++reads;
        if (!content) return 0;
        buffer = *content;
        if (auto during = std::exchange(duringNextRead, nullptr)) during();
        return buffer.Length();
    }
    bool SetTextBuf(const Text& text, std::string_view rtf = {},
                    std::optional<std::uint32_t> onlyAtSequence = std::nullopt) override {
        if (auto opening = std::exchange(onNextWriteOpen, nullptr)) opening();
        Writable();
        if (onlyAtSequence && *onlyAtSequence != sequence) return false;
        if (failAfterEmptying) {
            content.reset();
            others.clear();
            Changed();
            throw ClipboardWriteError();
        }
        content = text;
        others.clear();
        program = "C:\\Tessarel\\Tessarel.exe";
        formatNames.clear();
        richText = std::string(rtf);
        own = true;
        Changed();
        return true;
    }
    ClipboardContent GetContent() override {
        Readable();
        if (unreadable) throw ClipboardReadError();
        if (outOfMemory) throw std::bad_alloc();
        ++reads;
        ClipboardContent whole{others, content};
        if (auto during = std::exchange(duringNextRead, nullptr)) during();
        return whole;
    }
    void SetContent(const ClipboardContent& whole) override {
        Writable();
        content = whole.text;
        others = whole.formats;
        richText.clear();
        own = true;
        Changed();
    }

private:
    void Readable() {
        if (refuseOpen) throw ClipboardError();
        if (failingReads > 0) {
            --failingReads;
            throw ClipboardError();
        }
    }
    void Writable() {
        if (refuseOpen || refuseWrite) throw ClipboardError();
        if (failingWrites > 0) {
            --failingWrites;
            throw ClipboardError();
        }
    }
    void Changed() {
        ++writes;
        ++sequence;
        if (onChange) onChange();
    }
};

// A worker that runs at once, or, while held, keeps its runs until they are released: the
// window's message loop as it goes on while a thread works.
class FakeWorker : public Worker {
public:
    bool hold = false;
    bool cannotStart = false;  // no thread, no memory for a run: Run throws
    int waits = 0;             // how many times After was asked to wait
    // The time passes at once; while held, it passes at the next release.
    void After(std::chrono::milliseconds, std::function<void()> done) override {
        ++waits;
        Run([] {}, std::move(done));
    }
    void Run(std::function<void()> work, std::function<void()> done) override {
        if (cannotStart) throw std::bad_alloc();
        if (!hold) {
            work();
            done();
            return;
        }
        held_.emplace_back(std::move(work), std::move(done));
    }
    // Ends the runs held, in order, and those that they start, until none is left.
    void ReleaseAll() {
        while (Held() > 0) Release();
    }
    // Ends the runs held, in order.
    void Release() {
        auto runs = std::exchange(held_, {});
        for (auto& [work, done] : runs) {
            // A work that fails stops before it has done anything.
            if (!std::exchange(failNext_, false)) work();
            done();
        }
    }
    // The next work released fails.
    void FailNext() { failNext_ = true; }
    std::size_t Held() const { return held_.size(); }

private:
    std::vector<std::pair<std::function<void()>, std::function<void()>>> held_;
    bool failNext_ = false;
};

}  // namespace tes::test
