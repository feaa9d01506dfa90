#include "shared/core/lector_lineas_bloques.h"

#include <fcntl.h>
#include <unistd.h>

#include <random>

#include <gtest/gtest.h>

#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/tests/prueba_util.h"

namespace uf {
namespace {

struct LineaLeida {
  std::string texto;
  uint64_t inicio;
  bool operator==(const LineaLeida&) const = default;
};

std::ostream& operator<<(std::ostream& os, const LineaLeida& l) { return os << l.inicio << ":" << l.texto; }

// The rules of the header, one byte at a time, on the whole text in memory.
std::vector<LineaLeida> Referencia(const std::string& bytes) {
  std::vector<LineaLeida> lineas;
  size_t inicio = 0, i = 0;
  for (; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\0') break;
    if (c != '\r' && c != '\n') continue;
    lineas.push_back({bytes.substr(inicio, i - inicio), inicio});
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    inicio = i + 1;
  }
  if (i > inicio) lineas.push_back({bytes.substr(inicio, i - inicio), inicio});
  return lineas;
}

std::vector<LineaLeida> Lee(LectorLineasBloques& lector) {
  std::vector<LineaLeida> lineas;
  lector.Recorre([&](std::string_view l, uint64_t inicio) { lineas.push_back({std::string(l), inicio}); });
  return lineas;
}

std::vector<LineaLeida> LeeFichero(const std::string& ruta, size_t bloque) {
  LectorLineasBloques lector(ruta, bloque);
  return Lee(lector);
}

// The same through a descriptor opened here, which the reader must leave open.
std::vector<LineaLeida> LeeDescriptor(const std::string& ruta, size_t bloque) {
  const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(fd, 0) << ruta;
  std::vector<LineaLeida> lineas;
  {
    auto lector = LectorLineasBloques::DeDescriptor(fd, ruta, bloque);
    lineas = Lee(lector);
  }
  EXPECT_EQ(::fcntl(fd, F_GETFD), FD_CLOEXEC) << "the reader closed the caller's descriptor";
  ::close(fd);
  return lineas;
}

TEST(LectorLineasBloques, CortaPorLasReglas) {
  const std::string larga(300, 'x');
  // Control characters other than CR and LF (tabs, form feeds...) do not end a line, however
  // densely they stand.
  std::string controles;
  for (int i = 0; i < 5; ++i) controles += std::string("\t\f\x01\x0B\x0C\x0E\x1F ", 8);
  const struct {
    const char* nombre;
    std::string bytes;
    std::vector<LineaLeida> lineas;
  } casos[] = {
      {"vacio", "", {}},
      {"sin salto final", "abc", {{"abc", 0}}},
      {"CRLF", "ab\r\ncd\r\n", {{"ab", 0}, {"cd", 4}}},
      {"LF", "ab\ncd\n", {{"ab", 0}, {"cd", 3}}},
      {"CR", "ab\rcd\r", {{"ab", 0}, {"cd", 3}}},
      {"LF y CR son dos saltos", "ab\n\rcd", {{"ab", 0}, {"", 3}, {"cd", 4}}},
      {"lineas vacias", "\r\n\r\n\n\r", {{"", 0}, {"", 2}, {"", 4}, {"", 5}}},
      {"NUL en medio de una linea", std::string("ab\r\ncd\0ef\r\ngh", 13), {{"ab", 0}, {"cd", 4}}},
      {"NUL al principio de una linea", std::string("ab\r\n\0cd", 7), {{"ab", 0}}},
      {"NUL tras un CR", std::string("ab\r\0\ncd", 7), {{"ab", 0}}},
      {"solo un NUL", std::string("\0", 1), {}},
      {"linea larga",
       larga + "\r\n" + larga + larga + "\r" + larga,
       {{larga, 0}, {larga + larga, 302}, {larga, 903}}},
      {"controles que no cortan",
       controles + "\r\n" + controles + "\nz\tz",
       {{controles, 0}, {controles, 42}, {"z\tz", 83}}},
      {"bytes altos", "Cotizaci\xF3n\r\n\x80\xFF\r\n", {{"Cotizaci\xF3n", 0}, {"\x80\xFF", 12}}},
  };
  prueba::CarpetaTemporal carpeta;
  for (const auto& c : casos) {
    ASSERT_EQ(Referencia(c.bytes), c.lineas) << c.nombre;
    const std::string ruta = carpeta / "f.txt";
    EscribeFichero(ruta, c.bytes);
    // Small blocks put every break, CR LF pairs included, across a block boundary somewhere.
    for (size_t bloque :
         {size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{16}, size_t{64}, LectorLineasBloques::kBloque}) {
      EXPECT_EQ(LeeFichero(ruta, bloque), c.lineas) << c.nombre << ", bloque " << bloque;
      EXPECT_EQ(LeeDescriptor(ruta, bloque), c.lineas) << c.nombre << ", descriptor, bloque " << bloque;
    }
    auto enMemoria = LectorLineasBloques::DeTexto(c.bytes);
    EXPECT_EQ(Lee(enMemoria), c.lineas) << c.nombre << ", en memoria";
  }
}

// Random texts rich in breaks and in control characters that are not breaks, read in blocks of 1
// to 64 bytes: every way a CR LF pair, a long line or a NUL can fall across blocks and across the
// 64-byte runs the search works in, against the plain cutter.
TEST(LectorLineasBloques, BloquesPequenosComoTodoEnMemoria) {
  std::mt19937 azar(20261212);
  const char alfabeto[] = {'a', 'b', ' ', '\r', '\n', '\r', '\n', '\xF3', '\x80', '\t', '\f'};
  prueba::CarpetaTemporal carpeta;
  const std::string ruta = carpeta / "azar.txt";
  for (int vuelta = 0; vuelta < 60; ++vuelta) {
    std::string bytes(std::uniform_int_distribution<size_t>(0, 3000)(azar), 'x');
    // Some texts are long runs without a break, longer than any block.
    const bool largas = vuelta % 3 == 0;
    for (char& c : bytes) {
      const unsigned r = azar();
      if (largas && r % 50 != 0)
        c = 'x';
      else
        c = alfabeto[r % sizeof alfabeto];
    }
    if (vuelta % 5 == 1 && !bytes.empty()) bytes[azar() % bytes.size()] = '\0';
    EscribeFichero(ruta, bytes);
    const auto esperado = Referencia(bytes);
    for (size_t bloque = 1; bloque <= 64; ++bloque)
      ASSERT_EQ(LeeFichero(ruta, bloque), esperado) << "vuelta " << vuelta << ", bloque " << bloque;
    auto enMemoria = LectorLineasBloques::DeTexto(bytes);
    ASSERT_EQ(Lee(enMemoria), esperado) << "vuelta " << vuelta << ", en memoria";
  }
}

// Several megabytes, many times the block, with the default block and an odd one; now and then a
// line longer than the room kept for a pending line, or than a whole block, makes the buffer grow.
TEST(LectorLineasBloques, FicheroDeMuchosBloques) {
  std::mt19937 azar(7);
  std::string bytes;
  while (bytes.size() < (6u << 20)) {
    bytes.append(azar() % 64 == 0 ? azar() % 400000 : azar() % 120, 'F');
    static const char* const saltos[] = {"\r\n", "\n", "\r", "\n\r"};
    bytes += saltos[azar() % 4];
  }
  prueba::CarpetaTemporal carpeta;
  const std::string ruta = carpeta / "grande.txt";
  EscribeFichero(ruta, bytes);
  const auto esperado = Referencia(bytes);
  EXPECT_EQ(LeeFichero(ruta, LectorLineasBloques::kBloque), esperado);
  EXPECT_EQ(LeeFichero(ruta, 4093), esperado);
  EXPECT_EQ(LeeDescriptor(ruta, LectorLineasBloques::kBloque), esperado);
  EXPECT_EQ(LeeDescriptor(ruta, 4093), esperado);
  auto enMemoria = LectorLineasBloques::DeTexto(bytes);
  EXPECT_EQ(Lee(enMemoria), esperado);
}

// Texts of one short unit repeated, so that a CR LF pair, a LF CR pair or a lone CR falls on every
// byte position of the runs and windows the ends are marked in, and across each of their edges.
TEST(LectorLineasBloques, SaltosEnCadaPosicion) {
  prueba::CarpetaTemporal carpeta;
  const std::string ruta = carpeta / "unidades.txt";
  for (const std::string unidad : {"a\r\n", "\r\n", "ab\r", "a\n\r", "\r", "abcd\r\n\n"}) {
    std::string bytes;
    while (bytes.size() < (600u << 10)) bytes += unidad;
    const auto esperado = Referencia(bytes);
    EscribeFichero(ruta, bytes);
    EXPECT_EQ(LeeFichero(ruta, LectorLineasBloques::kBloque), esperado) << unidad.size();
    EXPECT_EQ(LeeFichero(ruta, 65537), esperado) << unidad.size();
    auto enMemoria = LectorLineasBloques::DeTexto(bytes);
    EXPECT_EQ(Lee(enMemoria), esperado) << unidad.size();
  }
}

// Every way of marking the ends gives the same words as the rule byte by byte, for every length
// up to a few runs, at several alignments, with and without a LF after the bytes.
TEST(LectorLineasBloques, MarcasDeFinesIgualesEnCadaProcesador) {
  std::vector<std::pair<const char*, detalle::MarcaTrozos>> maneras = {
      {"generica", detalle::MarcaTrozosGenerica}};
  if (const auto avx2 = detalle::MarcaTrozosAVX2()) maneras.push_back({"avx2", avx2});
  if (const auto avx512 = detalle::MarcaTrozosAVX512()) maneras.push_back({"avx512", avx512});
  std::mt19937 azar(64);
  const char alfabeto[] = {'a', '\r', '\n', '\0', '\t', '\xFF', '\x8D', '\x8A'};
  std::string bytes(400, 'x');
  for (int vuelta = 0; vuelta < 64; ++vuelta) {
    for (char& c : bytes) c = alfabeto[azar() % sizeof alfabeto];
    const size_t desde = vuelta % 4;
    for (size_t n = 0; n + desde <= 260; ++n) {
      for (const bool sigueLF : {false, true}) {
        const char* b = bytes.data() + desde;
        std::vector<uint64_t> esperado((n + 63) / 64);
        for (size_t i = 0; i < n; ++i) {
          const bool lfDetras = i + 1 < n ? b[i + 1] == '\n' : sigueLF;
          if (b[i] == '\n' || b[i] == '\0' || (b[i] == '\r' && !lfDetras))
            esperado[i / 64] |= uint64_t{1} << (i % 64);
        }
        // Only n bytes are copied out, so that a read past them shows under the address checker.
        const std::vector<char> solo(b, b + n);
        for (const auto& [nombre, manera] : maneras) {
          std::vector<uint64_t> fines(esperado.size() + 1, 0x5555);
          detalle::MarcaFines(manera, solo.data(), n, sigueLF, fines.data());
          fines.pop_back();
          ASSERT_EQ(fines, esperado) << nombre << ", desde " << desde << ", n " << n << ", sigueLF "
                                     << sigueLF;
        }
      }
    }
  }
}

// Readers on one descriptor read with their own offsets: interleaved, each sees the whole file
// from its start, and the descriptor's offset stays where the caller left it.
TEST(LectorLineasBloques, DosLectoresEnUnDescriptor) {
  std::string bytes;
  for (int i = 0; bytes.size() < (1u << 20); ++i) bytes += "fila " + std::to_string(i) + "\r\n";
  const auto esperado = Referencia(bytes);
  prueba::CarpetaTemporal carpeta;
  const std::string ruta = carpeta / "compartido.txt";
  EscribeFichero(ruta, bytes);
  const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::lseek(fd, 7, SEEK_SET), 7);
  auto a = LectorLineasBloques::DeDescriptor(fd, ruta, 4096);
  auto b = LectorLineasBloques::DeDescriptor(fd, ruta, 1000);
  std::vector<LineaLeida> leidasA, leidasB;
  LectorLineasBloques::Linea l;
  for (bool hayA = true, hayB = true; hayA || hayB;) {
    if (hayA && (hayA = a.Siguiente(l))) leidasA.push_back({std::string(l.texto), l.inicio});
    for (int i = 0; i < 3 && hayB; ++i)
      if ((hayB = b.Siguiente(l))) leidasB.push_back({std::string(l.texto), l.inicio});
  }
  EXPECT_EQ(leidasA, esperado);
  EXPECT_EQ(leidasB, esperado);
  EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 7);
  ::close(fd);
}

