// programs_page DIR: writes the page's view of the program table into DIR: programs.json, one object
// per program, and each program's icon as ID.png (indexed, palette entry i = screen colour i).
#include "hosts/png_writer.h"
#include "programs/program_data.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// Our strings hold no control characters; quotes and backslashes are escaped all the same.
std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: programs_page DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::string json = "[";
    for (const ProgramData& row : ProgramTable) {
        const std::string icon = std::string(row.id) + ".png";
        if (!WriteShotPng(dir + "/" + icon, row.icon, 32, 32)) {
            std::fprintf(stderr, "programs_page: cannot write %s/%s\n", dir.c_str(), icon.c_str());
            return 1;
        }
        json += std::string(json.size() > 1 ? ",\n " : "") + "{\"id\":" + JsonString(row.id) +
                ",\"name\":" + JsonString(row.name) + ",\"title\":" + JsonString(row.title) +
                ",\"icon\":" + JsonString(icon) + ",\"summary\":" + JsonString(row.summary) + "}";
    }
    json += "]\n";
    std::ofstream out(dir + "/programs.json", std::ios::binary);
    out << json;
    out.close();
    if (!out) {
        std::fprintf(stderr, "programs_page: cannot write %s/programs.json\n", dir.c_str());
        return 1;
    }
    return 0;
}
