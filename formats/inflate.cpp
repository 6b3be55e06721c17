/*
 * Turns a zlib stream held in memory back into its bytes, keeping no more than a given limit of
 * them, and verifies the Adler-32 of the whole output. The entry function checks the two header
 * bytes, then decodes block after block until one marked last. Blocks share one bit reader and one
 * output vector, since a match may copy from bytes an earlier block wrote. Both kinds of Huffman
 * block build their code tables first and then run the same symbol loop. Running out of input sets
 * a flag in the reader that stays set, so callers may read several values before testing it.
 */
#include "private/inflate.h"

#include "formats/checksums.h"

#include <array>

namespace {

constexpr int MaxBits = 15;

// A canonical Huffman code: how many codes of each length, and the symbols in code order.
struct Huffman {
    // Index 0 stays 0 after building: a length of 0 means the symbol has no code.
    std::array<std::uint16_t, MaxBits + 1> counts{};
    std::array<std::uint16_t, 288> symbols{};
};

// false when the lengths over-subscribe the code. An incomplete code is allowed, as the programs have
// always read it, and a code that reaches an unused pattern is refused while decoding; incomplete is
// set for one that zlib refuses: any but a literal/length or distance code of a single one-bit code.
bool BuildHuffman(Huffman& h, std::span<const std::uint8_t> lengths, bool lengthsCode, bool& incomplete) {
    // left counts the patterns still free at each length. Lengths 1, 2, 2 give 1, then 0:
    // complete. Lengths 1, 1, 1 give -1 at once: over-subscribed.
    h.counts.fill(0);
    for (const std::uint8_t len : lengths) ++h.counts[len];
    h.counts[0] = 0;
    int left = 1, longest = 0;
    for (int len = 1; len <= MaxBits; ++len) {
        left = left * 2 - h.counts[len];
        if (left < 0) return false;
        if (h.counts[len] != 0) longest = len;
    }
    // With no lengths at all longest is 0 and nothing is flagged: a block of literals alone needs
    // no distance code, and Decode gives -1 if one is asked for.
    if (longest != 0 && left > 0 && (lengthsCode || longest != 1)) incomplete = true;
    // offsets[len] is where the symbols of that length start. One slot more than counts, because
    // the loop also writes offsets[MaxBits + 1].
    std::array<std::uint16_t, MaxBits + 2> offsets{};
    for (int len = 1; len <= MaxBits; ++len) offsets[len + 1] = offsets[len] + h.counts[len];
    for (std::size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s] != 0) h.symbols[offsets[lengths[s]]++] = static_cast<std::uint16_t>(s);
    return true;
}

struct Reader {
    std::span<const std::uint8_t> in;
    std::size_t at = 0; // next byte
    std::uint32_t bitBuffer = 0;
    int bitCount = 0;
    bool overrun = false; // a read went past the end of the stream

    // Takes bits from the low end of each byte upwards and loads a byte only when it is needed, so
    // fewer than 8 bits are ever left over. That makes at the next byte boundary whenever a block
    // ends. Bits(0) gives 0 without reading.
    std::uint32_t Bits(int need) {
        while (bitCount < need) {
            if (at >= in.size()) {
                overrun = true;
                return 0;
            }
            bitBuffer |= static_cast<std::uint32_t>(in[at++]) << bitCount;
            bitCount += 8;
        }
        const std::uint32_t v = bitBuffer & ((1u << need) - 1);
        bitBuffer >>= need;
        bitCount -= need;
        return v;
    }

    // -1 for a pattern the code does not hold or the end of the stream.
    int Decode(const Huffman& h) {
        // Reads one bit at a time, since a code's first bit is its highest. first is the lowest
        // code of the current length, index its place in symbols. For lengths 1, 2, 2 and bits 1,
        // 0: at length 1 the code 1 is past the single code 0, so index becomes 1 and first 2; at
        // length 2 the code is 2, giving symbols[1].
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= MaxBits; ++len) {
            code |= static_cast<int>(Bits(1));
            if (overrun) return -1;
            const int count = h.counts[len];
            if (code - count < first) return h.symbols[index + (code - first)];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }
};

// Indexed by symbol - 257; the extra bits are added to the base. Symbol 266 is index 9: base 13
// and one extra bit, so a length of 13 or 14.
constexpr std::array<std::uint16_t, 29> LengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> LengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Indexed by distance symbol in the same way: symbol 4 has base 5 and one extra bit, so a distance
// of 5 or 6.
constexpr std::array<std::uint16_t, 30> DistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> DistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Going means the block ended properly; Failed means error holds the reason.
enum class Step { Going, Failed };

struct Inflater {
    Reader r;
    std::vector<std::uint8_t>& out;
    std::size_t limit;
    std::size_t window; // the largest distance the header allows
    std::string error;
    // Data past the limit is still decoded, for its Adler-32, but only the last window of it is kept.
    std::uint32_t adler = 1;
    bool limitPassed = false;
    bool incompleteCode = false;

