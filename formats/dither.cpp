#include "private/dither.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

// Two steps. Error diffusion first, each pixel choosing only among the colours of its own area; then the
// choice is refined, pixel by pixel, to whatever brings the picture seen from a little way off (blurred
// as the eye blurs it) nearest to the source's, weighed as people see colour differences. Every step is
// plain IEEE arithmetic in a fixed order, so the result is the same on every build and every thread.
namespace {

constexpr int Side = GridSize;
constexpr std::size_t Pixels = static_cast<std::size_t>(Side) * Side;

// A screen colour can go into a colour's mix only when it differs from it by at most this much more
// than its nearest screen colour does: past that, people see another colour.
constexpr double OwnColourMargin = 20;
// A colour is made of its nearest screen colour and of the two of each mix of two that comes within
// this much of the best mix...
constexpr double MixSlack = 3;
// ...and is nearer than the nearest alone by this factor: a faint crimson is black, not black with a
// few greys that bring it no nearer.
constexpr double LeastGain = 0.9;
// ...and in which each of the two takes at least this share: a colour a hair off a screen colour is
// that colour.
constexpr double LeastShare = 1.0 / 16;

// How the eye blurs a 32 x 32 icon at arm's length: a Gaussian of one pixel's deviation, cut at three,
// as weights e^(-k^2 / 2) for k = 0 to 3.
constexpr int Reach = 3;
constexpr std::array<double, 2 * Reach + 1> Blur1 = [] {
    const std::array<double, Reach + 1> w = {1.0, 0.60653065971263342, 0.13533528323661270,
                                             0.011108996538242306};
    const double sum = w[0] + 2 * (w[1] + w[2] + w[3]);
    std::array<double, 2 * Reach + 1> k{};
    for (int i = -Reach; i <= Reach; ++i)
        k[static_cast<std::size_t>(i + Reach)] = w[static_cast<std::size_t>(i < 0 ? -i : i)] / sum;
    return k;
}();
double Blur(int dx, int dy) {
    return Blur1[static_cast<std::size_t>(dx + Reach)] * Blur1[static_cast<std::size_t>(dy + Reach)];
}

// Refinement stops when a pass changes nothing, or after this many passes.
constexpr int MostPasses = 10;

using Vec = std::array<double, 3>;
using Mat = std::array<double, 9>; // row by row, symmetric

std::size_t At(int x, int y) {
    return static_cast<std::size_t>(y * Side + x);
}

Vec Of(Rgb c) {
    return {static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b)};
}

Vec Minus(const Vec& a, const Vec& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

std::uint8_t& Channel(Rgb& c, std::size_t k) {
    return k == 0 ? c.r : (k == 1 ? c.g : c.b);
}

// The screen colours (bit i for index i) that c is made of: its nearest, and the two of the best mixes
// of two, mixed in sRGB as the diffusion mixes them.
std::uint16_t ColoursOfMix(Rgb c) {
    const std::uint16_t near = ScreenColoursWithin(c, OwnColourMargin);
    const std::uint8_t nearest = NearestScreenColour(c);
    struct Mix {
        double difference;
        std::uint16_t colours;
    };
    std::array<Mix, 120> mixes{};
    std::size_t count = 0;
    const double alone = ColourDifference(c, ScreenColours[nearest]);
    double best = alone;
    const Vec v = Of(c);
    for (std::size_t i = 0; i < 16; ++i)
        for (std::size_t j = i + 1; j < 16; ++j) {
            if ((near >> i & 1) == 0 || (near >> j & 1) == 0) continue;
            const Vec a = Of(ScreenColours[i]), ab = Minus(Of(ScreenColours[j]), a), av = Minus(v, a);
            const double t = (ab[0] * av[0] + ab[1] * av[1] + ab[2] * av[2]) /
                             (ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2]);
            if (t < LeastShare || t > 1 - LeastShare) continue;
            Rgb mixed{};
            for (std::size_t k = 0; k < 3; ++k)
                Channel(mixed, k) = static_cast<std::uint8_t>(std::lround(a[k] + t * ab[k]));
            const double d = ColourDifference(c, mixed);
            mixes[count++] = {d, static_cast<std::uint16_t>(1u << i | 1u << j)};
            best = std::min(best, d);
        }
    std::uint16_t own = static_cast<std::uint16_t>(1u << nearest);
    for (std::size_t k = 0; k < count; ++k)
        if (mixes[k].difference <= best + MixSlack && mixes[k].difference < alone * LeastGain)
            own = static_cast<std::uint16_t>(own | mixes[k].colours);
    return own;
}

