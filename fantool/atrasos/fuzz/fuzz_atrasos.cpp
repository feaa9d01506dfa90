// libFuzzer target over the arrears split: any bytes, read as a FAN file, go through the half-year
// scan and the split into memory. The only way out allowed besides a normal end is the system's
// error (a field that is not a number, a total that does not fit its field).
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
  void Linea(std::string_view) override { ++lineas; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  const fan::ListaFAN lista = fan::ListaFAN::DesdeBytes(std::string(reinterpret_cast<const char*>(datos), n));
  try {
    fan::HayDosSemestres(lista);
    Cuenta uno, dos;
    fan::DivideAtrasos(lista, uno, dos);
    // Every output line is a copy of an input line: no output can be longer than its input.
    if (uno.lineas > lista.size() || dos.lineas > lista.size()) std::abort();
  } catch (const uf::ErrorSistema&) {
  }
  return 0;
}
