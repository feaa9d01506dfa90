/*
 * Tests how ListaFAN splits bytes into lines and keeps them. LF, CR and CRLF each end a line, and
 * LF then CR counts as two breaks. A final break adds no empty line, and the first NUL ends the
 * content, dropping any lines after it. DesdeBytes and DesdeFichero must split alike, Guarda
 * writes CRLF after every line, and copies and moves keep their lines apart from the source.
 */
#include "fantool/core/lineas.h"

#include <gtest/gtest.h>

#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/tests/prueba_util.h"

namespace fan {
namespace {

// Copies the lines out so that EXPECT_EQ can compare and print them.
std::vector<std::string> Lineas(const ListaFAN& l) { return {l.begin(), l.end()}; }

TEST(ListaFAN, CortesDeLinea) {
  using V = std::vector<std::string>;
  const struct {
    const char* nombre;
    std::string datos;
    V esperado;
  } casos[] = {
      {"LF", "a\nb\n", V{"a", "b"}},
      {"CRLF", "a\r\nb\r\n", V{"a", "b"}},
      {"CR", "a\rb", V{"a", "b"}},
      {"LF CR gives an empty line", "a\n\rb", V{"a", "", "b"}},
      {"last line without break", "a\r\nb", V{"a", "b"}},
      {"empty file", "", V{}},
      {"only a break", "\r\n", V{""}},
      {"two breaks", "\n\n", V{"", ""}},
      {"NUL mid line", std::string("ab\r\ncd\0ef\r\ngh", 13), V{"ab", "cd"}},
      {"NUL at line start", std::string("ab\r\n\0cd", 7), V{"ab"}},
      {"only NULs", std::string(5, '\0'), V{}},
      {"trailing blanks kept", "EMP  \r\n", V{"EMP  "}},
      {"high bytes", "\xF1\xE9\r\n", V{"\xF1\xE9"}},
      {"long lines, breaks past 16 bytes", std::string(40, 'x') + "\r" + std::string(17, 'y') + "\n\r",
       V{std::string(40, 'x'), std::string(17, 'y'), ""}},
      {"NUL after 16 bytes", std::string(20, 'z') + std::string(1, '\0') + "\nq", V{std::string(20, 'z')}},
  };
  // Each case is also written to a file and read back, so both ways of building the list must
  // agree.
  prueba::CarpetaTemporal dir;
  for (const auto& c : casos) {
    EXPECT_EQ(Lineas(ListaFAN::DesdeBytes(c.datos)), c.esperado) << c.nombre;
    uf::EscribeFichero(dir / "c.FAN", c.datos);
    EXPECT_EQ(Lineas(ListaFAN::DesdeFichero(dir / "c.FAN")), c.esperado) << c.nombre;
  }
}

TEST(ListaFAN, CopiaYMueveLaLeidaDeUnFichero) {
  prueba::CarpetaTemporal dir;
  uf::EscribeFichero(dir / "a.FAN", "uno\r\ndos\r\n");
  ListaFAN copia;
  {
    // The copy is taken from a list read from a file, and that list is then moved and goes out of
    // scope. The copy must still hold its lines and its bytes afterwards.
    ListaFAN l = ListaFAN::DesdeFichero(dir / "a.FAN");
    copia = l;
    ListaFAN movida = std::move(l);
    EXPECT_EQ(Lineas(movida), (std::vector<std::string>{"uno", "dos"}));
  }
  EXPECT_EQ(Lineas(copia), (std::vector<std::string>{"uno", "dos"}));
  // Texto gives the bytes as they were read, breaks included.
  EXPECT_EQ(copia.Texto(), "uno\r\ndos\r\n");
  EXPECT_THROW(ListaFAN::DesdeFichero(dir / "no-existe.FAN"), uf::ErrorSistema);
  // A folder is not a readable file, so it throws as a missing file does.
  EXPECT_THROW(ListaFAN::DesdeFichero(dir.Ruta()), uf::ErrorSistema);
}

TEST(ListaFAN, EscribeCrlfTrasCadaLinea) {
  prueba::CarpetaTemporal dir;
  // Four lines: a, b, an empty one from the LF CR pair, and c, which ends without a break but
  // still gets CRLF on saving.
  const ListaFAN l = ListaFAN::DesdeBytes("a\nb\n\rc");
  l.Guarda(dir / "x.FAN");
  EXPECT_EQ(uf::LeeFichero(dir / "x.FAN"), "a\r\nb\r\n\r\nc\r\n");
  EXPECT_EQ(Lineas(ListaFAN::DesdeFichero(dir / "x.FAN")), Lineas(l));
}

TEST(ListaFAN, CopiaIndependiente) {
  ListaFAN a = ListaFAN::DesdeLineas({"uno", "dos"});
  ListaFAN b = a;
  // Reassigning the source leaves the copy's lines unchanged.
  a = ListaFAN::DesdeBytes("otro");
  EXPECT_EQ(Lineas(b), (std::vector<std::string>{"uno", "dos"}));
}

// Short texts live inside the string object itself: moving the list must carry its lines along.
TEST(ListaFAN, MoverListaCorta) {
  ListaFAN a = ListaFAN::DesdeLineas({"informe", "", "fin"});
  ListaFAN b(std::move(a));
  EXPECT_EQ(Lineas(b), (std::vector<std::string>{"informe", "", "fin"}));
  ListaFAN c;
  c = std::move(b);
  EXPECT_EQ(Lineas(c), (std::vector<std::string>{"informe", "", "fin"}));
  // Assigning over a list that took moved lines replaces all of them.
  c = ListaFAN::DesdeBytes("x\ny");
  EXPECT_EQ(Lineas(c), (std::vector<std::string>{"x", "y"}));
}

}  // namespace
}  // namespace fan
