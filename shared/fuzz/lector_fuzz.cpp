// The block line reader against the rules applied a byte at a time on the whole text: read from
// memory, from a file by path and through a shared descriptor, at a block size the input picks
// (from a byte to the default, so that breaks, CR LF pairs, NULs and long lines fall across
// blocks and across the windows the ends are marked in). Every way of marking ends must also
// give the same words on the input's bytes.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shared/core/lector_lineas_bloques.h"

namespace {

struct Linea {
  std::string texto;
  uint64_t inicio;
  bool operator==(const Linea&) const = default;
};

std::vector<Linea> Referencia(std::string_view bytes) {
  std::vector<Linea> lineas;
  size_t inicio = 0, i = 0;
  for (; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\0') break;
    if (c != '\r' && c != '\n') continue;
    lineas.push_back({std::string(bytes.substr(inicio, i - inicio)), inicio});
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    inicio = i + 1;
  }
  if (i > inicio) lineas.push_back({std::string(bytes.substr(inicio, i - inicio)), inicio});
  return lineas;
}

std::vector<Linea> Lee(uf::LectorLineasBloques lector) {
  std::vector<Linea> lineas;
  lector.Recorre([&](std::string_view l, uint64_t inicio) { lineas.push_back({std::string(l), inicio}); });
  return lineas;
}

void Comprueba(bool bien) {
  if (!bien) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tam) {
  if (tam == 0) return 0;
  // The first byte picks the block: 1 to 255 bytes, or the default one for 0.
  const size_t bloque = datos[0] ? datos[0] : uf::LectorLineasBloques::kBloque;
  const std::string_view texto(reinterpret_cast<const char*>(datos) + 1, tam - 1);
  const std::vector<Linea> esperado = Referencia(texto);

  Comprueba(Lee(uf::LectorLineasBloques::DeTexto(texto)) == esperado);

  const int fd = ::memfd_create("lector_fuzz", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (::write(fd, texto.data(), texto.size()) == static_cast<ssize_t>(texto.size())) {
    const std::string ruta = "/proc/self/fd/" + std::to_string(fd);
    Comprueba(Lee(uf::LectorLineasBloques(ruta, bloque)) == esperado);
    Comprueba(Lee(uf::LectorLineasBloques::DeDescriptor(fd, ruta, bloque)) == esperado);
  }
  ::close(fd);

  // The words of every way of marking, on exactly the input's bytes (nothing readable past them).
  const std::vector<char> solo(texto.begin(), texto.end());
  const size_t palabras = (solo.size() + 63) / 64;
  for (const bool sigueLF : {false, true}) {
    std::vector<uint64_t> bits(palabras + 1, 0), generica(palabras + 1, 0), ancha(palabras + 1, 0);
    for (size_t i = 0; i < solo.size(); ++i) {
      const bool lfDetras = i + 1 < solo.size() ? solo[i + 1] == '\n' : sigueLF;
      if (solo[i] == '\n' || solo[i] == '\0' || (solo[i] == '\r' && !lfDetras))
        bits[i / 64] |= uint64_t{1} << (i % 64);
    }
    uf::detalle::MarcaFines(uf::detalle::MarcaTrozosGenerica, solo.data(), solo.size(), sigueLF,
                            generica.data());
    Comprueba(generica == bits);
    for (const auto marca : {uf::detalle::MarcaTrozosAVX2(), uf::detalle::MarcaTrozosAVX512()}) {
      if (!marca) continue;
      std::fill(ancha.begin(), ancha.end(), 0);
      uf::detalle::MarcaFines(marca, solo.data(), solo.size(), sigueLF, ancha.data());
      Comprueba(ancha == generica);
    }
  }
  return 0;
}