TEST(LectorLineasBloques, FicheroTruncadoMientrasSeLee) {
  for (const bool descriptor : {false, true}) {
    std::string bytes;
    for (int i = 0; bytes.size() < (1u << 20); ++i) bytes += "linea " + std::to_string(i) + "\r\n";
    const auto esperado = Referencia(bytes);
    prueba::CarpetaTemporal carpeta;
    const std::string ruta = carpeta / "truncado.txt";
    EscribeFichero(ruta, bytes);
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    auto lector =
        descriptor ? LectorLineasBloques::DeDescriptor(fd, ruta, 4096) : LectorLineasBloques(ruta, 4096);
    std::vector<LineaLeida> leidas;
    LectorLineasBloques::Linea l;
    for (int i = 0; i < 1000 && lector.Siguiente(l); ++i) leidas.push_back({std::string(l.texto), l.inicio});
    ASSERT_EQ(::truncate(ruta.c_str(), 100), 0);
    while (lector.Siguiente(l)) leidas.push_back({std::string(l.texto), l.inicio});
    // The text simply ends: every whole line handed is the file's, the last may be cut short.
    ASSERT_GE(leidas.size(), 1000u);
    ASSERT_LE(leidas.size(), esperado.size());
    for (size_t i = 0; i + 1 < leidas.size(); ++i) ASSERT_EQ(leidas[i], esperado[i]) << i;
    EXPECT_EQ(esperado[leidas.size() - 1].texto.rfind(leidas.back().texto, 0), 0u);
    ::close(fd);
  }
}

TEST(LectorLineasBloques, Errores) {
  prueba::CarpetaTemporal carpeta;
  // A file that is not there, and a folder: it opens but cannot be read.
  for (const std::string& ruta : {carpeta / "NO.TXT", carpeta.Ruta()}) {
    try {
      LectorLineasBloques lector(ruta);
      LectorLineasBloques::Linea l;
      while (lector.Siguiente(l)) {
      }
      ADD_FAILURE() << "no error: " << ruta;
    } catch (const ErrorSistema& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open file " + ruta);
    }
  }
}

TEST(LectorLineasBloques, MoverConservaLaPosicion) {
  prueba::CarpetaTemporal carpeta;
  const std::string ruta = carpeta / "f.txt";
  EscribeFichero(ruta, "uno\r\ndos\r\ntres");
  LectorLineasBloques primero(ruta, 3);
  LectorLineasBloques::Linea l;
  ASSERT_TRUE(primero.Siguiente(l));
  LectorLineasBloques segundo(std::move(primero));
  EXPECT_EQ(Lee(segundo), (std::vector<LineaLeida>{{"dos", 5}, {"tres", 10}}));
  EXPECT_FALSE(primero.Siguiente(l));
}

}  // namespace
}  // namespace uf
