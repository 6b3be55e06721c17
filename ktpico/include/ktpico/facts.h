#pragma once
// What a file is, for info: its facts as a person reads them (lines) and as a script does (the fields
// of one JSON object). Over bytes alone: the command line reads the files and prints the facts.
#include "ktpico/becomes.h"

#include <string>
#include <utility>
#include <vector>

struct Facts {
    std::vector<std::string> lines;                          // the first follows the file's name
    std::vector<std::pair<std::string, std::string>> fields; // name, JSON value
    bool broken = false;
    void Add(const std::string& name, const std::string& json) { fields.emplace_back(name, json); }
};

// The facts of a file named name, of which file was read.
Facts DescribeFile(const std::string& name, const FileBytes& file);
// The facts of a file that could not be read, and why.
Facts UnreadableFile(const std::string& name, const std::string& error);

// text as a JSON string, quoted.
std::string Quoted(const std::string& text);
