// The link label's arithmetic, without a window: the address that a click opens, the places of
// the text and its shadow, the size that fits the caption, and the About box's stored link text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tes {

enum class URLType { File, Ftp, Gopher, Http, Https, Mailto, News, Telnet, Wais };

// "file://", "ftp://", "gopher://", "http://", "https://", "mailto:", "news:", "telnet:", "wais:".
std::string_view Prefix(URLType type);

struct LinkTarget {
    URLType type = URLType::Mailto;
    bool typeAdd = true;  // the type's prefix goes before the address
    std::string adr;
    std::string file;  // a last part, after "/"
    bool enabled = true;
};

// What a click opens: nothing when the link is not enabled.
std::optional<std::string> LinkOf(const LinkTarget& target);

struct Box {
    int left, top, right, bottom;
    bool operator==(const Box&) const = default;
};

enum class ShadowPosition { LeftTop, LeftBottom, RightBottom, RightTop };

// Where the text (T) and its shadow (S) go within a rectangle, d pixels apart, and the room
// that both take together.
struct ShadowPlaces {
    Box text, shadow;
    Box Union() const;
};
ShadowPlaces PlaceShadow(const Box& box, ShadowPosition position, int d);

enum class Alignment { Left, Right, Center };

// The bounds of an auto-sized label after its caption was measured: measured is the room that
// the text and its shadow take, measured from the client rectangle narrowed by 1 pixel at each
// side (so it begins at 1, 1). A right-aligned label keeps its right edge.
Box FitToText(const Box& bounds, const Box& measured, Alignment alignment);

// The About box's link text, kept scrambled: a length byte, then at most 15 bytes, each the
// text's byte combined by exclusive or with the key.
inline constexpr std::size_t kLinkCapacity = 15;
using ScrambledLink = std::array<std::uint8_t, kLinkCapacity + 1>;
std::string UnscrambleLink(const ScrambledLink& stored, std::uint8_t key);
constexpr ScrambledLink ScrambleLink(std::string_view text, std::uint8_t key) {
    ScrambledLink stored{};
    stored[0] = static_cast<std::uint8_t>(text.size() < kLinkCapacity ? text.size() : kLinkCapacity);
    for (std::size_t i = 0; i < stored[0]; ++i) stored[i + 1] = static_cast<std::uint8_t>(text[i]) ^ key;
    return stored;
}

// The About box's web site, kept scrambled in the program, and its author line.
inline constexpr std::uint8_t kAboutLinkKey = 0x5A;
inline constexpr ScrambledLink kAboutLink = ScrambleLink("example.org", kAboutLinkKey);
inline constexpr std::string_view kAuthorLine = "Auteur : Vandrell";

}  // namespace tes
