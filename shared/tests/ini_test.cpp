/*
 * Exercises ArchivoIni, which loads an INI file at construction, answers reads and edits from
 * memory and writes back on Guarda. Section and key names match without regard to case, edits
 * leave other lines and comments as they were, and the text produced uses CR LF ends. Failures
 * show up as ErrorSistema from Guarda, not from the constructor, and a file that could not be read
 * is left untouched.
 */
#include "shared/core/ini.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/tests/prueba_util.h"

namespace uf {
namespace {

TEST(ArchivoIni, FicheroAusenteLeeVacio) {
  prueba::CarpetaTemporal dir;
  ArchivoIni ini(dir / "Ondrilo.ini");
  EXPECT_EQ(ini.LeeTexto("Path", "PathEntrada"), "");
  ini.EscribeTexto("Path", "PathEntrada", "");
  ini.EscribeTexto("Path", "PathSalida", "/tmp/x");
  ini.Guarda();
  // Even an empty value gets a key line, and a missing file is created holding the section.
  EXPECT_EQ(LeeFichero(dir / "Ondrilo.ini"), "[Path]\r\nPathEntrada=\r\nPathSalida=/tmp/x\r\n");
}

TEST(ArchivoIni, CambiaSoloLoSuyo) {
  prueba::CarpetaTemporal dir;
  const std::string original =
      "; comentario\n[Otra]\nA = 1\n\n[path]\npathentrada=viejo\nExtra=sigue\n\n[Final]\nZ=9";
  EscribeFichero(dir / "a.ini", original);
  ArchivoIni ini(dir / "a.ini");
  EXPECT_EQ(ini.LeeTexto("PATH", "PathEntrada"), "viejo");
  EXPECT_EQ(ini.LeeTexto("otra", "a"), "1");
  ini.EscribeTexto("Path", "PathEntrada", "/datos/");
  ini.EscribeTexto("Path", "PathSalida", "/salida");
  ini.EscribeTexto("Nueva", "K", "v");
  // The rewritten key takes the new spelling PathEntrada while its header keeps [path]. A new key
  // goes after the section's last key, before the blank line, and a new section goes at the very
  // end.
  EXPECT_EQ(ini.Texto(),
            "; comentario\r\n[Otra]\r\nA = 1\r\n\r\n[path]\r\nPathEntrada=/datos/\r\nExtra=sigue\r\n"
            "PathSalida=/salida\r\n\r\n[Final]\r\nZ=9\r\n[Nueva]\r\nK=v\r\n");
}

TEST(ArchivoIni, BorraSeccionYReescribe) {
  prueba::CarpetaTemporal dir;
  EscribeFichero(dir / "Schema.ini", "[A.txt]\r\nCol1=x\r\nCol2=y\r\n[B.txt]\r\nCol1=z\r\n");
  ArchivoIni ini(dir / "Schema.ini");
  ini.BorraSeccion("a.TXT");
  ini.EscribeTexto("A.txt", "Col1", "n");
  // A deleted section vanishes entirely, so writing to it again appends it after the remaining
  // ones.
  EXPECT_EQ(ini.Texto(), "[B.txt]\r\nCol1=z\r\n[A.txt]\r\nCol1=n\r\n");
  EXPECT_EQ(ini.Claves("b.txt"), std::vector<std::string>{"Col1"});
}

// A file saved by an editor that writes a byte-order mark: its first section is read and
// rewritten like any other, and the mark stays.
TEST(ArchivoIni, MarcaDeOrdenDeBytes) {
  prueba::CarpetaTemporal dir;
  EscribeFichero(dir / "Ondrilo.ini", "\xEF\xBB\xBF[Path]\r\nPathEntrada=/datos/\r\n[Otra]\r\nK=1\r\n");
  ArchivoIni ini(dir / "Ondrilo.ini");
  EXPECT_TRUE(ini.ExisteSeccion("Path"));
  EXPECT_EQ(ini.LeeTexto("Path", "PathEntrada"), "/datos/");
  ini.EscribeTexto("Path", "PathSalida", "/s");
  EXPECT_EQ(ini.Texto(), "\xEF\xBB\xBF[Path]\r\nPathEntrada=/datos/\r\nPathSalida=/s\r\n[Otra]\r\nK=1\r\n");
}

// A whole section read and replaced in one go, as LeeTexto and BorraSeccion + EscribeTexto would.
TEST(ArchivoIni, SeccionEntera) {
  prueba::CarpetaTemporal dir;
  EscribeFichero(
      dir / "Schema.ini",
      "[A.txt]\r\nCol1 = x \r\n; nota\r\ncol1=otra\r\n[B.txt]\r\nK=z\r\n\r\n[a.TXT]\r\nCol9=w\r\n");
  ArchivoIni ini(dir / "Schema.ini");
  using Claves = std::vector<std::pair<std::string, std::string>>;
  // Seccion returns only the first section matching the name, in file order, with spaces trimmed,
  // comments skipped and a repeated key kept twice. ReemplazaSeccion then drops every section of
  // that name, [a.TXT] included, and appends the new one.
  EXPECT_EQ(ini.Seccion("a.txt"), (Claves{{"Col1", "x"}, {"col1", "otra"}}));
  EXPECT_EQ(ini.Seccion("nada"), Claves{});
  ini.ReemplazaSeccion("A.txt", {{"Format", "FixedLength"}, {"Col1", "\"N\" Char Width 3"}});
  EXPECT_EQ(ini.Texto(),
            "[B.txt]\r\nK=z\r\n\r\n[A.txt]\r\nFormat=FixedLength\r\nCol1=\"N\" Char Width 3\r\n");
}

TEST(ArchivoIni, NoSePuedeEscribir) {
  ArchivoIni ini("/no/existe/Ondrilo.ini");
  ini.EscribeTexto("Path", "PathSalida", "x");
  try {
    ini.Guarda();
    FAIL();
  } catch (const ErrorSistema& e) {
    EXPECT_STREQ(e.what(), "Unable to write to /no/existe/Ondrilo.ini");
  }
}

TEST(ArchivoIni, IlegibleNoSeSobrescribe) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
  prueba::CarpetaTemporal dir;
  EscribeFichero(dir / "Schema.ini", "[Otro.txt]\r\nCol1=x\r\n");
  // With no permissions the constructor reads nothing yet does not throw. Guarda then refuses to
  // write rather than replace the unreadable contents with only the new section.
  std::filesystem::permissions(dir / "Schema.ini", std::filesystem::perms::none);
  ArchivoIni ini(dir / "Schema.ini");
  ini.EscribeTexto("A.txt", "Col1", "n");
  EXPECT_THROW(ini.Guarda(), ErrorSistema);
  std::filesystem::permissions(dir / "Schema.ini", std::filesystem::perms::owner_all);
  EXPECT_EQ(LeeFichero(dir / "Schema.ini"), "[Otro.txt]\r\nCol1=x\r\n");
}

TEST(ArchivoIni, CarpetaEnLugarDeFicheroNoSeGuarda) {
  prueba::CarpetaTemporal dir;
  std::filesystem::create_directory(dir / "Ondrilo.ini");
  ArchivoIni ini(dir / "Ondrilo.ini");
  EXPECT_EQ(ini.LeeTexto("Path", "PathEntrada"), "");
  EXPECT_THROW(ini.Guarda(), ErrorSistema);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Ondrilo.ini"));
}

TEST(ArchivoIni, RutaConAcentosEnElMensaje) {
  ArchivoIni ini("/no/existe/a\xC3\xB1o.ini");
  try {
    ini.Guarda();
    FAIL();
  } catch (const ErrorSistema& e) {
    // The path in the message has its two-byte UTF-8 sequence changed to a single byte.
    EXPECT_STREQ(e.what(), "Unable to write to /no/existe/a\xF1o.ini");
  }
}

}  // namespace
}  // namespace uf
