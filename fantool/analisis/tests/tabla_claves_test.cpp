#include "fantool/analisis/tabla_claves.h"

#include <gtest/gtest.h>

#include "shared/core/codigos.h"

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

// Every byte of a key, whatever its length and place (whole sixteen-byte runs, a last word, a
// tail of fewer than eight), changes the hash: a byte left out would make keys that differ there
// meet every time, slow but unseen in the results. So does the length: a key and the same key
// with a NUL more differ.
TEST(TablaClaves, CadaByteCuentaEnElHash) {
  for (size_t n = 0; n <= 100; ++n) {
    std::string clave(n, '\0');
    for (size_t i = 0; i < n; ++i) clave[i] = static_cast<char>('a' + i % 26);
    const uint32_t h = TablaClaves::Hash(clave);
    for (size_t i = 0; i < n; ++i) {
      for (const unsigned char x : {0x01, 0x80, 0xFF}) {
        std::string otra = clave;
        otra[i] = static_cast<char>(otra[i] ^ x);
        EXPECT_NE(TablaClaves::Hash(otra), h) << "n=" << n << " byte " << i << " ^" << int(x);
      }
    }
    EXPECT_NE(TablaClaves::Hash(clave + '\0'), h) << n;
  }
}

// The sixteen-byte path and the byte path agree with the code page's own folding.
TEST(CopiaPlegada, IgualQueMinusculasCp1252) {
  std::string todos;
  for (int b = 1; b < 256; ++b) todos.push_back(static_cast<char>(b));
  const std::string ascii = "ABCDEFGHIJKLMNOPQRSTUVWXYZ@[`{ abcxyz0123456789ZZZZZZZZZZ";
  for (const std::string& texto : {todos, ascii, ascii + todos, std::string("\xC1\xC9"), std::string()}) {
    for (size_t desde = 0; desde < 17 && desde <= texto.size(); ++desde) {
      // Every length up to a few sixteens, and the rest of the text.
      for (size_t largo = 0; largo <= 70; ++largo) {
        const std::string_view pieza =
            std::string_view(texto).substr(desde, largo == 70 ? std::string::npos : largo);
        std::string destino(pieza.size(), '\0');
        EXPECT_EQ(CopiaPlegada(destino.data(), pieza), destino.data() + pieza.size());
        EXPECT_EQ(destino, uf::MinusculasCp1252(pieza)) << desde << ", " << largo;
      }
      // The lengths known as the program is compiled, those of a DAT line's pieces among them.
      const auto fija = [&](auto largo) {
        constexpr size_t n = decltype(largo)::value;
        if (texto.size() < desde + n) return;
        const std::string_view pieza = std::string_view(texto).substr(desde, n);
        std::string destino(n, '\0');
        EXPECT_EQ(CopiaPlegada<n>(destino.data(), pieza.data()), destino.data() + n);
        EXPECT_EQ(destino, uf::MinusculasCp1252(pieza)) << desde << ", fija " << n;
      };
      fija(std::integral_constant<size_t, 16>());
      fija(std::integral_constant<size_t, 17>());
      fija(std::integral_constant<size_t, 48>());
      fija(std::integral_constant<size_t, 63>());
    }
  }
}

}  // namespace
}  // namespace fan
