// Prints a shot's size, its palette and how many of its pixels hold each palette entry: what stays the
// same when the tiles or names on a screen change places, for the kept-files comparison of two builds
// where a directory lists its files in another order (compare_kept_builds.sh).
#include "test_support.h"

#include <cstdio>
#include <exception>
#include <map>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: shot_colours SHOT.png\n");
        return 2;
    }
    try {
        const testing_support::Shot shot = testing_support::LoadShot(argv[1]);
        std::map<int, long> counts;
        for (const std::uint8_t i : shot.index) ++counts[i];
        std::printf("%d x %d\n", shot.width, shot.height);
        for (std::size_t e = 0; e + 2 < shot.rgb.size(); e += 3)
            std::printf("palette %zu %02x%02x%02x\n", e / 3, shot.rgb[e], shot.rgb[e + 1], shot.rgb[e + 2]);
        for (const auto& [i, n] : counts) std::printf("colour %d: %ld pixels\n", i, n);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "shot_colours: %s\n", e.what());
        return 1;
    }
    return 0;
}
