#pragma once
// VIEW: the image files of the directory PathPrefix names, as framed tiles, page by page.
namespace tegelzet {

// Fills NameTable and FileCount from the mask PathPrefix + "*" + ImageExtension.
void ScanDirectory();
// The tiles stay on the screen afterwards: SAVE picks its picture from them.
void ImageGallery();

} // namespace tegelzet
