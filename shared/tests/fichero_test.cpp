#include "shared/core/fichero.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>

#include "shared/core/error.h"
#include "shared/tests/prueba_util.h"

namespace uf {
namespace {

TEST(Fichero, EscribeYLee) {
  prueba::CarpetaTemporal dir;
  EscribeFichero(dir / "a.txt", std::string("x\0y", 3));
  EXPECT_EQ(LeeFichero(dir / "a.txt"), std::string("x\0y", 3));
  EXPECT_TRUE(ExisteFichero(dir / "a.txt"));
  EXPECT_FALSE(ExisteFichero(dir.Ruta()));  // a folder is not a file
}

TEST(Fichero, EscritorSinConfirmarNoDejaNada) {
  prueba::CarpetaTemporal dir;
  EscribeFichero(dir / "a.txt", "viejo");
  {
    EscritorAtomico e(dir / "a.txt");
    e.Escribe("nuevo a medias");
  }
  EXPECT_EQ(LeeFichero(dir / "a.txt"), "viejo");
  size_t n = 0;
  for ([[maybe_unused]] auto& f : std::filesystem::directory_iterator(dir.Ruta())) ++n;
  EXPECT_EQ(n, 1u);
}

// Two writers alive at once, fed alternately in pieces from one byte to several times the
// writer's buffer: each file holds exactly its own bytes.
TEST(EscritorAtomico, DosALaVezMuchasVecesSuBuffer) {
  prueba::CarpetaTemporal dir;
  const size_t piezas[] = {1, 3, 100, 4095, 65535, 65536, 65537, 262144, 300001, 7};
  std::string esperado[2];
  {
    EscritorAtomico a(dir / "a.txt"), b(dir / "b.txt");
    EscritorAtomico* escritores[2] = {&a, &b};
    size_t n = 0;
    while (esperado[1].size() < 40 * kBufferEscritor) {
      for (int e = 0; e < 2; ++e) {
        const size_t largo = piezas[(n + 3 * e) % std::size(piezas)];
        std::string pieza;
        for (size_t i = 0; i < largo; ++i) pieza += static_cast<char>('a' + 13 * e + (n + i) % 13);
        escritores[e]->Escribe(pieza);
        esperado[e] += pieza;
      }
      ++n;
    }
    a.Confirma();
    b.Confirma();
  }
  EXPECT_TRUE(LeeFichero(dir / "a.txt") == esperado[0]);
  EXPECT_TRUE(LeeFichero(dir / "b.txt") == esperado[1]);
}

// The files of a folder, hidden ones included.
std::set<std::string> Ficheros(const std::string& carpeta) {
  std::set<std::string> r;
  for (const auto& e : std::filesystem::directory_iterator(carpeta)) r.insert(e.path().filename().string());
  return r;
}

// Makes the writers' writes (as on a full disk) or renames fail for the paths that hold "marca",
// for the life of the object.
class Fallo {
 public:
  enum Tipo { kEscritura, kRenombrado };
  Fallo(Tipo tipo, std::string marca) {
    marca_ = std::move(marca);
    LlamadasDeEscritura() = {tipo == kEscritura ? Escribe : ::write,
                             tipo == kRenombrado ? Renombra : ::rename};
  }
  ~Fallo() { LlamadasDeEscritura() = {::write, ::rename}; }

 private:
  static ssize_t Escribe(int fd, const void* datos, size_t n) {
    char ruta[PATH_MAX];
    const ssize_t k = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), ruta, sizeof ruta);
    if (k > 0 && std::string_view(ruta, k).find(marca_) != std::string_view::npos) {
      errno = ENOSPC;
      return -1;
    }
    return ::write(fd, datos, n);
  }
  static int Renombra(const char* desde, const char* hasta) {
    if (std::string_view(hasta).find(marca_) != std::string_view::npos) {
      errno = EIO;
      return -1;
    }
    return ::rename(desde, hasta);
  }
  static inline std::string marca_;
};

