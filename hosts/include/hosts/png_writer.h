#pragma once
// Writes a picture of colour indices as an indexed PNG whose palette entry i is screen colour i.
#include "hosts/host_palette.h"

#include <cstdint>
#include <span>
#include <string>

// false when the file cannot be written.
bool WriteIndexedPng(const std::string& path, std::span<const std::uint8_t> indices, int width, int height);