    // Called after every append. Once two windows lie past the limit, all but the last 32,768 of
    // those bytes go into the checksum and are erased, so out stays bounded while every allowed
    // distance still finds its source. Waiting for two windows means each erase drops at least as
    // many bytes as it moves.
    void KeepWithinLimit() {
        constexpr std::size_t Window = 32768;
        if (out.size() < limit + 2 * Window) return;
        if (!limitPassed) adler = Adler32(std::span(out).first(limit));
        limitPassed = true;
        const std::size_t cut = out.size() - Window;
        adler = Adler32(std::span(out).subspan(limit, cut - limit), adler);
        out.erase(out.begin() + static_cast<long>(limit), out.begin() + static_cast<long>(cut));
    }

    // Adds what has not been summed yet: everything if nothing was ever erased, otherwise only the
    // tail kept behind the first limit bytes.
    std::uint32_t FinalAdler() {
        if (!limitPassed) return Adler32(out);
        return Adler32(std::span(out).subspan(limit), adler);
    }

    Step Fail(std::string why) {
        error = std::move(why);
        return Step::Failed;
    }
    Step CutShort() { return Fail("the compressed data is cut short"); }

    Step Stored() {
        // At most 7 bits are dropped here, the rest of the byte that held the block's header.
        r.bitBuffer = 0; // to the byte boundary
        r.bitCount = 0;
        if (r.at + 4 > r.in.size()) return CutShort();
        const unsigned len = r.in[r.at] | r.in[r.at + 1] << 8;
        const unsigned nlen = r.in[r.at + 2] | r.in[r.at + 3] << 8;
        r.at += 4;
        // The second word must be the first with every bit flipped: length 0x0005 goes with
        // 0xFFFA.
        if ((len ^ 0xFFFFu) != nlen) return Fail("a stored block's length check is wrong");
        if (r.at + len > r.in.size()) return CutShort();
        out.insert(out.end(), r.in.begin() + static_cast<long>(r.at),
                   r.in.begin() + static_cast<long>(r.at + len));
        r.at += len;
        KeepWithinLimit();
        return Step::Going;
    }

    Step Codes(const Huffman& lengthCode, const Huffman& distanceCode) {
        for (;;) {
            const int symbol = r.Decode(lengthCode);
            if (symbol < 0) return r.overrun ? CutShort() : Fail("an invalid literal/length code");
            if (symbol < 256) {
                out.push_back(static_cast<std::uint8_t>(symbol));
                KeepWithinLimit();
                continue;
            }
            if (symbol == 256) return Step::Going;
            const int li = symbol - 257;
            // The fixed code also has patterns for symbols 286 and 287, which have no entry in the
            // length tables.
            if (li >= 29) return Fail("an invalid literal/length code");
            // An overrun here needs no test of its own: the flag stays set, so the Decode that
            // follows returns -1.
            const std::size_t length = LengthBase[li] + r.Bits(LengthExtra[li]);
            const int di = r.Decode(distanceCode);
            if (di < 0) return r.overrun ? CutShort() : Fail("an invalid distance code");
            if (di >= 30) return Fail("an invalid distance code");
            const std::size_t distance = DistanceBase[di] + r.Bits(DistanceExtra[di]);
            if (r.overrun) return CutShort();
            if (distance > out.size() || distance > window) return Fail("a distance too far back");
            // One byte at a time, because source and destination may overlap: distance 1 with
            // length 5 repeats the last byte five times.
            for (std::size_t i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
            KeepWithinLimit();
        }
    }

    Step Fixed() {
        // Built on first use and shared by all later fixed blocks.
        static const std::array<Huffman, 2> codes = [] {
            std::array<std::uint8_t, 288> lengths{};
            for (int s = 0; s < 288; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
            std::array<Huffman, 2> c{};
            bool unused = false; // the fixed codes are complete but for distances 30 and 31
            BuildHuffman(c[0], lengths, false, unused);
            // Thirty codes of 5 bits leave 2 of the 32 patterns unused; Decode returns -1 for
            // those.
            std::array<std::uint8_t, 30> distances{};
            distances.fill(5);
            BuildHuffman(c[1], distances, false, unused);
            return c;
        }();
        return Codes(codes[0], codes[1]);
    }

    Step Dynamic() {
        const int literals = static_cast<int>(r.Bits(5)) + 257;
        const int distances = static_cast<int>(r.Bits(5)) + 1;
        const int codeLengths = static_cast<int>(r.Bits(4)) + 4;
        if (r.overrun) return CutShort();
        // The 5-bit fields can give up to 288 and 32, more than the lengths array below has room
        // for.
        if (literals > 286 || distances > 30) return Fail("too many length or distance symbols");
        static constexpr std::array<std::uint8_t, 19> Order = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                               11, 4,  12, 3, 13, 2, 14, 1, 15};
        std::array<std::uint8_t, 19> lengthLengths{};
        // Lengths not sent stay 0, so those symbols get no code.
        for (int i = 0; i < codeLengths; ++i) lengthLengths[Order[i]] = static_cast<std::uint8_t>(r.Bits(3));
        if (r.overrun) return CutShort();
        Huffman lengthCode;
        if (!BuildHuffman(lengthCode, lengthLengths, true, incompleteCode))
            return Fail("invalid code lengths set");
        std::array<std::uint8_t, 286 + 30> lengths{};
        // Both sets of lengths form one sequence, so a repeat may run from the literal/length part
        // into the distance part.
        for (int n = 0; n < literals + distances;) {
            const int symbol = r.Decode(lengthCode);
            if (symbol < 0) return r.overrun ? CutShort() : Fail("invalid code lengths set");
            if (symbol < 16) {
                lengths[n++] = static_cast<std::uint8_t>(symbol);
                continue;
            }
            // Symbols 17 and 18 repeat zero; only 16 repeats the previous length.
            std::uint8_t value = 0;
            int repeat = 0;
            if (symbol == 16) {
                if (n == 0) return Fail("invalid bit length repeat");
                value = lengths[n - 1];
                repeat = 3 + static_cast<int>(r.Bits(2));
            } else if (symbol == 17) {
                repeat = 3 + static_cast<int>(r.Bits(3));
            } else {
                repeat = 11 + static_cast<int>(r.Bits(7));
            }
            if (r.overrun) return CutShort();
            // Also keeps the writes below inside lengths.
            if (n + repeat > literals + distances) return Fail("invalid bit length repeat");
            while (repeat-- > 0) lengths[n++] = value;
        }
        // Without symbol 256 the loop in Codes could end only in failure. literals is at least
        // 257, so index 256 always belongs to the literal/length part.
        if (lengths[256] == 0) return Fail("invalid code -- missing end-of-block");
        Huffman lengthsHuffman, distanceHuffman;
        if (!BuildHuffman(lengthsHuffman, std::span(lengths).first(static_cast<std::size_t>(literals)), false,
                          incompleteCode))
            return Fail("invalid literal/lengths set");
        if (!BuildHuffman(distanceHuffman,
                          std::span(lengths).subspan(static_cast<std::size_t>(literals),
                                                     static_cast<std::size_t>(distances)),
                          false, incompleteCode))
            return Fail("invalid distances set");
        return Codes(lengthsHuffman, distanceHuffman);
    }
};

} // namespace

