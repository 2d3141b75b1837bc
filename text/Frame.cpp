#include "Frame.h"

#include <utility>

namespace tes {

template <class Transform>
void OperationFrame::RunSimple(Transform transform) {
    DropFailures([&] {
        if (clipboard_.HasFormat()) RunTransform(Snapshot::Take, transform);
    });
}

std::optional<ClipboardContent> OperationFrame::ReadForUndo() {
    if (clipboard_.IsPrivate()) return std::nullopt;
    return clipboard_.GetContent();
}

Text OperationFrame::ReadAndKeep() {
    std::optional<ClipboardContent> content = ReadForUndo();
    if (!content) {
        ForgetUndo();
        Text text;
        clipboard_.GetTextBuf(text);
        return text;
    }
    // The empty text if the clipboard's text has gone meanwhile.
    Text text = content->text.value_or(Text());
    SaveUndo(std::move(*content));
    return text;
}

template <class Transform>
bool OperationFrame::RunTransform(Snapshot snapshot, Transform transform) {
    bool written = false;
    DropFailures([&] {
        FlagGuard busy(busy_, true);
        Text text;  // stays the empty text if the clipboard's text has gone meanwhile
        if (snapshot == Snapshot::Take) {
            text = ReadAndKeep();
            startBreaks_ = FirstLineEnd(text);
        } else {
            clipboard_.GetTextBuf(text);
        }
        // The write tells the main window of the change before it returns, while Busy is set,
        // so the automatic mode does not run on the result.
        Text result = transform(std::move(text));
        clipboard_.SetTextBuf(result);
        Written(std::move(result));
        written = true;
    });
    return written;
}

template <class Inner>
void OperationFrame::WithPreviewOff(Inner inner) {
    FlagGuard preview(settings_.PreviewOn, false);
    inner();
}

void OperationFrame::SaveUndo(ClipboardContent content) {
    undoBuffer_ = std::move(content);
    undoEnabled_ = true;
}

void OperationFrame::ForgetUndo() {
    undoBuffer_ = ClipboardContent();
    undoEnabled_ = false;
}

void OperationFrame::BtnSupQuoteClick() {
    RunSimple([](Text t) { return RemoveQuoteMarks(std::move(t)); });
}

void OperationFrame::BtnReturnClick() {
    DropFailures([&] {
        if (!clipboard_.HasFormat()) return;
        // The quote removal takes the snapshot of the text from before the whole operation.
        WithPreviewOff([&] { BtnSupQuoteClick(); });
        RunTransform(Snapshot::Skip, [](Text t) { return JoinLines(std::move(t)); });
    });
}

void OperationFrame::BtnEgalClick() {
    RunSimple([](Text t) { return RemoveSoftBreaks(std::move(t)); });
}

void OperationFrame::BtnHTMLClick() {
    DropFailures([&] {
        if (!clipboard_.HasFormat()) return;
        FlagGuard busy(busy_, true);
        Text text = ReadAndKeep();
        // Decoded whole first, in one pass, so that the control is loaded once: editing the
        // references one by one in the control would take time in the square of the length.
        // A failure up to the load writes nothing, and the clipboard keeps its text.
        Text decoded = DecodeHtmlEntities(std::move(text));
        struct RedrawOff {
            WorkingSurface& surface;
            explicit RedrawOff(WorkingSurface& s) : surface(s) { surface.SetRedraw(false); }
            ~RedrawOff() { DropFailures([&] { surface.SetRedraw(true); }); }
            RedrawOff(const RedrawOff&) = delete;
            RedrawOff& operator=(const RedrawOff&) = delete;
        } redrawOff(surface_);
        surface_.Load(decoded);
        surface_.CopyAll();
        Written(std::move(decoded));
    });
}

void OperationFrame::BtnQPrintClick() {
    RunSimple([](Text t) { return DecodeQuotedPrintable(std::move(t)); });
}

void OperationFrame::BtnAccentClick() {
    RunSimple([](Text t) { return StripEightBit(std::move(t)); });
}

void OperationFrame::BtnFormeClick() {
    DropFailures([&] {
        if (!clipboard_.HasFormat()) return;
        // The quote removal reads the text that the click starts from, and the form of its line
        // ends.
        startBreaks_ = LineEnd::CrLf;
        WithPreviewOff([&] { BtnReturnClick(); });
        const LineEnd breaks = chainBreaks_.value_or(startBreaks_);
        RunTransform(Snapshot::Skip,
                     [this, breaks](Text t) { return FillLines(t, settings_.Operation.LineWidth, breaks); });
    });
}

LineEnd OperationFrame::ClipboardLineEnds() {
    Text text;
    clipboard_.GetTextBuf(text);
    return FirstLineEnd(text);
}

void OperationFrame::BtnQuoteClick() {
    RunSimple([this](Text t) { return AddQuoteMarks(t, settings_.Operation.QuoteSymbol); });
}

void OperationFrame::BtnUndoClick() {
    DropFailures([&] {
        if (!undoEnabled_) return;
        FlagGuard busy(busy_, true);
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
        if (undoBuffer_.text) Written(*undoBuffer_.text);
        if (current) {
            undoBuffer_ = std::move(*current);
        } else {
            ForgetUndo();
        }
    });
}

void OperationFrame::Click(Operation operation) {
    switch (operation) {
    case Operation::RemoveQuoteMarks: BtnSupQuoteClick(); break;
    case Operation::RemoveLineBreaks: BtnReturnClick(); break;
    case Operation::RemoveSoftBreaks: BtnEgalClick(); break;
    case Operation::DecodeHtmlEntities: BtnHTMLClick(); break;
    case Operation::DecodeQuotedPrintable: BtnQPrintClick(); break;
    case Operation::StripEightBit: BtnAccentClick(); break;
    case Operation::ReformatParagraphs: BtnFormeClick(); break;
    case Operation::AddQuoteMarks: BtnQuoteClick(); break;
    }
}

}  // namespace tes
