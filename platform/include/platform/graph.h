#pragma once
// The graphics library the programs draw with: 640 x 480 video memory of colour indices, lines, bars,
// fill patterns, text in two fonts, pixels and planar picture buffers.
#include <cstdint>
#include <span>
#include <string_view>

inline constexpr int ScreenWidth = 640;
inline constexpr int ScreenHeight = 480;

// Driver, mode, fill, font and put constants under the names the programs use.
inline constexpr int VGA = 9;
inline constexpr int VGAHi = 2;
inline constexpr int SolidFill = 1;
inline constexpr int InterleaveFill = 9;
inline constexpr int DefaultFont = 0;
inline constexpr int SmallFont = 2;
inline constexpr int HorizDir = 0;
inline constexpr int NormalPut = 0;

// The built-in driver and the built-in small stroked font, registered so nothing is read from disk.
// Both return a handle >= 0, which the programs do not look at.
int RegisterBGIdriver();
int RegisterBGIfont();

// Enters 640 x 480 x 16. When the machine has no VGA (see GraphSetAdapterPresent) nothing happens and
// the first drawing call ends the program with "BGI Error: Graphics not initialized (use InitGraph)"
// and exit code 1. driver and mode are passed as the programs pass them; pathToDriver is never read.
void InitGraph(int& driver, int& mode, std::string_view pathToDriver);
void CloseGraph();

void ClearViewPort();
void SetColor(int colour); // low four bits count
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void SetFillStyle(int pattern, int colour);
void Bar(int x1, int y1, int x2, int y2);
void SetTextStyle(int font, int direction, int size);
void OutTextXY(int x, int y, std::string_view text);
int GetPixel(int x, int y);
void PutPixel(int x, int y, int colour);

// Picture buffers in the planar layout of formats/image_buffer.h.
unsigned ImageSize(int x1, int y1, int x2, int y2);
// Writes the size words and the pixel data into buffer (at least ImageSize bytes); the two trailing
// bytes are left as they were.
void GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer);
// Draws a buffer with its top-left pixel at (x, y); mode 0 copies. Reads only the bytes the buffer
// holds: a buffer too short for its size words draws only its complete rows.
void PutImage(int x, int y, std::span<const std::uint8_t> buffer, int mode);
