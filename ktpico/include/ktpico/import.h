#pragma once
// What a file dropped on the page becomes: kept as it is when it is one of the programs' own files,
// made into an image file and an icon as to-ktp --fit and to-ico make them, or refused; and the preview
// of a file of the page's drive.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The numbers are what the page's script (web/import.mjs) reads.
enum class ImportOutcome { Refused = 0, StoredImage = 1, StoredIcon = 2, Converted = 3 };

struct Imported {
    ImportOutcome outcome = ImportOutcome::Refused;
    std::vector<std::uint8_t> image, icon; // the made files, when converted
    std::string note;                      // what it was, or why it was refused
};
Imported ImportBytes(std::span<const std::uint8_t> bytes);

// The PNG to-png --scale scale makes of one of the programs' own files (an image file, our own icon);
// empty for any other bytes or a scale out of its range.
std::vector<std::uint8_t> PreviewPng(std::span<const std::uint8_t> bytes, int scale);
