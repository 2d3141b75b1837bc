// The link label's arithmetic, without a window: the places of the text and its shadow and the
// size that fits the caption; and the About box's stored link text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tes {

struct Box {
    int left, top, right, bottom;
    bool operator==(const Box&) const = default;
};

// Where the text and its shadow go within a rectangle: the shadow at its top left, the text d
// pixels right of it and below it; and the room that both take together.
struct ShadowPlaces {
    Box text, shadow;
    Box Union() const;
};
ShadowPlaces PlaceShadow(const Box& box, int d);

// The bounds of the label after its caption was measured: measured is the room that the text
// and its shadow take, measured from the client rectangle narrowed by 1 pixel at each side (so
// it begins at 1, 1). The label keeps its top left corner.
Box FitToText(const Box& bounds, const Box& measured);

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
inline constexpr std::string_view kAuthorLine = "Auteur : Vandrell - Licence MIT";

}  // namespace tes
