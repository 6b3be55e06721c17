// The names DOS holds and the shortening of long names, each case worked out by hand from DOS's rules:
// 8.3, letters, digits and ! # $ % & ' ( ) - @ ^ _ ` { } ~ only, upper case as the search reports it.
#include "names/dos_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct NameCase {
    const char* name;
    bool held;
};

TEST(DosName, WhichNamesDosHolds) {
    const NameCase cases[] = {
        {"ABC.KTP", true},
        {"abc.ktp", true}, // the search lists it in upper case
        {"ABC", true},
        {"ABCDEFGH.KTP", true},
        {"ABCDEFGHI.KTP", false}, // nine before the dot
        {"ABC.KTPX", false},      // four after it
        {"ABC.", false},          // a dot with no extension
        {".KTP", false},          // no base: a hidden file
        {"", false},
        {"A.B.C", false}, // a second dot
        {"A B.KTP", false},
        {"A+B.KTP", false},
        {"A,B", false},
        {"A;B", false},
        {"A=B", false},
        {"A[B]", false},
        {"A*.KTP", false},
        {"A?.KTP", false},
        {"A\"B", false},
        {"A:B", false},
        {"A<B>", false},
        {"A|B", false},
        {"A\\B", false},
        {"A/B", false},
        {"A\tB", false},
        {"A\x7F", false},
        {"\xC3\x84"
         "BC.KTP",
         false}, // not ASCII
        {"A~1.KTP", true},
        {"!#$%&'()", true},
        {"-@^_`{}~.{}~", true},
    };
    for (const NameCase& c : cases) EXPECT_EQ(IsDosName(c.name), c.held) << '"' << c.name << '"';
}

// Windows keeps these names for its devices, with any extension and in any case.
TEST(DosName, WhichNamesWindowsKeepsForDevices) {
    const NameCase cases[] = {
        {"CON", true},       {"con.ico", true},  {"Prn.KTP", true},  {"AUX.A.B", true},   {"NUL.", true},
        {"COM1", true},      {"com9.txt", true}, {"LPT1.ICO", true}, {"lpt9", true},      {"CON .KTP", true},
        {"COM0", false},     {"LPT10", false},   {"COM", false},     {"CONS.KTP", false}, {"ACON.KTP", false},
        {"NULL.ICO", false}, {"LPT", false},     {"", false},        {"X.CON", false},    {"COMA.KTP", false},
    };
    for (const NameCase& c : cases) EXPECT_EQ(IsDeviceName(c.name), c.held) << '"' << c.name << '"';
}

struct ShortCase {
    const char* longName;
    const char* dosName;
};

const ShortCase kShortCases[] = {
    {"debian.ktp", "DEBIAN.KTP"},
    {"ABCDEFGH.KTP", "ABCDEFGH.KTP"},
    {"debian-logo.ktp", "DEBIAN-L.KTP"}, // base cut to eight
    {"photo.jpeg", "PHOTO.JPE"},         // extension cut to three
    {"README", "README"},
    {"my file.ktp", "MYFILE.KTP"}, // spaces dropped
    {"a.b.c.ktp", "ABC.KTP"},      // all dots but the last dropped
    {"x.tar.gz", "XTAR.GZ"},
    {".hidden.ktp", "HIDDEN.KTP"}, // a leading dot is no extension's
    {".profile", "PROFILE"},
    {"name.", "NAME"}, // an empty extension: no dot
    {"x.  ", "X"},
    {"x.k p", "X.KP"},
    {"a+b,c;d=e[f]g.ktp", "A_B_C_D_.KTP"}, // refused characters replaced, then cut
    {"a\"b*c:d<e>f.ktp", "A_B_C_D_.KTP"},
    {"q?r|s\\t.ktp", "Q_R_S_T.KTP"},
    {"tab\there.ktp", "TAB_HERE.KTP"},
    {"caf\xC3\xA9.ktp", "CAF_.KTP"},            // one '_' for a two-byte character
    {"\xE6\x97\xA5\xE6\x9C\xAC.ktp", "__.KTP"}, // and for each three-byte one
    {"x.\xC3\xA9", "X._"},
    {" .ktp", "_.KTP"}, // nothing left of the base
    {"...", "_"},
    {"", "_"},
    {"{a}~b!.k@p", "{A}~B!.K@P"}, // DOS's punctuation stays
    {"con.png", "CON_.PNG"},      // a device's name gets a mark: Windows holds no file of that name
    {"Aux", "AUX_"},
    {"lpt9.ktp", "LPT9_.KTP"},
    {"com1 .ico", "COM1_.ICO"},
    {"console.png", "CONSOLE.PNG"},
    {"com10.ktp", "COM10.KTP"},
};

TEST(DosName, LongNamesShortenedOneByOne) {
    for (const ShortCase& c : kShortCases)
        EXPECT_EQ(DosNameOf(c.longName), c.dosName) << '"' << c.longName << '"';
}

