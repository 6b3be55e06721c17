// Every way a PNG can store a picture reads as the same 8-bit RGBA pixels: depths, palettes, tRNS,
// interlacing and colour-space chunks change nothing. The PNGs are written here with libpng.
#include "formats/png_codec.h"

#include <gtest/gtest.h>
#include <png.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A pixel of 16-bit samples.
struct Wide {
    // Samples are not multiplied by alpha. The grey encodings store r alone, so a picture written
    // as grey must have r, g and b equal.
    std::uint16_t r, g, b, a;
};

// Rounds v * 255 / 65535 to the nearest whole number; adding 32767, just under half the divisor,
// does the rounding. 33024 gives 8453887 / 65535 = 128 and 33025 gives 8454142 / 65535 = 129,
// where taking the high byte would give 129 for both. The largest sum, 16744192, fits 32 bits.
std::uint8_t Narrow(std::uint16_t v) {
    return static_cast<std::uint8_t>((v * 255u + 32767u) / 65535u);
}

// Gamma1Chroma writes gAMA as well as cHRM; the other values write one chunk or none.
enum class Chunk { None, Gamma1, Gamma1Chroma, Srgb };

// An aggregate that the tests fill by position, so a change to the order of the fields changes the
// meaning of every list below.
struct Encoding {
    const char* what;
    int colourType;
    // Bits per sample, or per index for a palette. It must be a depth that PNG allows for the
    // colour type, or libpng raises an error and Write fails the test.
    int depth;
    bool interlace = false;
    bool trns = false; // palette: the alphas; grey or RGB: the first pixel's colour as the key
    Chunk chunk = Chunk::None;
};

// Every picture needs 12 pixels, as Write indexes them by these sizes. Interlaced at 4 x 3,
// Adam7's passes 2 and 3 hold no pixels, since they start at column 4 and row 4, so the reader has
// to skip empty passes too.
constexpr int Width = 4, Height = 3;

