// An in-memory clipboard for the tests of everything above the real one. The real clipboard
// makes tests flaky (other programs hold it open; what an earlier test left there can make a
// check pass by accident), so only a few round trips under Wine use it.
//
// Like the system's, a write tells the viewers of the change before it returns: onChange runs
// inside SetTextBuf and SetContent. Opening can be refused, as when another program holds the
// clipboard. Formats other than text are opaque numbered bytes; what it leaves out is the delay
// of a real viewer chain.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "text/Frame.h"

namespace tes::test {

class FakeClipboard : public TextClipboard {
public:
    std::optional<Text> content;  // nothing: the clipboard holds no text
    std::vector<ClipboardFormat> others;  // the formats beside the text (an image, say)
    bool refuseOpen = false;       // every read and write fails
    bool refuseWrite = false;      // reads work, writes fail
    bool isPrivate = false;        // marked by its program as not for clipboard monitors
    int failingWrites = 0;         // so many writes fail, then writes work again
    int reads = 0;
    int writes = 0;
    std::function<void()> onChange;
    // Runs once, inside the next read, after the text is taken: as when a newer change is
    // announced while the program that copied hands its text over.
    std::function<void()> duringNextRead;

    bool HasFormat() override { return content.has_value(); }
    bool IsPrivate() override { return isPrivate; }
    std::size_t GetTextBuf(Text& buffer) override {
        if (refuseOpen) throw ClipboardError();
        ++reads;
        if (!content) return 0;
        buffer = *content;
        if (auto during = std::exchange(duringNextRead, nullptr)) during();
        return buffer.Length();
    }
    void SetTextBuf(const Text& text) override {
        if (refuseOpen || refuseWrite) throw ClipboardError();
        if (failingWrites > 0) {
            --failingWrites;
            throw ClipboardError();
        }
        content = text;
        others.clear();
        Wrote();
    }
    ClipboardContent GetContent() override {
        if (refuseOpen) throw ClipboardError();
        ++reads;
        return {others, content};
    }
    void SetContent(const ClipboardContent& whole) override {
        if (refuseOpen || refuseWrite) throw ClipboardError();
        if (failingWrites > 0) {
            --failingWrites;
            throw ClipboardError();
        }
        content = whole.text;
        others = whole.formats;
        Wrote();
    }

private:
    void Wrote() {
        ++writes;
        if (onChange) onChange();
    }
};

// The preview control as a working surface: its copy command writes to a fake clipboard, and
// it records what was done to it.
class FakeSurface : public WorkingSurface {
public:
    explicit FakeSurface(FakeClipboard& clipboard) : clipboard_(clipboard) {}
    Text content;
    bool redraw = true;
    bool redrawOffAtCopy = false;
    int loads = 0;
    int copies = 0;

    void Load(const Text& text) override {
        content = text;
        ++loads;
    }
    void SetRedraw(bool on) override { redraw = on; }
    void CopyAll() override {
        ++copies;
        redrawOffAtCopy = !redraw;
        clipboard_.SetTextBuf(content);
    }

private:
    FakeClipboard& clipboard_;
};

}  // namespace tes::test