TEST(DosName, EveryShortenedNameIsOneDosHolds) {
    for (const ShortCase& c : kShortCases)
        EXPECT_TRUE(IsDosName(DosNameOf(c.longName))) << '"' << c.longName << '"';
}

struct BatchCase {
    std::vector<std::string> longNames;
    std::vector<std::string> dosNames;
};

TEST(DosName, ClashesInABatchAreNumberedInInputOrder) {
    const BatchCase cases[] = {
        {{}, {}},
        {{"debian-12-amd64.ktp", "debian-12-arm64.ktp"}, {"DEBIAN~1.KTP", "DEBIAN~2.KTP"}},
        {{"a.ktp", "b.ktp", "A.KTP"}, {"A~1.KTP", "B.KTP", "A~2.KTP"}}, // case ignored
        {{"abc.ktp", "abc.ico"}, {"ABC.KTP", "ABC.ICO"}},               // no clash: other extensions
        {{"debian.ktp", "debian-logo.ktp"}, {"DEBIAN.KTP", "DEBIAN-L.KTP"}},
        // A number that another input's name already holds is passed over.
        {{"longname1.ktp", "longname2.ktp", "LONGNA~1.KTP"},
         {"LONGNA~2.KTP", "LONGNA~3.KTP", "LONGNA~1.KTP"}},
        {{"a b.ktp", "ab.ktp", "a.b.ktp"}, {"AB~1.KTP", "AB~2.KTP", "AB~3.KTP"}},
        {{"x", "X"}, {"X~1", "X~2"}},
        {{"picture-a.ktp", "picture-b.ktp", "picture-c.ktp", "picture-d.ktp", "picture-e.ktp",
          "picture-f.ktp", "picture-g.ktp", "picture-h.ktp", "picture-i.ktp", "picture-j.ktp"},
         {"PICTUR~1.KTP", "PICTUR~2.KTP", "PICTUR~3.KTP", "PICTUR~4.KTP", "PICTUR~5.KTP", "PICTUR~6.KTP",
          "PICTUR~7.KTP", "PICTUR~8.KTP", "PICTUR~9.KTP", "PICTU~10.KTP"}}, // two digits leave five
    };
    for (const BatchCase& c : cases) {
        EXPECT_EQ(DosNamesOf(c.longNames), c.dosNames) << (c.longNames.empty() ? "" : c.longNames.front());
        EXPECT_EQ(DosNamesOf(c.longNames), DosNamesOf(c.longNames)); // a rerun gives the same names
    }
}

// However many groups of long names shorten to the same first letters, the numbers go on across them:
// no two inputs of a batch ever get one name, and one group's numbers never repeat another's.
TEST(DosName, GroupsThatNumberIntoTheSameNamesNeverShareOne) {
    const BatchCase cases[] = {
        {{"modernab1.ktp", "modernab2.ktp", "modernac1.ktp", "modernac2.ktp"},
         {"MODERN~1.KTP", "MODERN~2.KTP", "MODERN~3.KTP", "MODERN~4.KTP"}},
        // Interleaved, three groups: each takes the next number free in input order.
        {{"paintera.ktp", "painterb.ktp", "painterc.ktp", "painter-a.ktp", "painterb2.ktp", "painter-x.ktp",
          "painteraa.ktp"},
         {"PAINTE~1.KTP", "PAINTE~2.KTP", "PAINTERC.KTP", "PAINTE~3.KTP", "PAINTE~4.KTP", "PAINTE~5.KTP",
          "PAINTE~6.KTP"}},
        // The same letters with another extension are other names and number on their own.
        {{"modernab1.ico", "modernab2.ico", "modernab1.ktp", "modernab2.ktp", "modernac1.ktp",
          "modernac2.ktp"},
         {"MODERN~1.ICO", "MODERN~2.ICO", "MODERN~1.KTP", "MODERN~2.KTP", "MODERN~3.KTP", "MODERN~4.KTP"}},
    };
    for (const BatchCase& c : cases) EXPECT_EQ(DosNamesOf(c.longNames), c.dosNames) << c.longNames.front();

    // Every batch of groups that meet: any two long names that are not one name give two names.
    std::vector<std::string> batch;
    for (const char* stem : {"studioaa", "studioab", "studioac", "studio", "studi", "studiox"})
        for (int i = 0; i < 12; ++i) batch.push_back(std::string(stem) + std::to_string(i % 4) + "x.ktp");
    const std::vector<std::string> names = DosNamesOf(batch);
    ASSERT_EQ(names.size(), batch.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(IsDosName(names[i])) << names[i];
        for (std::size_t j = i + 1; j < names.size(); ++j)
            if (batch[i] != batch[j]) {
                EXPECT_NE(names[i], names[j]) << batch[i] << " and " << batch[j];
            }
    }
}

} // namespace
