#include "fantool/analisis/tabla_claves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fan {
namespace {

// Many keys through several growths: every key is found again with its first id, and only once.
TEST(TablaClaves, GuardaYEncuentraTrasCrecer) {
  std::vector<std::string> claves;
  for (int i = 0; i < 50000; ++i) claves.push_back("clave-" + std::to_string(i * 7919));
  TablaClaves t;
  auto reconstruye = [&](uint32_t id, TablaClaves::Buffer&) { return std::string_view(claves[id]); };
  for (uint32_t i = 0; i < claves.size(); ++i) EXPECT_TRUE(t.BuscaOInserta(claves[i], i, reconstruye).nueva);
  EXPECT_EQ(t.size(), claves.size());
  for (uint32_t i = 0; i < claves.size(); ++i) {
    const auto r = t.BuscaOInserta(claves[i], 999999, reconstruye);
    ASSERT_FALSE(r.nueva) << claves[i];
    EXPECT_EQ(*r.id, i);
    EXPECT_EQ(t.Busca(claves[i], reconstruye), std::optional<uint32_t>(i));
  }
  EXPECT_EQ(t.Busca("no esta", reconstruye), std::nullopt);
  EXPECT_EQ(t.Busca("", reconstruye), std::nullopt);
}

TEST(TablaClaves, VaciaNoEncuentraNada) {
  TablaClaves t;
  EXPECT_EQ(t.Busca("x", [](uint32_t, TablaClaves::Buffer&) { return std::string_view(); }), std::nullopt);
}

}  // namespace
}  // namespace fan
