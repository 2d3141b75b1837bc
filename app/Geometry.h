// Points and rectangles on the screen, in pixels, as the system counts them: a rectangle's
// right and bottom are just outside it.
#pragma once

namespace tes {

struct Point {
    int x, y;
    bool operator==(const Point&) const = default;
};

struct Rect {
    int left, top, right, bottom;
    bool operator==(const Rect&) const = default;
};

}  // namespace tes
