// libFuzzer target over the arrears split: any bytes, read as a FAN file, go through the half-year
// scan and the split into memory. The only way out allowed besides a normal end is the system's
// error (a field that is not a number, a total that does not fit its field). The split into
// outputs of bytes (which hold lines in their buffer and rewrite lines in place), with a block
// smaller than a line, must write the same bytes as the split into lines, or fail the same way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fantool/atrasos/atrasos.h"
#include "fantool/atrasos/divide.h"
#include "shared/core/error.h"

namespace {

struct Cuenta : fan::SalidaFAN {
  size_t lineas = 0;
  std::string bytes;
  void Linea(std::string_view l) override {
    ++lineas;
    bytes.append(l).append("\r\n");
  }
};

struct EnBytes : fan::SalidaBytes {
  EnBytes() : fan::SalidaBytes(61) {}
  std::string bytes;
  void Escribe(std::string_view b) override { bytes += b; }
};

// The error's text, or nothing when the split ends normally.
template <class Salida>
std::string Divide(const fan::ListaFAN& lista, Salida& uno, Salida& dos) {
  try {
    fan::DivideAtrasos(lista, uno, dos);
    return {};
  } catch (const uf::ErrorSistema& e) {
    return std::string("error: ") + e.what();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  const fan::ListaFAN lista = fan::ListaFAN::DesdeBytes(std::string(reinterpret_cast<const char*>(datos), n));
  try {
    fan::HayDosSemestres(lista);
  } catch (const uf::ErrorSistema&) {
  }
  Cuenta uno, dos;
  const std::string error = Divide(lista, uno, dos);
  // Every output line is a copy of an input line: no output can be longer than its input.
  if (uno.lineas > lista.size() || dos.lineas > lista.size()) std::abort();
  EnBytes bytesUno, bytesDos;
  if (Divide(lista, bytesUno, bytesDos) != error) std::abort();
  if (error.empty()) {
    bytesUno.Vacia();
    bytesDos.Vacia();
    if (bytesUno.bytes != uno.bytes || bytesDos.bytes != dos.bytes) std::abort();
  }
  return 0;
}