// For each pixel, the bits of the screen colours that are its area's own: those its own colour and the
// colours of its 3 x 3 neighbourhood are made of, so that an edge can fall a pixel either way. A pixel
// whose colour shows as black takes of its neighbours only the colour each is nearest to: the blue or
// grey that goes into a dark crimson's mix, in the black beside it, is a speckle of a colour found
// nowhere there.
std::array<std::uint16_t, Pixels> OwnColours(const DistinctColours& distinct) {
    // Worked out once per colour: icons repeat theirs.
    std::array<std::uint16_t, DistinctSlots> mixOf{}, nearestOf{};
    for (std::size_t slot = 0; slot < DistinctSlots; ++slot)
        if (distinct.keys[slot] != 0) {
            const Rgb c = ColourInSlot(distinct, slot);
            mixOf[slot] = ColoursOfMix(c);
            nearestOf[slot] = static_cast<std::uint16_t>(1u << NearestScreenColour(c));
        }
    std::array<std::uint16_t, Pixels> own{};
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const std::size_t slot = distinct.slotOf[At(x, y)];
            const bool dark = nearestOf[slot] == 1;
            std::uint16_t& bits = own[At(x, y)];
            bits = mixOf[slot];
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (x + dx >= 0 && x + dx < Side && y + dy >= 0 && y + dy < Side) {
                        const std::size_t q = distinct.slotOf[At(x + dx, y + dy)];
                        bits = static_cast<std::uint16_t>(bits | (dark ? nearestOf : mixOf)[q]);
                    }
        }
    return own;
}

// The nearest among candidates to an sRGB colour that may lie outside the cube (a colour with the error
// owed to it), by the red-mean weighting of sRGB differences: where CIELAB differences of colours out of
// the cube mislead, this stays a fair guide to what a person sees, and it is quick. The lowest index
// among equals.
std::uint8_t NearestForDither(const Vec& want, std::uint16_t candidates) {
    std::uint8_t best = 0;
    double bestDistance = INFINITY;
    for (std::size_t i = 0; i < 16; ++i) {
        if ((candidates >> i & 1) == 0) continue;
        const Vec s = Of(ScreenColours[i]);
        const double redMean = (want[0] + s[0]) / 2;
        const double dr = want[0] - s[0], dg = want[1] - s[1], db = want[2] - s[2];
        const double d = (2 + redMean / 256) * dr * dr + 4 * dg * dg + (2 + (255 - redMean) / 256) * db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<std::uint8_t>(i);
        }
    }
    return best;
}

// Floyd and Steinberg's weights over a serpentine scan (each row the other way, so no error drifts to
// one side), carrying 95% of the error in sRGB, whose local means are what the eye averages.
PixelGrid Diffused(const std::vector<Rgb>& colours, const std::array<std::uint16_t, Pixels>& own) {
    constexpr double Carried = 0.95;
    PixelGrid grid{};
    // The error owed to this row and the next, a pixel wider each side so no index leaves them.
    std::array<Vec, Side + 2> now{}, next{};
    for (int y = 0; y < Side; ++y) {
        const int step = y % 2 == 0 ? 1 : -1;
        for (int k = 0; k < Side; ++k) {
            const int x = step > 0 ? k : Side - 1 - k;
            const Vec source = Of(colours[At(x, y)]);
            const auto at = static_cast<std::size_t>(x + 1);
            const Vec want = {source[0] + now[at][0], source[1] + now[at][1], source[2] + now[at][2]};
            const std::uint8_t index = NearestForDither(want, own[At(x, y)]);
            grid[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = index;
            const Vec shown = Of(ScreenColours[index]);
            const Vec error = {(want[0] - shown[0]) * Carried, (want[1] - shown[1]) * Carried,
                               (want[2] - shown[2]) * Carried};
            auto spread = [&error](Vec& to, double weight) {
                for (std::size_t c = 0; c < 3; ++c) to[c] += error[c] * weight;
            };
            spread(now[at + static_cast<std::size_t>(step)], 7.0 / 16);
            spread(next[at - static_cast<std::size_t>(step)], 3.0 / 16);
            spread(next[at], 5.0 / 16);
            spread(next[at + static_cast<std::size_t>(step)], 1.0 / 16);
        }
        now = next;
        next = {};
    }
    return grid;
}

// How much a small change of sRGB at each pixel changes its CIELAB colour, squared: J^T J of the
// derivative J of CIELAB by sRGB at the blurred source there (by the differences one step either side),
// so a difference d of the blurred pictures counts as d^T M d.
std::array<Mat, Pixels> Weights(const std::vector<Rgb>& colours) {
    std::array<Mat, Pixels> weights{};
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            Vec blurred{};
            for (int dy = -Reach; dy <= Reach; ++dy)
                for (int dx = -Reach; dx <= Reach; ++dx) {
                    // The edges repeat, as a picture seen on its own background would.
                    const int sx = std::clamp(x + dx, 0, Side - 1), sy = std::clamp(y + dy, 0, Side - 1);
                    const Vec c = Of(colours[At(sx, sy)]);
                    for (std::size_t k = 0; k < 3; ++k) blurred[k] += Blur(dx, dy) * c[k];
                }
            Rgb centre{};
            for (std::size_t k = 0; k < 3; ++k)
                Channel(centre, k) = static_cast<std::uint8_t>(std::lround(blurred[k]));
            std::array<Vec, 3> j{}; // j[k]: the derivative of (L, a, b) by channel k
            for (std::size_t k = 0; k < 3; ++k) {
                Rgb low = centre, high = centre;
                std::uint8_t &lo = Channel(low, k), &hi = Channel(high, k);
                if (lo > 0) --lo;
                if (hi < 255) ++hi;
                const Lab a = LabOf(low), b = LabOf(high);
                const double width = static_cast<double>(hi) - lo;
                j[k] = {(b.l - a.l) / width, (b.a - a.a) / width, (b.b - a.b) / width};
            }
            Mat& m = weights[At(x, y)];
            for (std::size_t r = 0; r < 3; ++r)
                for (std::size_t c = 0; c < 3; ++c)
                    m[r * 3 + c] = j[r][0] * j[c][0] + j[r][1] * j[c][1] + j[r][2] * j[c][2];
        }
    return weights;
}