// Output longer than limit is no error: the bytes are cut to limit, but the stream must still
// decode to its end and match its check value. On any error bytes is empty.
Inflated InflateZlib(std::span<const std::uint8_t> stream, std::size_t limit) {
    Inflated result;
    if (stream.size() < 2) {
        result.error = "the compressed data is cut short";
        return result;
    }
    // The low four bits are the method, 8 for deflate; the high four give the window as a power of
    // two less 8. 0x78 means 32,768 bytes, and 0x78 0x9C passes the check below as 30,876 = 31 *
    // 996.
    const unsigned cmf = stream[0], flags = stream[1];
    if ((cmf & 15) != 8 || (cmf >> 4) > 7) {
        result.error = "unknown compression method";
        return result;
    }
    if ((cmf << 8 | flags) % 31 != 0) {
        result.error = "incorrect header check";
        return result;
    }
    if ((flags & 0x20) != 0) {
        result.error = "a preset dictionary, which PNG does not use";
        return result;
    }
    // The initialisers follow the member order of Inflater. out refers to result.bytes, so blocks
    // write straight into the result.
    Inflater inf{{stream.subspan(2)}, result.bytes, limit, std::size_t{1} << ((cmf >> 4) + 8), {}};
    for (bool last = false; !last;) {
        last = inf.r.Bits(1) != 0;
        const unsigned type = inf.r.Bits(2);
        Step step = Step::Going;
        if (inf.r.overrun)
            step = inf.CutShort();
        else if (type == 0)
            step = inf.Stored();
        else if (type == 1)
            step = inf.Fixed();
        else if (type == 2)
            step = inf.Dynamic();
        else
            step = inf.Fail("invalid block type");
        if (step == Step::Failed) {
            result.incompleteCode = inf.incompleteCode;
            result.error = inf.error;
            // Drops what earlier blocks wrote, so a caller gets no partial output.
            result.bytes.clear();
            return result;
        }
    }
    result.incompleteCode = inf.incompleteCode;
    // The Adler-32 follows the last block, big-endian, from the next byte boundary.
    const std::size_t at = 2 + inf.r.at;
    if (at + 4 > stream.size()) {
        result.error = "the compressed data is cut short before its check value";
        result.bytes.clear();
        return result;
    }
    const std::uint32_t stored = static_cast<std::uint32_t>(stream[at]) << 24 |
                                 static_cast<std::uint32_t>(stream[at + 1]) << 16 |
                                 static_cast<std::uint32_t>(stream[at + 2]) << 8 | stream[at + 3];
    if (stored != inf.FinalAdler()) {
        result.error = "incorrect data check";
        result.bytes.clear();
    }
    // Must come after the checksum, which still needs the bytes kept past the limit.
    if (result.bytes.size() > limit) result.bytes.resize(limit);
    return result;
}