// Three files confirmed together, each several times the writer's buffer: all replaced, or all
// as they were (absent when they did not exist), and nothing else left in the folder.
TEST(EscritorAtomico, ConfirmaJuntosTodosONinguno) {
  enum Caso { kBien, kEscritura, kRenombrado, kCarpeta };
  const struct {
    const char* nombre;
    bool previos;
    Caso caso;
    const char* falla;  // the file that fails
  } casos[] = {
      {"all written, over old files", true, kBien, ""},
      {"all written, new files", false, kBien, ""},
      {"disk full on the second", true, kEscritura, "b.txt"},
      {"disk full on the first, no old files", false, kEscritura, "a.txt"},
      {"rename of the last refused", true, kRenombrado, "c.txt"},
      {"rename of the last refused, no old files", false, kRenombrado, "c.txt"},
      {"rename of the second refused", true, kRenombrado, "b.txt"},
      {"the last target is a folder", true, kCarpeta, "c.txt"},
      {"the second target is a folder, no old files", false, kCarpeta, "b.txt"},
  };
  const std::string nombres[3] = {"a.txt", "b.txt", "c.txt"};
  for (const auto& c : casos) {
    prueba::CarpetaTemporal dir;
    std::set<std::string> esperados;
    std::string viejo[3], nuevo[3];
    for (int i = 0; i < 3; ++i) {
      viejo[i] = "viejo " + nombres[i];
      nuevo[i] = std::string(5 * kBufferEscritor + 77 * i, static_cast<char>('a' + i));
      if (nombres[i] == c.falla && c.caso == kCarpeta) {
        std::filesystem::create_directory(dir / nombres[i]);
        esperados.insert(nombres[i]);
      } else if (c.previos) {
        EscribeFichero(dir / nombres[i], viejo[i]);
        esperados.insert(nombres[i]);
      }
    }
    std::optional<Fallo> fallo;
    if (c.caso == kEscritura) fallo.emplace(Fallo::kEscritura, c.falla);
    if (c.caso == kRenombrado) fallo.emplace(Fallo::kRenombrado, c.falla);
    try {
      EscritorAtomico a(dir / nombres[0]), b(dir / nombres[1]), d(dir / nombres[2]);
      EscritorAtomico* es[3] = {&a, &b, &d};
      for (size_t desde = 0; desde < nuevo[2].size(); desde += 1000)
        for (int i = 0; i < 3; ++i) es[i]->Escribe(std::string_view(nuevo[i]).substr(desde, 1000));
      EscritorAtomico::ConfirmaJuntos({&a, &b, &d});
      EXPECT_EQ(c.caso, kBien) << c.nombre << ": no error";
    } catch (const ErrorSistema& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create file " + dir / c.falla) << c.nombre;
    }
    fallo.reset();
    if (c.caso == kBien) esperados = {nombres[0], nombres[1], nombres[2]};
    EXPECT_EQ(Ficheros(dir.Ruta()), esperados) << c.nombre;
    for (int i = 0; i < 3; ++i) {
      if (!ExisteFichero(dir / nombres[i])) continue;
      EXPECT_TRUE(LeeFichero(dir / nombres[i]) == (c.caso == kBien ? nuevo[i] : viejo[i]))
          << c.nombre << ": " << nombres[i];
    }
  }
}