Vec Times(const Mat& m, const Vec& v) {
    return {m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
            m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
}

double Dot(const Vec& a, const Vec& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Each pixel in turn takes the colour of its area's own that most lowers the weighed squared difference
// between the blurred result and the blurred source (outside the picture nothing differs). Changing a
// pixel p by d changes the blurred difference E at q by Blur(q - p) d, so the sum over q of E^T M E
// changes by 2 d.G + d^T H d, with G = sum Blur(q - p) M(q) E(q) and H = sum Blur(q - p)^2 M(q).
void Refine(PixelGrid& grid, const std::vector<Rgb>& colours, const std::array<std::uint16_t, Pixels>& own) {
    const std::array<Mat, Pixels> weights = Weights(colours);
    auto inside = [](int x, int y) { return x >= 0 && x < Side && y >= 0 && y < Side; };
    std::array<Vec, Pixels> error{}; // the blurred result less the blurred source
    // Pixel (x, y) shown d away from where it was: the blurred difference moves by Blur(q - p) d.
    auto move = [&error, &inside](int x, int y, const Vec& d) {
        for (int dy = -Reach; dy <= Reach; ++dy)
            for (int dx = -Reach; dx <= Reach; ++dx)
                if (inside(x + dx, y + dy))
                    for (std::size_t k = 0; k < 3; ++k) error[At(x + dx, y + dy)][k] += Blur(dx, dy) * d[k];
    };
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            move(x, y,
                 Minus(Of(ScreenColours[grid[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]]),
                       Of(colours[At(x, y)])));
    std::array<Mat, Pixels> reach{}; // H of each pixel, which the choices do not change
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            for (int dy = -Reach; dy <= Reach; ++dy)
                for (int dx = -Reach; dx <= Reach; ++dx)
                    if (inside(x + dx, y + dy))
                        for (std::size_t k = 0; k < 9; ++k)
                            reach[At(x, y)][k] +=
                                Blur(dx, dy) * Blur(dx, dy) * weights[At(x + dx, y + dy)][k];
    for (int pass = 0; pass < MostPasses; ++pass) {
        bool changed = false;
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x) {
                const std::uint16_t choices = own[At(x, y)];
                if ((choices & (choices - 1)) == 0) continue; // one colour only: nothing to choose
                Vec g{};
                for (int dy = -Reach; dy <= Reach; ++dy)
                    for (int dx = -Reach; dx <= Reach; ++dx) {
                        if (!inside(x + dx, y + dy)) continue;
                        const std::size_t q = At(x + dx, y + dy);
                        const double w = Blur(dx, dy);
                        const Vec me = Times(weights[q], error[q]);
                        for (std::size_t k = 0; k < 3; ++k) g[k] += w * me[k];
                    }
                const Mat& h = reach[At(x, y)];
                std::uint8_t& index = grid[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                const Vec current = Of(ScreenColours[index]);
                std::uint8_t best = index;
                double bestChange = 0;
                Vec bestStep{};
                for (std::size_t c = 0; c < 16; ++c) {
                    if ((choices >> c & 1) == 0 || c == index) continue;
                    const Vec d = Minus(Of(ScreenColours[c]), current);
                    const double change = 2 * Dot(d, g) + Dot(d, Times(h, d));
                    if (change < bestChange) {
                        bestChange = change;
                        best = static_cast<std::uint8_t>(c);
                        bestStep = d;
                    }
                }
                if (best == index) continue;
                move(x, y, bestStep);
                index = best;
                changed = true;
            }
        if (!changed) break;
    }
}

} // namespace

PixelGrid Dithered(const std::vector<Rgb>& colours, const DistinctColours& distinct) {
    const std::array<std::uint16_t, Pixels> own = OwnColours(distinct);
    PixelGrid grid = Diffused(colours, own);
    Refine(grid, colours, own);
    return grid;
}
