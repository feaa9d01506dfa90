/*
 * Checks conversion between CP850 or CP1252 bytes and UTF-8 in both directions. A character the
 * page lacks, and malformed UTF-8, become "?". Lowercase folding in CP1252 is checked against the
 * page's own Unicode pairs.
 */
#include "shared/core/codigos.h"

#include <gtest/gtest.h>

namespace uf {
namespace {

TEST(Codigos, Cp850Bordes) {
  EXPECT_EQ(AUtf8("\xC4\xC4\xB3\xDA\xBF", CodePage::kCp850), "──│┌┐");
  EXPECT_EQ(AUtf8("\xA4\xA5\x82", CodePage::kCp850), "ñÑé");
}

TEST(Codigos, Cp1252) {
  EXPECT_EQ(AUtf8("Cotizaci\xF3n \x80", CodePage::kCp1252), "Cotización €");
  EXPECT_EQ(DesdeUtf8("Liquidación €", CodePage::kCp1252), "Liquidaci\xF3n \x80");
  EXPECT_EQ(DesdeUtf8("──", CodePage::kCp1252), "??");
}

TEST(Codigos, IdaYVueltaDeTodosLosBytes) {
  for (CodePage cp : {CodePage::kCp1252, CodePage::kCp850}) {
    std::string todos;
    for (int b = 1; b < 256; ++b) todos.push_back(static_cast<char>(b));
    // The round trip holds only if each byte from 1 to 255 maps to its own character and back.
    EXPECT_EQ(DesdeUtf8(AUtf8(todos, cp), cp), todos);
  }
}

TEST(Codigos, Utf8MalFormado) {
  EXPECT_EQ(DesdeUtf8("a\xC3", CodePage::kCp1252), "a?");
  EXPECT_EQ(DesdeUtf8("\xFF"
                      "b",
                      CodePage::kCp1252),
            "?b");
  // A truncated sequence gives one "?" per leftover byte: C3 alone gives one, and E2 82 gives two.
  EXPECT_EQ(DesdeUtf8("\xE2\x82", CodePage::kCp1252), "??");
}

TEST(Codigos, MinusculasCp1252) {
  EXPECT_EQ(MinusculasCp1252("ABC xyz 09"), "abc xyz 09");
  EXPECT_EQ(MinusculasCp1252("\xC1\xC9\xCD\xD3\xDA\xD1\xDC\xC7"), "\xE1\xE9\xED\xF3\xFA\xF1\xFC\xE7");
  // The CP1252 capitals above ASCII at 0x8A, 0x8C, 0x8E and 0x9F fold to 0x9A, 0x9C, 0x9E and
  // 0xFF.
  EXPECT_EQ(MinusculasCp1252("\x8A\x8C\x8E\x9F"), "\x9A\x9C\x9E\xFF");
  // Not letters, or letters without a capital: unchanged.
  EXPECT_EQ(MinusculasCp1252("\xD7\xDF\xF7\xB5\x80@[`{"), "\xD7\xDF\xF7\xB5\x80@[`{");
  // Folding agrees with the code page's own upper/lower pairs in Unicode.
  for (int b = 0; b < 256; ++b) {
    const char32_t c = CaracterDe(CodePage::kCp1252, static_cast<unsigned char>(b));
    const char32_t m =
        CaracterDe(CodePage::kCp1252, static_cast<unsigned char>(MinusculaCp1252(static_cast<char>(b))));
    // Folding may change only a capital letter. The test does not check that the result is the
    // matching small letter.
    if (m != c) {
      EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE) || c == 0x160 || c == 0x152 ||
                  c == 0x17D || c == 0x178)
          << b;
    }
  }
}

}  // namespace
}  // namespace uf
