// The directory search: find first and find next over the ordinary files whose 8.3 names match a mask.
#include "platform/dos.h"
#include "private/dos_internal.h"

#include "names/dos_name.h"

#include <set>

// Only ordinary files are ever reported, which is what the programs ask for with attribute 0.
int FindFirst(std::string_view mask, std::uint8_t /*attribute*/, SearchRec& rec) {
    ClearFailure();
    rec = SearchRec{};
    std::string hostDir, pattern;
    if (const int error = ResolveFile(mask, hostDir, pattern); error != 0) return error;
    std::vector<std::string> entries;
    if (const int error = HostDirectoryEntries(hostDir, entries); error != 0)
        return Fail(DosPathNotFound, error);
    const std::array<char, 11> fcbMask = FcbForm(pattern);
    std::set<std::string> seen;
    for (const std::string& name : entries) {
        if (name.front() == '.' || !IsDosName(name) || !MatchesMask(fcbMask, name)) continue;
        std::string upper = UpperCase(name);
        if (seen.contains(upper) || !HasKind(ChildPath(hostDir, name), EntryKind::RegularFile)) continue;
        seen.insert(upper);
        rec.pending.push_back(std::move(upper));
    }
    return FindNext(rec);
}

int FindNext(SearchRec& rec) {
    if (rec.next >= rec.pending.size()) return DosNoMoreFiles;
    rec.name = rec.pending[rec.next++];
    return 0;
}
