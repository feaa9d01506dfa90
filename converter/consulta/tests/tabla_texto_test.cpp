#include "converter/consulta/tabla_texto.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/core/codigos.h"

namespace conv {
namespace {

// Every byte of both pages, alone and in a run, against the plain conversion; the quote doubled
// only where asked.
TEST(Decodificador, IgualQueLaConversionGeneral) {
  std::string todos;
  for (int b = 1; b < 256; ++b) todos += static_cast<char>(b);
  for (const auto pagina : {uf::CodePage::kCp850, uf::CodePage::kCp1252}) {
    for (const bool comillas : {false, true}) {
      const Decodificador& d = Decodificador::De(pagina, comillas);
      for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        std::string esperado = uf::AUtf8(byte, pagina);
        if (comillas && b == '"') esperado = "\"\"";
        char buf[Decodificador::kMaximo + 1];
        const std::string hecho(buf, d.Decodifica(byte, buf));
        EXPECT_EQ(hecho, esperado) << "byte " << b << (comillas ? " with quotes doubled" : "");
      }
      std::string salida(Decodificador::kMaximo * todos.size() + 1, '\0');
      salida.resize(static_cast<size_t>(d.Decodifica(todos, salida.data()) - salida.data()));
      std::string esperado;
      for (const char c : todos)
        esperado += comillas && c == '"' ? "\"\"" : uf::AUtf8(std::string(1, c), pagina);
      EXPECT_EQ(salida, esperado);
    }
  }
  // Runs of plain bytes of every length, a quote or an accent at every offset: the eight-byte
  // copies and the byte-by-byte table meet at every alignment.
  for (const std::string raro : {"\"", "\x82", "\xA5\"", "\x7F"}) {
    for (size_t largo = 0; largo <= 20; ++largo) {
      for (size_t en = 0; en <= largo; ++en) {
        std::string texto(largo, 'a');
        texto.insert(en, raro);
        for (const bool comillas : {false, true}) {
          const Decodificador& d = Decodificador::De(uf::CodePage::kCp850, comillas);
          std::string salida(Decodificador::kMaximo * texto.size() + 1, '\0');
          salida.resize(static_cast<size_t>(d.Decodifica(texto, salida.data()) - salida.data()));
          std::string esperado;
          for (const char c : texto)
            esperado += comillas && c == '"' ? "\"\"" : uf::AUtf8(std::string(1, c), uf::CodePage::kCp850);
          EXPECT_EQ(salida, esperado) << largo << " bytes, odd one at " << en;
        }
      }
    }
  }
  std::string s = "x";
  EXPECT_TRUE(LeeChar("  \x82l\xA4 \t", uf::CodePage::kCp850, s));
  EXPECT_EQ(s, "x\xC3\xA9l\xC3\xB1");
  EXPECT_FALSE(LeeChar(" \t ", uf::CodePage::kCp850, s));
  EXPECT_EQ(s, "x\xC3\xA9l\xC3\xB1");
}

}  // namespace
}  // namespace conv
