/*
 * Computes where a label's text and shadow go and how large the label must be, and restores a
 * scrambled link; each function works on its arguments alone.
 */
#include "Link.h"

#include <algorithm>

namespace tes {

Rect ShadowPlaces::Union() const {
    return {std::min(text.left, shadow.left), std::min(text.top, shadow.top), std::max(text.right, shadow.right),
            std::max(text.bottom, shadow.bottom)};
}

ShadowPlaces PlaceShadow(const Rect& box, int d) {
    return {{box.left + d, box.top + d, box.right + d, box.bottom + d}, box};
}

// With bounds.left 10 and measured.right 81, the new right edge is 10 + 81 + 1 = 92.
Rect FitToText(const Rect& bounds, const Rect& measured) {
    // The measuring rectangle began 1 pixel in; widened again by that pixel at the far sides.
    return {bounds.left, bounds.top, bounds.left + measured.right + 1, bounds.top + measured.bottom + 1};
}

std::string UnscrambleLink(const ScrambledLink& stored, std::uint8_t key) {
    // A length byte above 15 is cut to 15, so stored[i + 1] stays inside the 16-byte array.
    const std::size_t length = std::min<std::size_t>(stored[0], kLinkCapacity);
    std::string text(length, '\0');
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>(stored[i + 1] ^ key);
    return text;
}

}  // namespace tes
