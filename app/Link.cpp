#include "Link.h"

#include <algorithm>

namespace tes {

std::string_view Prefix(URLType type) {
    switch (type) {
    case URLType::File: return "file://";
    case URLType::Ftp: return "ftp://";
    case URLType::Gopher: return "gopher://";
    case URLType::Http: return "http://";
    case URLType::Https: return "https://";
    case URLType::Mailto: return "mailto:";
    case URLType::News: return "news:";
    case URLType::Telnet: return "telnet:";
    case URLType::Wais: return "wais:";
    }
    return {};
}

std::optional<std::string> LinkOf(const LinkTarget& target) {
    if (!target.enabled) return std::nullopt;
    std::string link = target.typeAdd ? std::string(Prefix(target.type)) + target.adr : target.adr;
    if (!target.file.empty()) link += "/" + target.file;
    return link;
}

Box ShadowPlaces::Union() const {
    return {std::min(text.left, shadow.left), std::min(text.top, shadow.top), std::max(text.right, shadow.right),
            std::max(text.bottom, shadow.bottom)};
}

ShadowPlaces PlaceShadow(const Box& box, ShadowPosition position, int d) {
    auto moved = [&](int dx, int dy) { return Box{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy}; };
    switch (position) {
    case ShadowPosition::LeftTop: return {moved(d, d), moved(0, 0)};
    case ShadowPosition::LeftBottom: return {moved(d, 0), moved(0, d)};
    case ShadowPosition::RightBottom: return {moved(0, 0), moved(d, d)};
    case ShadowPosition::RightTop: return {moved(0, d), moved(d, 0)};
    }
    return {box, box};
}

Box FitToText(const Box& bounds, const Box& measured, Alignment alignment) {
    // The measuring rectangle began 1 pixel in; widened again by that pixel at the far sides.
    const int width = measured.right + 1;
    const int height = measured.bottom + 1;
    // A right-aligned label moves so that its right edge stays exactly where it was.
    const int left = alignment == Alignment::Right ? bounds.right - width : bounds.left;
    return {left, bounds.top, left + width, bounds.top + height};
}

std::string UnscrambleLink(const ScrambledLink& stored, std::uint8_t key) {
    const std::size_t length = std::min<std::size_t>(stored[0], kLinkCapacity);
    std::string text(length, '\0');
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>(stored[i + 1] ^ key);
    return text;
}

}  // namespace tes
