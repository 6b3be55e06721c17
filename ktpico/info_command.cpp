// The info command: each file read and its facts printed, for a person or, with --json, for a script.
#include "info.h"

#include "ktpico/facts.h"
#include "output.h"
#include "picture_files.h"

int ShowInfo(const std::vector<std::string>& paths, bool json) {
    std::string out = json ? "[\n" : "";
    bool anyBroken = false;
    // One unreadable file does not stop the rest: it gets an entry of its own, and a single broken
    // file is enough to make the exit code 1.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const FileHead head = ReadFileHead(paths[i], PictureReadLimit);
        const Facts f =
            head.error.empty() ? DescribeFile(paths[i], BytesOf(head)) : UnreadableFile(paths[i], head.error);
        anyBroken = anyBroken || f.broken;
        if (json) {
            out += "  {";
            // Field values are JSON already, so only the names are quoted here.
            for (std::size_t k = 0; k < f.fields.size(); ++k)
                out += (k ? ", " : "") + Quoted(f.fields[k].first) + ": " + f.fields[k].second;
            // JSON allows no comma after the last object: of three files, the first two end in
            // one.
            out += i + 1 < paths.size() ? "},\n" : "}\n";
            continue;
        }
        // Needs at least one line in the facts, as front() of an empty vector is undefined.
        out += paths[i] + ": " + f.lines.front() + "\n";
        for (std::size_t k = 1; k < f.lines.size(); ++k) out += f.lines[k] + "\n";
    }
    if (json) out += "]\n";
    if (!WriteStandardOutput(std::span(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()))) {
        ReportFailure("standard output", "cannot write");
        return 1;
    }
    return anyBroken ? 1 : 0;
}
