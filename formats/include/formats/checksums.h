#pragma once
// The two check values of PNG files: the CRC-32 of every chunk and the Adler-32 of the zlib data.
#include <cstdint>
#include <span>

std::uint32_t Crc32(std::span<const std::uint8_t> data);
// start carries the value of the data before, for data checked a piece at a time.
std::uint32_t Adler32(std::span<const std::uint8_t> data, std::uint32_t start = 1);
