#pragma once
// From pixels of any colour to the 16 colour indices, as a person sees them. Pure functions.
#include "pixel_grid.h"
#include "png_codec.h"

// Each pixel blended over black (so a fully transparent one is black), then scaled to width x height
// by area averaging: every output pixel is the mean of the source area it covers.
RgbaPicture ScaleByArea(const RgbaPicture& source, int width, int height);

// A 32 x 32 picture as colour indices. Its colours, blended over black first, map as a whole: all of
// the icon palette's colours keep their indices exactly; all of the classic palette's map role for
// role; any others each to the nearest screen colour. With dither, a picture of more than 16 colours
// spreads each pixel's error to its neighbours instead.
PixelGrid MapToGrid(const RgbaPicture& picture, bool dither);
