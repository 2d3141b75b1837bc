// The system clipboard as the operations see it: Unicode text in, Unicode text out, so that no
// character is lost; the system derives the 8-bit text for older readers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Frame.h"

namespace tes {

// A clipboard format's name: a registered format's own, a standard one's constant's
// ("CF_DIB"), "#" and the number for one that has neither.
std::string ClipboardFormatName(UINT format);

class Win32Clipboard : public TextClipboard {
public:
    // owner: the window that opens the clipboard and owns what is written.
    explicit Win32Clipboard(HWND owner) : owner_(owner) {}
    void SetOwner(HWND owner) { owner_ = owner; }

    bool HasFormat() override;
    std::size_t GetTextBuf(Text& buffer) override;
    std::size_t GetTextStart(Text& buffer, std::size_t characters) override;
    // Replaces every format by the text, and its rich text when given, with the program's mark.
    bool SetTextBuf(const Text& text, std::string_view rtf = {},
                    std::optional<std::uint32_t> onlyAtSequence = std::nullopt) override;
    // Every format that can be copied: memory formats as their bytes (delayed ones rendered
    // as they are read), pictures and metafiles as copies of their objects. Left out: formats
    // that only their owner can copy (private handles, GDI objects, owner display, palettes),
    // and the program's mark, which every write puts back.
    ClipboardContent GetContent() override;
    // The content, with the program's mark unless it is the empty content.
    void SetContent(const ClipboardContent& content) override;
    bool IsPrivate() override;
    bool IsOwnContent() override;
    CopyOrigin Origin() override;
    std::uint32_t SequenceNumber() override;

private:
    HWND owner_;
};

}  // namespace tes
