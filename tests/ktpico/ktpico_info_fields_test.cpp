// Every object `info --json` writes has every field of its kind with the right type, for every kind of
// input, the missing, unreadable, too large and broken ones too: null where a value is not known, never
// a number the file does not hold. The text form names each file and says the same.
#include "formats/png_codec.h"
#include "icon_fixture.h"
#include "ktpico_run.h"
#include "test_system.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ktpico_test;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The documented fields, written out: those of every object, then those of each kind. A value's types
// are JSON's; "error" is there, a string, exactly when "ok" is false. Prints one line per object (file,
// kind, to_ktp, ok, whether each icon entry can be read, the fields that are null, and each wrong
// field), so that the test names what is wrong.
const char* const SchemaCheck = R"(
import json, sys
every = {"file": (str,), "bytes": (int, None), "kind": (str, None), "to_ktp": (str,), "ok": (bool,)}
kinds = {
    None: {},
    "image": {"width": (int, None), "height": (int, None), "fits": (bool,)},
    "png": {"width": (int, None), "height": (int, None), "bits": (int, None)},
    "icon": {"entries": (list,), "palette": (str, None)},
    "cursor": {"entries": (list,), "palette": (str, None)},
    "other": {"format": (str, None)},
}
formats = ("jpeg", "gif", "bmp", "webp", "tiff", "svg", "xml", "xpm", "text", None)
entry = {"width": (int, None), "height": (int, None), "bits": (int,), "format": (str,), "paletteColours": (int,),
         "bytes": (int,), "offset": (int,), "problem": (str, None)}
def typed(v, types):
    return any(v is None if t is None else (type(v) is t) for t in types)
def wrong(o, fields, exact=True):
    bad = [k + " missing" for k in fields if k not in o]
    bad += [k + " is " + json.dumps(o[k]) for k in fields if k in o and not typed(o[k], fields[k])]
    if exact:
        bad += [k + " is not a field" for k in o if k not in fields]
    return bad
for o in json.load(sys.stdin):
    fields = dict(every)
    bad = []
    if o.get("kind") not in kinds:
        bad.append("kind is " + json.dumps(o.get("kind")))
    # A file too large to read has only what is known without reading it.
    elif not str(o.get("error", "")).endswith("more than ktpico reads"):
        fields.update(kinds[o.get("kind")])
    if o.get("ok") is False:
        fields["error"] = (str,)
    if o.get("kind") == "other" and o.get("format") not in formats:
        bad.append("format is " + json.dumps(o.get("format")))
    if o.get("to_ktp") not in ("as-is", "fit", "no"):
        bad.append("to_ktp is " + json.dumps(o.get("to_ktp")))
    if o.get("kind") == "icon" or o.get("kind") == "cursor":
        if "error" in o:
            fields.pop("entries", None)
            fields.pop("palette", None)
            fields["error"] = (str,)
        if o.get("palette", None) not in ("programs", "other", None):
            bad.append("palette is " + json.dumps(o.get("palette")))
        for e in o.get("entries", []):
            bad += ["entry " + b for b in wrong(e, entry)]
            if e.get("format") not in ("png", "bitmap"):
                bad.append("entry format is " + json.dumps(e.get("format")))
            if e.get("problem") == "":
                bad.append("entry problem is empty")
    bad = wrong(o, fields) + bad
    unknown = [k for k in o if o[k] is None and k != "kind"]
    unknown += ["entry " + k for e in o.get("entries", []) for k in e if e[k] is None and k != "problem"]
    palette = ["palette " + o["palette"]] if isinstance(o.get("palette"), str) else []
    readable = ["entry " + ("readable" if e.get("problem") is None else "broken") for e in o.get("entries", [])]
    print(o.get("file"), json.dumps(o.get("kind")), o.get("to_ktp"), json.dumps(o.get("ok")), *readable, *palette,
          *(["null: " + ", ".join(unknown)] if unknown else []), *bad)
)";

Bytes Image(int w, int h, std::size_t length) {
    Bytes b(length, 0);
    for (std::size_t i = 0; i < 4 && i < length; ++i)
        b[i] = static_cast<std::uint8_t>(((i < 2 ? w : h) - 1) >> (8 * (i % 2)));
    return b;
}

Bytes Png(int side) {
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(side) * side, 3);
    return EncodeIndexedPng(indices, side, side, IconPaletteColours);
}

Bytes Cut(Bytes b, std::size_t length) {
    b.resize(length);
    return b;
}

// An icon whose one entry has a bitmap header of a size no reader takes.
Bytes IconWithABrokenEntry() {
    Bytes b = icon_fixture::IconFile(
        1, {icon_fixture::Entry{.palette = {IconPaletteColours.begin(), IconPaletteColours.end()},
                                .pixels = std::vector<std::uint32_t>(1024, 5)}});
    b[22] = 7;
    return b;
}

Bytes Noise() {
    Bytes b(300);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return b;
}

struct Input {
    const char* name;
    Bytes bytes;       // written as the file, unless it is one of the special ones below
    const char* facts; // the object's line from the schema check: kind, to_ktp, ok, entries, nulls
    const char* text;  // the first line of the text form, after "NAME: "
};

