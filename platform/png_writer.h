#pragma once
// Writes a picture of colour indices as an indexed PNG whose palette entry i is screen colour i.
#include <cstdint>
#include <span>
#include <string>

// The 16 screen colours as red, green, blue.
extern const std::uint8_t ScreenPalette[16][3];

// false when the file cannot be written.
bool WriteIndexedPng(const std::string& path, std::span<const std::uint8_t> indices, int width, int height);