// A writer's temporary file that nobody holds any more (its process was killed) is removed by the
// next writer of the same target; a live writer's is not, nor those of other targets.
TEST(EscritorAtomico, TemporalesAbandonados) {
  prueba::CarpetaTemporal dir;
  const std::string ruta = dir / "a.txt";
  for (const char* objetivo : {"a.txt", "otro.txt"}) {
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
      EscritorAtomico e(dir / objetivo);
      e.Escribe("a medias");
      ::_exit(0);  // as if killed: no destructor runs
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  }
  EscribeFichero(dir / ".a.txt.tmp.guardado", "not a temporary of ours");
  ASSERT_EQ(Ficheros(dir.Ruta()).size(), 3u);

  EscritorAtomico vivo(ruta);
  vivo.Escribe("vivo");
  const std::set<std::string> conVivo = Ficheros(dir.Ruta());
  EXPECT_EQ(conVivo.size(), 3u) << "the dead writer's file of a.txt removed, the live one's made";

  EscribeFichero(ruta, "otro escritor");
  EXPECT_EQ(Ficheros(dir.Ruta()), [&] {
    auto r = conVivo;
    r.insert("a.txt");
    return r;
  }()) << "the live writer's file survives another writer of the same target";
  vivo.Confirma();
  EXPECT_EQ(LeeFichero(ruta), "vivo");
  std::set<std::string> quedan = Ficheros(dir.Ruta());
  EXPECT_EQ(quedan.size(), 3u);
  EXPECT_TRUE(quedan.contains(".a.txt.tmp.guardado"));
  EXPECT_EQ(std::count_if(quedan.begin(), quedan.end(),
                          [](const std::string& f) { return f.starts_with(".otro.txt.tmp."); }),
            1);
}

// A temporary that a library writes by name is held like a writer's: another writer of the same
// target leaves it alone, a dead process's one is removed, and it has a new file's permissions.
TEST(TemporalConNombre, BloqueadoComoElDeUnEscritor) {
  prueba::CarpetaTemporal dir;
  const std::string ruta = dir / "h.xlsx";
  const pid_t hijo = ::fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    TemporalConNombre t(ruta);
    ::_exit(0);  // as if killed
  }
  int estado = 0;
  ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  ASSERT_EQ(Ficheros(dir.Ruta()).size(), 1u);

  std::string nombre;
  {
    TemporalConNombre t(ruta);
    nombre = t.Nombre();
    EXPECT_EQ(Ficheros(dir.Ruta()), std::set<std::string>{nombre.substr(CarpetaDe(nombre).size())})
        << "the dead process's temporary removed";
    EXPECT_TRUE(nombre.starts_with(dir / ".h.xlsx.tmp."));
    struct stat st;
    ASSERT_EQ(::stat(nombre.c_str(), &st), 0);
    const mode_t m = ::umask(022);
    ::umask(m);
    EXPECT_EQ(st.st_mode & 0777, 0644 & ~m);

    EscribeFichero(ruta, "otro escritor");
    EXPECT_TRUE(ExisteFichero(nombre)) << "another writer of the same target leaves it alone";
    std::FILE* f = std::fopen(nombre.c_str(), "wb");  // as the library writes under the name
    ASSERT_NE(f, nullptr);
    std::fputs("libro", f);
    std::fclose(f);
    EscribeFichero(ruta, "otro escritor");
    EXPECT_TRUE(ExisteFichero(nombre)) << "still held while the library writes";
    t.Confirma();
  }
  EXPECT_EQ(LeeFichero(ruta), "libro");
  EXPECT_EQ(Ficheros(dir.Ruta()), std::set<std::string>{"h.xlsx"});

  { TemporalConNombre sinConfirmar(ruta); }
  EXPECT_EQ(Ficheros(dir.Ruta()), std::set<std::string>{"h.xlsx"}) << "removed when not confirmed";
  EXPECT_EQ(LeeFichero(ruta), "libro");
}

TEST(Fichero, Errores) {
  try {
    EscribeFichero("/no/existe/a.FAN", "x");
    FAIL();
  } catch (const ErrorSistema& e) {
    EXPECT_STREQ(e.what(), "Cannot create file /no/existe/a.FAN");
  }
  EXPECT_THROW(LeeFichero("/no/existe/a.FAN"), ErrorSistema);
}

TEST(Fichero, Carpetas) {
  EXPECT_EQ(CarpetaDe("/a/b/c.FAN"), "/a/b/");
  EXPECT_EQ(CarpetaDe("c.FAN"), "");
  EXPECT_EQ(CarpetaDe("/a/b/"), "/a/b/");
}

}  // namespace
}  // namespace uf
