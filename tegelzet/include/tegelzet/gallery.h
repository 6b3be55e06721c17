#pragma once
// VIEW: the image files of the directory PathPrefix names, as framed tiles, page by page.
#include "kit/geometry.h"

namespace tegelzet {

// A gallery page holds 16 tiles to a row, 11 rows.
inline constexpr int TileColumns = 16;
inline constexpr int TileRows = 11;
// Column c, row r of a page: exactly the 32 x 32 picture of the tile there. Its dark grey frame lies
// two pixels outside.
Rect TileAt(int column, int row);

// Fills NameTable and FileCount from the mask PathPrefix + "*" + ImageExtension.
void ScanDirectory();
// The tiles stay on the screen afterwards: SAVE picks its picture from them.
void ImageGallery();

} // namespace tegelzet
