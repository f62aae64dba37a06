// The names and paths a copy line leads to: restored extensions, tildes,
// long names, the shortened display form, directory comparison, and the
// medium's paths that must stay below the destination.
#include <gtest/gtest.h>

#include "engine/install_names.h"

using namespace engine;

namespace {

// Each row is a stored name and the name it installs as. Known extensions get their underscore
// replaced by a last letter, upper case even after a lower-case stem ("foo.ex_" gives "foo.EXE").
// An unknown one such as "XY_" stays as it is. Every tilde becomes an underscore, also together
// with a restored extension ("A~B~C.IN_" gives "A_B_C.INC").
TEST(InstallNames, CompressedExtensionsAndTildes) {
  const struct {
    const char* stored;
    const char* install;
  } cases[] = {
      {"FOO.DL_", "FOO.DLL"},      {"foo.ex_", "foo.EXE"},     {"MACROS.MA_", "MACROS.MAC"},
      {"DATA.XY_", "DATA.XY_"},    {"LONGNA~1.HTM", "LONGNA_1.HTM"}, {"A~B~C.IN_", "A_B_C.INC"},
      {"README", "README"},        {"X.BM_", "X.BMP"},         {"X.25_", "X.251"},
  };
  for (const auto& c : cases) EXPECT_EQ(InstallNameOf(c.stored), c.install) << c.stored;
  // Pins the size of the extension table, so any row added or dropped must be matched here.
  EXPECT_EQ(kCompressedExtensionCount, 29u);
}

// Long means past the short form: an eight-letter stem is short and nine is long, a four-letter
// extension is long, and a five-letter name without an extension is short.
TEST(InstallNames, LongNames) {
  EXPECT_FALSE(IsLongName("ABCDEFGH.TXT"));
  EXPECT_TRUE(IsLongName("ABCDEFGHI.TXT"));
  EXPECT_TRUE(IsLongName("A.HTML"));
  EXPECT_FALSE(IsLongName("NOEXT"));
}

// Paths with a drive are upper-cased and doubled backslashes collapse. A deep path keeps only its
// drive and file name around "...". Paths without a drive letter, rooted or not, come back
// untouched, case included.
TEST(PathRules, ShortenPathForDisplay) {
  EXPECT_EQ(ShortenPathForDisplay("c:\\lumo\\bin\\foo.dll"), "C:\\LUMO\\BIN\\FOO.DLL");
  EXPECT_EQ(ShortenPathForDisplay("c:\\lumo\\some\\deep\\directory\\tree\\foo.dll"),
            "C:\\...\\FOO.DLL");
  EXPECT_EQ(ShortenPathForDisplay("c:\\lumo\\\\bin\\x"), "C:\\LUMO\\BIN\\X");
  EXPECT_EQ(ShortenPathForDisplay("foo.dll"), "foo.dll");  // no drive: unchanged
  EXPECT_EQ(ShortenPathForDisplay("\\lumo\\foo.dll"), "\\lumo\\foo.dll");
}

// Case and a trailing backslash are ignored, "C:\" equals "C:", and a path without a drive is not
// different from one with it. A parent differs from its child, and two empty paths are the same.
TEST(PathRules, DifferentDirectory) {
  const struct {
    const char* a;
    const char* b;
    bool different;
  } cases[] = {
      {"C:\\LUMO\\BIN\\", "c:\\lumo\\bin", false}, {"C:\\LUMO\\BIN", "D:\\LUMO\\BIN", true},
      {"\\LUMO\\BIN", "D:\\LUMO\\BIN", false},     {"C:\\LUMO", "C:\\LUMO\\BIN", true},
      {"C:\\", "C:", false},                       {"C:", "D:", true},
      {"", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(DifferentDirectory(c.a, c.b), c.different) << c.a << " | " << c.b;
}

// ".." may climb only as far as earlier components went down, so "a\b\..\..\c" stays below while
// "a\..\..\x" does not. A "..." component, a drive, a leading slash and a stream colon are all
// refused.
TEST(PathRules, MediumPathsStayBelowTheDestination) {
  for (const char* ok : {"BIN", "bin\\new", "a\\..\\b", ".", "x.y", "a\\b\\..\\..\\c"})
    EXPECT_TRUE(IsSafeRelativePath(ok)) << ok;
  for (const char* bad : {"..", "..\\x", "a\\..\\..\\x", "\\WINDOWS", "/etc", "C:\\X", "C:x",
                          "a\\...\\..", "BIN:stream", "a/../../x"})
    EXPECT_FALSE(IsSafeRelativePath(bad)) << bad;
  // A plain name is a single component: empty and dot-only names, either separator and a drive
  // colon are refused.
  EXPECT_TRUE(IsPlainFileName("FOO.DL_"));
  for (const char* bad : {"", ".", "..", "...", "a\\b", "a/b", "C:X"}) EXPECT_FALSE(IsPlainFileName(bad)) << bad;

  // Names Windows would read otherwise: a device whatever its extension,
  // trailing dots or blanks (dropped), wildcards, control characters.
  for (const char* ok : {"FOO.TXT", "LONGNA~1.HTM", "a.b.c", "CONSOLE.TXT", "COM0", "LPT10.TXT",
                         "x$y", "\xA3Q\xA3"})
    EXPECT_TRUE(IsPlainFileName(ok)) << ok;
  // Device names are refused whatever their extension or case, while names only starting like one
  // (CONSOLE.TXT, COM0, LPT10.TXT) pass.
  for (const char* bad : {"CON", "nul.txt", "COM1.DL_", "lpt9", "AUX.H", "PRN", "CLOCK$", "FOO.TX.",
                          "FOO.TX ", "FOO.", " FOO", "A*.TXT", "A?.TXT", "A<B", "A>B", "A|B",
                          "A\"B", "A\x01.TXT", "A\tB"})
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
  // Each component of a relative path is held to the file-name rules, so one bad component
  // anywhere refuses the whole path.
  for (const char* bad : {"BIN.", "CON\\x", "a\\LPT1", "A*", "BIN \\x", "x\\nul.h\\y", "A\x1F"})
    EXPECT_FALSE(IsSafeRelativePath(bad)) << bad;
}

}  // namespace
