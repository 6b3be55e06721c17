// The build's embedding of a grid-text picture: a header holding its 1024 colour indices, row by row,
// so that a program carries its picture without reading a file. The picture is read by the grid text
// codec, as ktpico from-text reads it.
//   grid_picture INPUT OUTPUT SYMBOL
#include "formats/grid_text.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: grid_picture INPUT OUTPUT SYMBOL\n");
        return 2;
    }
    const std::string input = argv[1], output = argv[2], symbol = argv[3];
    std::ifstream in(input, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    const std::string text = read.str();
    if (!in.is_open() || in.bad()) {
        std::fprintf(stderr, "grid_picture: %s: cannot read\n", input.c_str());
        return 1;
    }
    const ParsedGrid parsed = ParseGridText(text);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "grid_picture: %s:%d: %s\n", input.c_str(), parsed.errorLine,
                     parsed.error.c_str());
        return 1;
    }
    std::ostringstream header;
    header << "// Made by the build from a grid-text picture; edit that file instead.\n"
              "#include <array>\n#include <cstdint>\n\n"
              "inline constexpr std::array<std::uint8_t, 1024> "
           << symbol << "{\n";
    for (const auto& row : parsed.grid) {
        header << "   ";
        for (const std::uint8_t v : row)
            header << " 0x"
                   << "0123456789ABCDEF"[v] << ",";
        header << "\n";
    }
    header << "};\n";
    std::ofstream out(output, std::ios::binary);
    out << header.str();
    out.close();
    if (!out) {
        std::fprintf(stderr, "grid_picture: %s: cannot write\n", output.c_str());
        return 1;
    }
    return 0;
}