std::vector<std::uint8_t> Write(const std::vector<Wide>& pixels, const Encoding& e) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given, libpng reports an error by jumping back here, where setjmp then
    // returns non-zero. It has to stand before the calls that may fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << e.what << ": libpng refused to write it";
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            // A lambda passed as a C function pointer can capture nothing, so the output vector
            // travels as libpng's io pointer.
            auto* o = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, Width, Height, e.depth, e.colourType,
                 e.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Samples as stored: 16-bit as they are, 8-bit narrowed, fewer bits the top bits of the 8-bit value.
    auto sample = [&e](std::uint16_t v) -> unsigned {
        // Dropping the low bits loses nothing only if the 8-bit value repeats its top bits. 21945
        // narrows to 0x55, is stored as 1 in two bits, and reads back as 1 * 85 = 0x55.
        return e.depth == 16 ? v : Narrow(v) >> (8 - e.depth);
    };
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    std::vector<unsigned> values; // per pixel: palette index or grey, or unused
    if (e.colourType == PNG_COLOR_TYPE_PALETTE) {
        // Gives each distinct RGBA value an index in order of first appearance. palette and alphas
        // grow together, so one index serves both.
        std::map<std::uint32_t, unsigned> index;
        for (const Wide& p : pixels) {
            // Alpha is part of the key, so one colour with two alphas takes two entries. {33024,
            // 33025, 40, 65535} becomes 0x808100FF.
            const std::uint32_t key = Narrow(p.r) << 24 | Narrow(p.g) << 16 | Narrow(p.b) << 8 | Narrow(p.a);
            if (!index.contains(key)) {
                index[key] = static_cast<unsigned>(palette.size());
                palette.push_back({Narrow(p.r), Narrow(p.g), Narrow(p.b)});
                alphas.push_back(Narrow(p.a));
            }
            values.push_back(index[key]);
        }
        // The distinct values must fit the depth, at most 16 of them for four bits.
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        // Without tRNS the alphas collected above are dropped and each entry reads as opaque, so
        // such an encoding suits only opaque pictures.
        if (e.trns) png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    } else if (e.trns) {
        // The key is given at the stored depth, as the file's samples are: white is 1 at one bit
        // and 255 at eight. libpng takes gray for grey pictures and the three colours for RGB, so
        // both are filled in.
        png_color_16 key{};
        key.gray = static_cast<png_uint_16>(sample(pixels[0].r));
        key.red = static_cast<png_uint_16>(sample(pixels[0].r));
        key.green = static_cast<png_uint_16>(sample(pixels[0].g));
        key.blue = static_cast<png_uint_16>(sample(pixels[0].b));
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    // PNG_FP_1 is 1.0 in libpng's fixed point. A reader that corrected for gamma would shift the
    // middle values, and the comparison in ExpectAllRead would show it.
    if (e.chunk == Chunk::Gamma1 || e.chunk == Chunk::Gamma1Chroma) png_set_gAMA_fixed(png, info, PNG_FP_1);
    if (e.chunk == Chunk::Gamma1Chroma)
        png_set_cHRM(png, info, 0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06);
    if (e.chunk == Chunk::Srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    // Writes the header and the chunks set so far, ahead of the image data, so the palette, key
    // and colour-space chunks must be set before this.
    png_write_info(png, info);
    std::vector<std::vector<png_byte>> rows(Height);
    for (int y = 0; y < Height; ++y) {
        std::vector<unsigned> samples;
        for (int x = 0; x < Width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * Width + x);
            const Wide& p = pixels[i];
            switch (e.colourType) {
            case PNG_COLOR_TYPE_PALETTE:
                samples.push_back(values[i]);
                break;
            case PNG_COLOR_TYPE_GRAY:
                samples.push_back(sample(p.r));
                break;
            case PNG_COLOR_TYPE_GRAY_ALPHA:
                samples.insert(samples.end(), {sample(p.r), sample(p.a)});
                break;
            case PNG_COLOR_TYPE_RGB:
                samples.insert(samples.end(), {sample(p.r), sample(p.g), sample(p.b)});
                break;
            default:
                samples.insert(samples.end(), {sample(p.r), sample(p.g), sample(p.b), sample(p.a)});
            }
        }
        auto& row = rows[static_cast<std::size_t>(y)];
        // Rounds the row up to whole bytes: four one-bit samples take (4 + 7) / 8 = 1 byte. The
        // zero fill matters because samples under 16 bits are ORed in.
        row.assign((samples.size() * static_cast<std::size_t>(e.depth) + 7) / 8, 0);
        for (std::size_t s = 0; s < samples.size(); ++s) {
            if (e.depth == 16) {
                // PNG stores 16-bit samples high byte first: 33025 is written as 0x81, 0x01.
                row[2 * s] = static_cast<png_byte>(samples[s] >> 8);
                row[2 * s + 1] = static_cast<png_byte>(samples[s]);
            } else {
                const std::size_t bit = s * static_cast<std::size_t>(e.depth);
                // The leftmost sample goes in the highest bits. At depth 2 the second sample has
                // bit = 2 and is shifted left by 8 - 2 - 2 = 4; at depth 8 the shift is 0.
                row[bit / 8] |= static_cast<png_byte>(samples[s] << (8 - e.depth - bit % 8));
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    // Takes whole rows even when interlacing and picks out the pixels of each pass itself. The
    // pointers lead into rows, which must stay unchanged until this returns.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The 8-bit RGBA a picture must read as, narrowed sample by sample.
std::vector<std::uint8_t> Expected(const std::vector<Wide>& pixels) {
    // The colour of a fully transparent pixel is kept, not cleared: {65500, 65500, 65500, 0} must
    // read as 255, 255, 255, 0.
    std::vector<std::uint8_t> rgba;
    for (const Wide& p : pixels)
        rgba.insert(rgba.end(), {Narrow(p.r), Narrow(p.g), Narrow(p.b), Narrow(p.a)});
    return rgba;
}

// Holds each encoding to the same expected bytes, so the caller must list only encodings that can
// store the picture without loss.
void ExpectAllRead(const std::vector<Wide>& pixels, std::initializer_list<Encoding> encodings) {
    const auto expected = Expected(pixels);
    for (const Encoding& e : encodings) {
        const DecodedPicture d = DecodePng(Write(pixels, e));
        // A read error ends the whole list here, as there are no pixels to compare; the checks
        // below let the next encodings run.
        ASSERT_EQ(d.error, "") << e.what;
        EXPECT_EQ(d.picture.width, Width) << e.what;
        EXPECT_EQ(d.picture.height, Height) << e.what;
        EXPECT_EQ(d.picture.rgba, expected) << e.what;
    }
}

constexpr int Grey = PNG_COLOR_TYPE_GRAY, GreyAlpha = PNG_COLOR_TYPE_GRAY_ALPHA, Rgb = PNG_COLOR_TYPE_RGB,
              Rgba = PNG_COLOR_TYPE_RGB_ALPHA, Palette = PNG_COLOR_TYPE_PALETTE;

// 16-bit samples off the multiples of 257, either side of where they round: 33024 is 128.498 in
// 8-bit terms and reads 128, 33025 is 128.502 and reads 129; 21945 reads 85 (0x55), 43600 reads 170
// (0xAA, 169.65), 65500 reads 255 (254.86), 40 reads 0 (0.16).
TEST(PngReading, EveryStorageOfAColourPictureWithAlphaReadsTheSame) {
    // Partial alphas limit this picture to RGBA and palettes with tRNS. It has 11 distinct 8-bit
    // values, as the ninth pixel repeats the first, so four-bit indices are enough.
    const std::vector<Wide> pixels = {
        {33024, 33025, 40, 65535},
        {65500, 21945, 43600, 33025},
        {0, 0, 0, 0},
        {40, 65500, 33024, 21945},
        {33025, 33024, 65500, 65535},
        {21945, 21945, 21945, 43600},
        {65535, 0, 0, 65535},
        {0, 0, 65535, 40},
        {33024, 33025, 40, 65535},
        {43600, 0, 33025, 65500},
        {0, 0, 0, 65535},
        {65535, 65535, 65535, 65535},
    };
    // The 8-bit copy, worked out by hand for the first two pixels.
    const auto expected = Expected(pixels);
    EXPECT_EQ(std::vector<std::uint8_t>(expected.begin(), expected.begin() + 8),
              (std::vector<std::uint8_t>{128, 129, 0, 255, 255, 85, 170, 129}));
    ExpectAllRead(pixels,
                  {{"RGBA 16", Rgba, 16},
                   {"RGBA 8", Rgba, 8},
                   {"RGBA 16 interlaced", Rgba, 16, true},
                   {"RGBA 8 interlaced", Rgba, 8, true},
                   {"RGBA 16, gamma 1.0", Rgba, 16, false, false, Chunk::Gamma1},
                   {"RGBA 8, gamma 1.0", Rgba, 8, false, false, Chunk::Gamma1},
                   {"RGBA 8, gamma 1.0 and chromaticities", Rgba, 8, false, false, Chunk::Gamma1Chroma},
                   {"RGBA 16, sRGB", Rgba, 16, false, false, Chunk::Srgb},
                   {"palette 4 with tRNS", Palette, 4, false, true},
                   {"palette 8 with tRNS", Palette, 8, false, true},
                   {"palette 8 with tRNS interlaced, gamma 1.0", Palette, 8, true, true, Chunk::Gamma1}});
}

TEST(PngReading, EveryStorageOfAnOpaqueColourPictureReadsTheSame) {
    // Just three distinct colours, so that a two-bit palette can hold them, and full alpha
    // throughout, since RGB and a palette without tRNS store none.
    const std::vector<Wide> pixels = {
        {33024, 33025, 40, 65535}, {65500, 21945, 43600, 65535}, {33024, 33025, 40, 65535}, {0, 0, 0, 65535},
        {0, 0, 0, 65535},          {65500, 21945, 43600, 65535}, {0, 0, 0, 65535},          {0, 0, 0, 65535},
        {33024, 33025, 40, 65535}, {33024, 33025, 40, 65535},    {0, 0, 0, 65535},          {0, 0, 0, 65535},
    };
    ExpectAllRead(pixels, {{"RGB 16", Rgb, 16},
                           {"RGB 8", Rgb, 8},
                           {"RGB 16 interlaced, gamma 1.0", Rgb, 16, true, false, Chunk::Gamma1},
                           {"palette 2", Palette, 2},
                           {"palette 4", Palette, 4},
                           {"palette 8", Palette, 8},
                           {"palette 2 interlaced", Palette, 2, true}});
}

// Greys that two bits can hold (0x00, 0x55, 0xAA, 0xFF), stored 16-bit as values near them.
TEST(PngReading, EveryStorageOfAGreyPictureReadsTheSame) {
    const std::uint16_t g[4] = {40, 21945, 43600, 65500};
    std::vector<Wide> pixels;
    for (int i = 0; i < Width * Height; ++i) {
        // Steps through the greys backwards and shifts by one each row: indices 0 3 2 1, then 1 0
        // 3 2, then 2 1 0 3. No two rows or columns are alike, so misplaced pixels show.
        const std::uint16_t v = g[(i * 3 + i / 4) % 4];
        pixels.push_back({v, v, v, 65535});
    }
    ExpectAllRead(pixels, {{"grey 2", Grey, 2},
                           {"grey 4", Grey, 4},
                           {"grey 8", Grey, 8},
                           {"grey 16", Grey, 16},
                           {"grey 8, gamma 1.0", Grey, 8, false, false, Chunk::Gamma1},
                           {"grey 16, gamma 1.0", Grey, 16, false, false, Chunk::Gamma1},
                           {"grey 2 interlaced", Grey, 2, true},
                           {"grey and alpha 8", GreyAlpha, 8},
                           {"grey and alpha 16", GreyAlpha, 16},
                           {"palette 2", Palette, 2},
                           {"RGB 16", Rgb, 16}});
}

// Black and white, the first pixel's colour transparent (as tRNS keys it), the others opaque.
TEST(PngReading, ColourKeysAndOneBitGreysReadAsTheirAlpha) {
    std::vector<Wide> keyed;
    // Pixel 0 has to be a transparent one, because Write takes the key from it. The key clears
    // every pixel of that colour, so all the white ones carry alpha 0.
    for (int i = 0; i < Width * Height; ++i)
        keyed.push_back(i % 3 == 0 ? Wide{65500, 65500, 65500, 0} : Wide{40, 40, 40, 65535});
    ExpectAllRead(keyed, {{"grey 1 with tRNS", Grey, 1, false, true},
                          {"grey 8 with tRNS", Grey, 8, false, true},
                          {"RGB 8 with tRNS", Rgb, 8, false, true},
                          {"grey and alpha 16", GreyAlpha, 16},
                          {"palette 1 with tRNS", Palette, 1, false, true},
                          {"RGBA 16", Rgba, 16}});
    // The encodings below store no alpha and no key, so the same pattern must now read as opaque.
    for (Wide& p : keyed) p.a = 65535;
    ExpectAllRead(keyed,
                  {{"grey 1", Grey, 1}, {"grey 1 interlaced", Grey, 1, true}, {"palette 1", Palette, 1}});
}

// A 16-bit key names an exact 16-bit colour: a near one stays opaque.
TEST(PngReading, SixteenBitColourKeysMatchExactly) {
    std::vector<Wide> pixels(Width * Height, Wide{33025, 40, 21945, 65535}); // the key: all transparent
    // Both red samples have the high byte 0x81, so a reader that cut samples to that byte before
    // comparing them with the key would make this pixel transparent too.
    pixels[5] = {33024, 40, 21945, 65535}; // 8-bit, a colour next to the key's; but not the key
    // Decoded directly, not through ExpectAllRead: the pixels say alpha 65535, while the key makes
    // all but one of them read as 0.
    const DecodedPicture d = DecodePng(Write(pixels, {"RGB 16 with tRNS", Rgb, 16, false, true}));
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.picture.rgba[3], 0);
    EXPECT_EQ(d.picture.rgba[4 * 4 + 3], 0);
    EXPECT_EQ(d.picture.rgba[5 * 4 + 3], 255);
    EXPECT_EQ(d.picture.rgba[5 * 4], 128);
    // A keyed pixel loses its alpha but keeps its colour, 33025 narrowed to 129.
    EXPECT_EQ(d.picture.rgba[4 * 4], 129);
}

} // namespace
