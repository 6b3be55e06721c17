#include "file_head.h"

#include <algorithm>

namespace {

// Reads to the end or to limit bytes. expected is the length the file had when opened (0 when
// unknown): reading stops there, which saves a read per file in a batch.
std::string ReadAll(const ReadSome& read, std::size_t limit, std::size_t expected,
                    std::vector<std::uint8_t>& bytes) {
    bytes.resize(std::min(limit, expected > 0 ? expected : std::size_t{4096}));
    std::size_t got = 0;
    while (got < limit) {
        if (got == bytes.size()) {
            if (got == expected) break;
            bytes.resize(std::min(limit, bytes.size() * 2));
        }
        const ReadPiece piece = read(std::span(bytes).subspan(got));
        if (!piece.error.empty()) return piece.error;
        if (piece.count == 0) break;
        got += piece.count;
    }
    bytes.resize(got);
    return {};
}

} // namespace

void ReadRegular(const ReadSome& read, std::size_t limit, FileHead& head) {
    head.error = ReadAll(read, limit, static_cast<std::size_t>(std::min<std::uint64_t>(head.fileSize, limit)),
                         head.bytes);
    // A file that grew since it was opened is as long as what was read of it.
    if (head.fileSize < head.bytes.size()) head.fileSize = head.bytes.size();
}

// A stream is read one byte past the limit, to tell one that fits from one that does not.
void ReadStream(const ReadSome& read, std::size_t limit, FileHead& head) {
    head.error = ReadAll(read, limit + 1, 0, head.bytes);
    head.fileSize = head.bytes.size();
    head.lengthUnknown = head.bytes.size() > limit;
    if (head.lengthUnknown) head.bytes.resize(limit);
}
