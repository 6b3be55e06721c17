// The one hit test of menus, tiles and title buttons: strict on all four sides.
#include "kit/geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(StrictlyInside, EdgesAreNoHit) {
    const Rect r{110, 125, 160, 145};
    struct Case {
        Point p;
        bool hit;
    };
    const Case cases[] = {
        {{111, 126}, true},  {{159, 144}, true},  {{135, 135}, true},  // just inside and the middle
        {{110, 135}, false}, {{160, 135}, false}, {{135, 125}, false}, // on the left, right, top edge
        {{135, 145}, false}, {{110, 125}, false}, {{160, 145}, false}, // bottom edge and two corners
        {{109, 135}, false}, {{135, 146}, false},                      // outside
    };
    for (const Case& c : cases) EXPECT_EQ(StrictlyInside(r, c.p), c.hit) << c.p.x << ", " << c.p.y;
}

// A rectangle no wider than two pixels has no inside to hit.
TEST(StrictlyInside, ThinRectangleIsNeverHit) {
    for (int x = 9; x <= 12; ++x) EXPECT_FALSE(StrictlyInside({10, 0, 11, 100}, {x, 50})) << x;
}

} // namespace
