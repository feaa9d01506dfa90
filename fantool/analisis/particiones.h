#pragma once
// Temporary files of key records, for the analyses whose keys outgrow the memory they may hold:
// the records go to one file per share of their hash values (equal keys always share a file),
// each file keeps its records in the order written and is read back whole, one at a time. The
// files have no name, so nothing is left behind however the process ends.
//
// A record is any trivially copyable type with a 32-bit member "hash".

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "fantool/analisis/tabla_claves.h"
#include "shared/core/codigos.h"
#include "shared/core/error.h"

namespace fan {

// How many files for the keys of a file of "tamano" bytes when the set is full at byte
// "posicion" with "vistas" keys seen so far: the keys the rest of the file should bring at the
// rate seen, "porFichero" to a file, between 2 and "maximo".
inline size_t NumeroDeParticiones(uint64_t tamano, uint64_t posicion, uint64_t vistas, size_t porFichero,
                                  size_t maximo) {
  uint64_t previstas = vistas;
  if (tamano > posicion && posicion > 0)
    previstas += static_cast<uint64_t>(static_cast<double>(tamano - posicion) * vistas / posicion);
  const uint64_t porParte = std::max<uint64_t>(1, porFichero);
  return static_cast<size_t>(
      std::clamp<uint64_t>((previstas + porParte - 1) / porParte, 2, std::max<size_t>(2, maximo)));
}

template <class Registro>
class Particiones {
  static_assert(std::is_trivially_copyable_v<Registro>);

 public:
  // At least "n" files (a power of two) in $TMPDIR, or /tmp; throws ErrorSistema("Cannot create
  // file <folder>") when they cannot be made.
  explicit Particiones(size_t n) : bits_(0) {
    while ((size_t(1) << bits_) < n) ++bits_;
    const char* t = std::getenv("TMPDIR");
    carpeta_ = t && *t ? t : "/tmp";
    partes_.resize(size_t(1) << bits_);
    // Some 4 MB of buffers in all: few writes whatever the number of files.
    const size_t buffer =
        std::clamp<size_t>((size_t(4) << 20) / partes_.size() / sizeof(Registro), 256, 8192);
    for (Parte& p : partes_) {
      p.buffer.resize(buffer);
      p.fd = Crea();
    }
  }
  ~Particiones() {
    for (Parte& p : partes_)
      if (p.fd >= 0) ::close(p.fd);
  }
  Particiones(const Particiones&) = delete;
  Particiones& operator=(const Particiones&) = delete;

  size_t size() const { return partes_.size(); }

  void Escribe(const Registro& r) {
    Parte& p = partes_[(uint64_t{r.hash} * 0x9E3779B97F4A7C15ull) >> (64 - bits_)];
    p.buffer[p.n++] = r;
    if (p.n == p.buffer.size()) Vacia(p);
  }

  // Reads the files one at a time and calls repetido(r) for every record r whose key came
  // before in its file (so in the order written), the files' records in a table of their own.
  // "clave(r, buffer)" gives the key of a record; it is only asked for when two hashes meet.
  // Every file is closed.
  template <class Clave, class Repetido>
  void ParaCadaRepetido(Clave&& clave, Repetido&& repetido) {
    std::vector<Registro> v;
    TablaClaves::Buffer bn, bo;
    for (size_t i = 0; i < partes_.size(); ++i) {
      Lee(i, v);
      TablaClaves tabla(v.size());
      for (size_t j = 0; j < v.size(); ++j) {
        std::string_view nueva;
        bool hecha = false;
        const auto r = tabla.Inserta(v[j].hash, static_cast<uint32_t>(j), [&](uint32_t otro) {
          if (!hecha) nueva = clave(v[j], bn), hecha = true;
          return clave(v[otro], bo) == nueva;
        });
        if (!r.nueva) repetido(v[j]);
      }
    }
  }

 private:
  // The records of file "i", in the order written; the file is closed.
  void Lee(size_t i, std::vector<Registro>& registros) {
    Parte& p = partes_[i];
    Vacia(p);
    std::vector<Registro>().swap(p.buffer);
    registros.resize(p.escritos);
    char* d = reinterpret_cast<char*>(registros.data());
    size_t total = p.escritos * sizeof(Registro), leidos = 0;
    while (leidos < total) {
      const ssize_t n = ::pread(p.fd, d + leidos, total - leidos, static_cast<off_t>(leidos));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) NoSeEscribe();
      leidos += static_cast<size_t>(n);
    }
    ::close(p.fd);
    p.fd = -1;
  }

  struct Parte {
    int fd = -1;
    size_t n = 0;
    uint64_t escritos = 0;
    std::vector<Registro> buffer;
  };

  [[noreturn]] void NoSeEscribe() const {
    throw uf::ErrorSistema(uf::Formatea("Cannot create file %s", uf::RutaEnTexto(carpeta_)));
  }

  // A file with no name where the system makes them so; otherwise one removed as soon as made.
  int Crea() const {
#ifdef O_TMPFILE
    const int fd = ::open(carpeta_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
#endif
    std::string plantilla = carpeta_ + "/vistrel-claves-XXXXXX";
    const int otro = ::mkostemp(plantilla.data(), O_CLOEXEC);
    if (otro < 0) NoSeEscribe();
    ::unlink(plantilla.c_str());
    return otro;
  }

  void Vacia(Parte& p) {
    const char* d = reinterpret_cast<const char*>(p.buffer.data());
    size_t total = p.n * sizeof(Registro), hechos = 0;
    while (hechos < total) {
      const ssize_t n = ::write(p.fd, d + hechos, total - hechos);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) NoSeEscribe();
      hechos += static_cast<size_t>(n);
    }
    p.escritos += p.n;
    p.n = 0;
  }

  unsigned bits_;
  std::string carpeta_;
  std::vector<Parte> partes_;
};

}  // namespace fan
