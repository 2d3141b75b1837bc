// The link label's arithmetic, without a window: the places of the text and its shadow and the
// size that fits the caption; and the About box's stored link text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Geometry.h"

namespace tes {


// Where the text and its shadow go within a rectangle: the shadow at its top left, the text d
// pixels right of it and below it; and the room that both take together.
struct ShadowPlaces {
    Rect text, shadow;
    Rect Union() const;
};
ShadowPlaces PlaceShadow(const Rect& box, int d);

// The bounds of the label after its caption was measured: measured is the room that the text
// and its shadow take, measured from the client rectangle narrowed by 1 pixel at each side (so
// it begins at 1, 1). The label keeps its top left corner.
Rect FitToText(const Rect& bounds, const Rect& measured);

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
