#pragma once
// Screen positions and rectangles in pixels, and the one hit test both programs use.

struct Point {
    int x = 0;
    int y = 0;
};

// Inclusive corners, as the graphics calls take them.
struct Rect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

constexpr Rect Offset(Rect r, Point by) {
    return {r.x1 + by.x, r.y1 + by.y, r.x2 + by.x, r.y2 + by.y};
}

constexpr Rect Grown(Rect r, int by) {
    return {r.x1 - by, r.y1 - by, r.x2 + by, r.y2 + by};
}

// Strict on all four sides: a press on the edge of a rectangle is no hit.
constexpr bool StrictlyInside(Rect r, Point p) {
    return r.x1 < p.x && p.x < r.x2 && r.y1 < p.y && p.y < r.y2;
}
