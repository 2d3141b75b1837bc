// Between the program's UTF-8 strings and texts and the system's UTF-16 strings, and a font
// owned for a scope: the small helpers that every window of the program needs.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "Text.h"

namespace tes {

inline std::wstring Wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

inline std::string Utf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// A text of the program as the system's wide characters, and back: the same UTF-16 units.
inline std::wstring Wide(const Text& text) {
    const std::u16string utf16 = text.ToUtf16();
    return std::wstring(utf16.begin(), utf16.end());
}
inline Text FromWide(std::wstring_view wide) {
    return Text::FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

// A font made for a window's life and deleted with it; move-only.
class OwnedFont {
public:
    OwnedFont() = default;
    // The pitch and family let the system find a like face where this one is missing.
    OwnedFont(const wchar_t* face, int height, int weight = FW_NORMAL, BYTE pitchAndFamily = DEFAULT_PITCH) {
        LOGFONTW font{};
        font.lfHeight = -height;
        font.lfWeight = weight;
        font.lfPitchAndFamily = pitchAndFamily;
        font.lfCharSet = DEFAULT_CHARSET;
        font.lfQuality = CLEARTYPE_QUALITY;
        lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
        font_ = CreateFontIndirectW(&font);
    }
    ~OwnedFont() { Reset(nullptr); }
    OwnedFont(OwnedFont&& other) noexcept : font_(other.font_) { other.font_ = nullptr; }
    OwnedFont& operator=(OwnedFont&& other) noexcept {
        if (this != &other) {
            Reset(other.font_);
            other.font_ = nullptr;
        }
        return *this;
    }
    OwnedFont(const OwnedFont&) = delete;
    OwnedFont& operator=(const OwnedFont&) = delete;
    HFONT Get() const { return font_; }
    void Reset(HFONT font) {
        if (font_) DeleteObject(font_);
        font_ = font;
    }

private:
    HFONT font_ = nullptr;
};

}  // namespace tes
