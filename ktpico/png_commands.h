#pragma once
// PNG out for thumbnails, PNG in for making pictures.
#include "ktpico/becomes.h"

#include <string>

// Each returns the exit code: 0 when it went well, 1 when it failed.
int WriteThumbnail(const std::string& input, int size, const std::string& outPath);
int WriteFromPng(const std::string& pngPath, const std::string& outPath, const PictureOptions& options,
                 bool durable);
