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
    EXPECT_EQ(DesdeUtf8(AUtf8(todos, cp), cp), todos);
  }
}

TEST(Codigos, Utf8MalFormado) {
  EXPECT_EQ(DesdeUtf8("a\xC3", CodePage::kCp1252), "a?");
  EXPECT_EQ(DesdeUtf8("\xFF"
                      "b",
                      CodePage::kCp1252),
            "?b");
  EXPECT_EQ(DesdeUtf8("\xE2\x82", CodePage::kCp1252), "??");
}

}  // namespace
}  // namespace uf
