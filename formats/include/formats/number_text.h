#pragma once
// Numbers as the messages about files write them.
#include <cstdint>
#include <string>

// A number with its thousands separated by commas: "4,096".
std::string NumberWithCommas(std::uint64_t n);
