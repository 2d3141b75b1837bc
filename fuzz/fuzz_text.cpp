// The text carrier on any input: what decodes comes back out byte for byte.
#include <cstring>
#include <string>

#include "Check.h"
#include "Dialogs.h"
#include "CpuLevel.h"
#include "Text.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // UTF-8: valid input round-trips; both decoders agree, on the text or on the error.
    // The in-place decoder, at every processor level, leaves a buffer that it fails on as it was.
    tes::Text::Utf8Error e1{};
    const auto viaView = tes::Text::FromUtf8(bytes, &e1);
    for (const tes::Level level : tes::kLevels) {
        if (level > tes::BestLevel()) continue;
        const tes::ForcedLevel forced(level);
        tes::Text::Utf8Error e2{};
        tes::Units<char> buffer(bytes);
        const auto inPlace = tes::Text::FromUtf8(std::move(buffer), &e2);
        Check(tes::IsValidUtf8(bytes) == viaView.has_value());
        Check(viaView.has_value() == inPlace.has_value());
        if (viaView) {
            Check(*viaView == *inPlace);
        } else {
            Check(e1.offset == e2.offset && e1.offset < size);
            Check(buffer.View() == bytes);
        }
    }
    if (viaView) {
        Check(viaView->ToUtf8() == bytes);
        Check(tes::Text::FromUtf16(viaView->ToUtf16()) == *viaView);
    }

    // UTF-16, lone surrogates included, round-trips whole.
    std::u16string utf16(size / 2, u'\0');
    if (!utf16.empty()) std::memcpy(utf16.data(), data, utf16.size() * 2);
    const tes::Text fromUtf16 = tes::Text::FromUtf16(utf16);
    Check(fromUtf16.ToUtf16() == utf16);
    Check(fromUtf16.Length() <= utf16.size());

    // Windows-1252 bytes: every one stays itself.
    const tes::Text narrow = tes::Text::FromCp1252(bytes);
    Check(!narrow.IsWide() && narrow.Bytes() == bytes);
    const auto back = tes::Text::FromUtf8(narrow.ToUtf8());
    Check(back && *back == narrow);

    // What the settings dialog's spin field may hold: Ok always stores a width in range.
    const std::int32_t width = tes::LineWidthFromField(bytes);
    Check(width >= tes::kLeastLineWidth && width <= tes::kGreatestLineWidth);
    return 0;
}
