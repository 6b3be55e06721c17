#pragma once
// MOVE: the outline of a menu window follows the mouse until a left press puts the window there.
#include "kit/geometry.h"

// window is the menu's window relative to origin; limits bound the outline's top-left corner on the
// screen. Sets origin so that the window face covers the last outline.
void MoveMenuWithin(Point& origin, Rect window, Rect limits);
