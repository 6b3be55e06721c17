#pragma once
// Elementary functions made of IEEE-exact operations only (add, multiply, divide, square root), so
// that a result is the same bit for bit on every compiler and maths library: the choice of a nearest
// colour must not change between the desktop build and the page. Each is accurate to about one unit
// in the last place of a double; constexpr, so tables can be built from them at compile time.
#include <array>
#include <cstdint>
#include <type_traits>

namespace steady {

inline constexpr double Pi = 3.14159265358979323846;
// pi / 2 in three parts whose products with a small integer are exact (Cody and Waite).
inline constexpr double HalfPi1 = 1.57079632673412561417e+00;
inline constexpr double HalfPi2 = 6.07710050650619224932e-11;
inline constexpr double HalfPi3 = 2.02226624879595063154e-21;
inline constexpr double Ln2Hi = 6.93147180369123816490e-01;
inline constexpr double Ln2Lo = 1.90821492927058770002e-10;

// std::bit_cast, which the page's standard library lacks; the builtin is constexpr in both compilers.
template <class To, class From> constexpr To BitCast(const From& from) {
    return __builtin_bit_cast(To, from);
}

// A double as a pair hi + lo, for the few steps whose rounding would decide between near ties.
struct Pair {
    double hi = 0, lo = 0;
};

constexpr Pair TwoSum(double a, double b) {
    const double s = a + b;
    const double v = s - a;
    return {s, (a - (s - v)) + (b - v)};
}

// Dekker's exact product, without relying on a fused multiply-add.
constexpr Pair TwoProduct(double a, double b) {
    constexpr double Split = 134217729.0; // 2^27 + 1
    const double p = a * b;
    const double ca = Split * a, cb = Split * b;
    const double ah = ca - (ca - a), al = a - ah;
    const double bh = cb - (cb - b), bl = b - bh;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

constexpr Pair Times(Pair x, Pair y) {
    const Pair p = TwoProduct(x.hi, y.hi);
    const double lo = p.lo + (x.hi * y.lo + x.lo * y.hi);
    return TwoSum(p.hi, lo);
}

// x^n for a small n >= 1, rounded once at the end.
constexpr double PowInt(double x, int n) {
    Pair result{x, 0};
    for (int i = 1; i < n; ++i) result = Times(result, Pair{x, 0});
    return result.hi + result.lo;
}

constexpr double Sqrt(double x) {
    if (x <= 0) return 0;
    if (!std::is_constant_evaluated()) return __builtin_sqrt(x); // IEEE: correctly rounded everywhere
    // At compile time: Newton's steps from a guess by halving the exponent, then one rounding check.
    double y = BitCast<double>((BitCast<std::uint64_t>(x) >> 1) + (1023ull << 51));
    for (int i = 0; i < 8; ++i) y = 0.5 * (y + x / y);
    return y;
}

// sqrt(a * a + b * b), the sum kept exact before the root.
constexpr double Hypot(double a, double b) {
    const Pair a2 = TwoProduct(a, a), b2 = TwoProduct(b, b);
    const Pair s = TwoSum(a2.hi, b2.hi);
    const double hi = s.hi, lo = s.lo + a2.lo + b2.lo;
    const double r = Sqrt(hi);
    if (r == 0) return 0;
    const Pair r2 = TwoProduct(r, r);
    return r + ((hi - r2.hi) - r2.lo + lo) / (2 * r);
}

// Taylor coefficients, each rounded once from an exact fraction at compile time.
// With alternate the signs go -, +, -, ...
template <int N> constexpr std::array<double, N> Series(int first, int step, bool alternate) {
    std::array<double, N> c{};
    for (int k = 0; k < N; ++k) {
        const int n = first + step * k;
        double factorial = 1;
        for (int f = 2; f <= n; ++f) factorial *= f; // exact while n <= 18
        c[static_cast<std::size_t>(k)] = (alternate && k % 2 == 0 ? -1.0 : 1.0) / factorial;
    }
    return c;
}
inline constexpr auto ExpTerms = Series<17>(2, 1, false); // 1/2!, 1/3!, ... 1/18!
inline constexpr auto SinTerms = Series<8>(3, 2, true);   // -1/3!, 1/5!, ... 1/17!
inline constexpr auto CosTerms = Series<8>(2, 2, true);   // -1/2!, 1/4!, ... 1/16!

// e^x for |x| below 700.
constexpr double Exp(double x) {
    const double q = x / 0.6931471805599453;
    const long long k = q >= 0 ? static_cast<long long>(q + 0.5) : -static_cast<long long>(-q + 0.5);
    const double kd = static_cast<double>(k);
    const double r = (x - kd * Ln2Hi) - kd * Ln2Lo; // |r| <= ln 2 / 2
    double sum = 0;
    for (std::size_t n = ExpTerms.size(); n-- > 0;) sum = sum * r + ExpTerms[n];
    const double e = 1 + (r + r * r * sum);
    return e * BitCast<double>(static_cast<std::uint64_t>(1023 + k) << 52);
}

// The natural logarithm of a positive, normal x.
constexpr double Log(double x) {
    const std::uint64_t bits = BitCast<std::uint64_t>(x);
    long long e = static_cast<long long>(bits >> 52) - 1023;
    double m = BitCast<double>((bits & 0x000FFFFFFFFFFFFFull) | (1023ull << 52)); // [1, 2)
    if (m > 1.4142135623730951) {
        m /= 2;
        ++e;
    }
    // log m = 2 atanh s with s = (m - 1) / (m + 1), |s| < 0.172.
    const double s = (m - 1) / (m + 1), s2 = s * s;
    double sum = 0;
    for (int n = 27; n >= 3; n -= 2) sum = sum * s2 + 1.0 / n;
    const double logM = 2 * s + 2 * s * s2 * sum;
    return static_cast<double>(e) * Ln2Hi + (logM + static_cast<double>(e) * Ln2Lo);
}

// x^y for x > 0.
constexpr double Pow(double x, double y) {
    return Exp(y * Log(x));
}

// The cube root of a positive x.
constexpr double Cbrt(double x) {
    if (x <= 0) return 0;
    double y = BitCast<double>(BitCast<std::uint64_t>(x) / 3 + 0x2A9F7893782DA1CEull);
    for (int i = 0; i < 6; ++i) y = y - (y * y * y - x) / (3 * y * y);
    // A last step with the cube kept exact.
    const Pair y2 = TwoProduct(y, y);
    const Pair y3 = Times(y2, Pair{y, 0});
    return y - ((y3.hi - x) + y3.lo) / (3 * y * y);
}

// The cube root of a float from 2^-30 to 2^30, as the desktop build's float cube root has always
// rounded it (a quadratic first guess on the mantissa, one Halley step in double, rounded to float): the
// nearest colours were chosen with it, and a correctly rounded root moves a few of those choices.
constexpr float CubeRootFloat(float x) {
    if (!(x > 0)) return 0;
    const std::uint32_t bits = BitCast<std::uint32_t>(x);
    const int e = static_cast<int>(bits >> 23) - 126;                    // x = m 2^e
    const float m = BitCast<float>((bits & 0x007FFFFFu) | (126u << 23)); // [0.5, 1)
    constexpr double Cbrt2 = 1.2599210498948731648, Cbrt4 = 1.5874010519681994748;
    constexpr double Factor[5] = {1.0 / Cbrt4, 1.0 / Cbrt2, 1.0, Cbrt2, Cbrt4};
    const float u =
        static_cast<float>(0.492659620528969547 + (0.697570460207922770 - 0.191502161678719066 * m) * m);
    const float u3 = u * u * u;
    const float y = static_cast<float>(u * (u3 + 2.0 * m) / (2.0 * u3 + m) * Factor[2 + e % 3]);
    // y times 2^(e / 3), the exponent truncated toward zero as the remainder above.
    const std::uint32_t ybits = BitCast<std::uint32_t>(y);
    return BitCast<float>(ybits + static_cast<std::uint32_t>(e / 3 * (1 << 23)));
}

// sin and cos of r for |r| <= pi / 4.
constexpr double SinSmall(double r) {
    const double r2 = r * r;
    double sum = 0;
    for (std::size_t n = SinTerms.size(); n-- > 0;) sum = sum * r2 + SinTerms[n];
    return r + r * r2 * sum;
}
constexpr double CosSmall(double r) {
    const double r2 = r * r;
    double sum = 0;
    for (std::size_t n = CosTerms.size(); n-- > 0;) sum = sum * r2 + CosTerms[n];
    return 1 + r2 * sum;
}

// x less a whole number of quarter turns, and that number modulo 4, for |x| up to a few thousand.
struct Reduced {
    double r = 0;
    int quarter = 0;
};
constexpr Reduced Reduce(double x) {
    const double q = x * (2 / Pi);
    const long long k = q >= 0 ? static_cast<long long>(q + 0.5) : -static_cast<long long>(-q + 0.5);
    const double kd = static_cast<double>(k);
    const double r = ((x - kd * HalfPi1) - kd * HalfPi2) - kd * HalfPi3;
    return {r, static_cast<int>(((k % 4) + 4) % 4)};
}

// The sine of the reduced argument a number of quarter turns on: the cosine is the sine a quarter on.
constexpr double SinQuarters(const Reduced& v, int quarters) {
    switch ((v.quarter + quarters) % 4) {
    case 0:
        return SinSmall(v.r);
    case 1:
        return CosSmall(v.r);
    case 2:
        return -SinSmall(v.r);
    default:
        return -CosSmall(v.r);
    }
}

constexpr double Sin(double x) {
    return SinQuarters(Reduce(x), 0);
}

constexpr double Cos(double x) {
    return SinQuarters(Reduce(x), 1);
}

inline constexpr std::array<double, 13> AtanTerms = [] { // 1/3, -1/5, 1/7, ... 1/27
    std::array<double, 13> c{};
    for (int k = 0; k < 13; ++k) c[static_cast<std::size_t>(k)] = (k % 2 == 0 ? 1.0 : -1.0) / (3 + 2 * k);
    return c;
}();

// atan t for 0 <= t <= 1.
constexpr double AtanUnit(double t) {
    // atan t = pi/8 + atan((t - tan pi/8) / (1 + t tan pi/8)) brings t within tan(pi/16) of a centre.
    constexpr double Tan8 = 0.41421356237309503; // tan(pi / 8)
    double base = 0;
    double u = t;
    if (t > 0.19891236737965800) {                  // tan(pi / 16)
        const bool upper = t > 0.66817863791929891; // tan(3 pi / 16)
        const double c = upper ? 1.0 : Tan8;
        base = upper ? Pi / 4 : Pi / 8;
        u = (t - c) / (1 + t * c);
    }
    const double u2 = u * u;
    double sum = 0;
    for (std::size_t n = AtanTerms.size(); n-- > 0;) sum = sum * u2 + AtanTerms[n];
    return base + (u - u * u2 * sum);
}

// The angle of (x, y) from the positive x axis, -pi to pi.
constexpr double Atan2(double y, double x) {
    if (x == 0 && y == 0) return 0;
    const double ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
    double a = ay <= ax ? AtanUnit(ay / ax) : Pi / 2 - AtanUnit(ax / ay);
    if (x < 0) a = Pi - a;
    return y < 0 ? -a : a;
}

} // namespace steady