const icon_fixture::Entry Flat16{.width = 16,
                                 .height = 16,
                                 .palette = {IconPaletteColours.begin(), IconPaletteColours.end()},
                                 .pixels = std::vector<std::uint32_t>(256, 2)};

std::vector<Input> Inputs() {
    const PixelGrid grid = RandomGrid(27);
    return {
        {"missing.ico", {}, "null no false null: bytes", "not found"},
        {"folder.ico", {}, "null no false null: bytes", "not a regular file (a directory)"},
        {"large.ico", {}, "\"icon\" no false", "has 33,554,437 bytes: more than ktpico reads"},
        {"empty.ktp",
         {},
         "\"image\" no false null: width, height",
         "an image file? 0 bytes: too short for its two size words"},
        {"tiny.ktp",
         {1, 2},
         "\"image\" no false null: width, height",
         "an image file? 2 bytes: too short for its two size words"},
        {"short.ktp", Image(32, 32, 7), "\"image\" no false",
         "an image file of 32 x 32 (size words 31, 31), 7 bytes: too short: its size words need 516 bytes"},
        {"good.ktp", PackImageFile(grid), "\"image\" no true",
         "an image file of 32 x 32 (size words 31, 31), 518 bytes: fits its size words"},
        {"small.ktp", Image(8, 2, 24), "\"image\" no true",
         "an image file of 8 x 2 (size words 7, 1), 24 bytes: longer than its size words need (14); the rest "
         "is ignored"},
        {"good.ico", IconBytes(grid), "\"icon\" as-is true entry readable palette programs",
         "an icon with 1 image, in the 766-byte layout the programs write"},
        {"small.ico", icon_fixture::IconFile(1, {Flat16}), "\"icon\" fit true entry readable null: palette",
         "an icon with 1 image"},
        {"arrow.cur", icon_fixture::IconFile(2, {Flat16}), "\"cursor\" fit true entry readable null: palette",
         "a cursor with 1 image"},
        {"torn.ico", Cut(IconBytes(grid), 6), "\"icon\" no false",
         "an icon, broken: number of images (offset 4) is 1, whose directory takes 22 bytes, but the file "
         "ends at 6"},
        {"entry.ico", IconWithABrokenEntry(),
         "\"icon\" no true entry broken null: palette, entry width, entry height", "an icon with 1 image"},
        {"good.png", Png(32), "\"png\" as-is true", "a PNG of 32 x 32, 4-bit"},
        {"large.png", Png(64), "\"png\" fit true", "a PNG of 64 x 64, 4-bit"},
        {"cut.png", Cut(Png(32), 40), "\"png\" no false", "a PNG of 32 x 32, 4-bit; broken: "},
        {"sign.png", Cut(Png(32), 8), "\"png\" no false null: width, height, bits",
         "a PNG, broken: a PNG without a valid header chunk"},
        {"a.gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "\"other\" no false", "a GIF; only PNGs"},
        {"noise.bin", Noise(), "\"other\" no false null: format", "not a picture ktpico reads"},
        // A path on through a file, or through a folder that is not there, names no file.
        {"good.ktp/inner.ktp", {}, "null no false null: bytes", "not found"},
        {"nowhere/inner.ktp", {}, "null no false null: bytes", "not found"},
    };
}

TEST(KtpicoInfoFields, EveryObjectHasTheFieldsOfItsKind) {
    TempDir dir;
    const auto inputs = Inputs();
    std::vector<std::string> names;
    for (const auto& in : inputs) {
        names.push_back(in.name);
        const std::string name = in.name;
        if (name == "missing.ico" || name.find('/') != std::string::npos) continue;
        if (name == "folder.ico") {
            fs::create_directory(dir / name);
            continue;
        }
        WriteBytes(dir / name, in.bytes);
        if (name == "large.ico") {
            WriteBytes(dir / name, IconBytes(RandomGrid(1)));
            fs::resize_file(dir / name, (32u << 20) + 5);
        }
    }
    const auto r = InfoJsonReadBy(SchemaCheck, names, dir.path);
    ASSERT_EQ(r.err, "");
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), inputs.size()) << r.out;
    for (std::size_t i = 0; i < inputs.size(); ++i)
        EXPECT_EQ(lines[i], std::string(inputs[i].name) + " " + inputs[i].facts)
            << "extra words name the fields that are wrong";

    const auto text = Ktpico(
        [&] {
            std::vector<std::string> a{"info"};
            a.insert(a.end(), names.begin(), names.end());
            return a;
        }(),
        dir.path);
    EXPECT_EQ(text.exitCode, 1);
    std::size_t at = 0;
    for (const auto& in : inputs) {
        const std::string first = std::string(in.name) + ": " + in.text;
        const std::size_t found = text.out.find("\n" + first, at == 0 ? 0 : at - 1);
        const bool atStart = at == 0 && text.out.rfind(first, 0) == 0;
        EXPECT_TRUE(atStart || found != std::string::npos) << first << "\nin:\n" << text.out.substr(at);
        if (atStart)
            at = first.size();
        else if (found != std::string::npos)
            at = found + 1 + first.size();
    }
}

} // namespace
