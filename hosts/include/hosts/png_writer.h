#pragma once
// Writes a shot of the screen, a picture of colour indices, as the indexed PNG whose palette entry i is
// screen colour i: the PNG writer's, packed as shots are.
#include "hosts/host_palette.h"

#include <cstdint>
#include <span>
#include <string>

// false when the file cannot be written.
bool WriteShotPng(const std::string& path, std::span<const std::uint8_t> indices, int width, int height);
