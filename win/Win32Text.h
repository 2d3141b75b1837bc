// Between the program's UTF-8 strings and texts and the system's UTF-16 strings, and the fonts:
// the small helpers that every window of the program needs.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "Handles.h"
#include "Text.h"

namespace tes {

// A window's text, as GetWindowText gives it.
inline std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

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

// A font of that face, height in pixels and weight. The pitch and family let the system find a
// like face where this one is missing.
inline OwnedFont MakeFont(const wchar_t* face, int height, int weight = FW_NORMAL,
                          BYTE pitchAndFamily = DEFAULT_PITCH) {
    LOGFONTW font{};
    font.lfHeight = -height;
    font.lfWeight = weight;
    font.lfPitchAndFamily = pitchAndFamily;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    return OwnedFont(CreateFontIndirectW(&font));
}

}  // namespace tes
