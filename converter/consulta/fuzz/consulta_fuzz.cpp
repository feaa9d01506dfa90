// libFuzzer target for the text driver: a "Schema.ini" section, a data file and a statement made
// of the input bytes ("section \0 file \0 statement"). No input may crash the driver or the
// writers, and for "SELECT * FROM" the CSV written straight from the lines, in memory or read
// from the file in pieces, must be the engine's.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "converter/consulta/consulta.h"
#include "converter/consulta/driver.h"
#include "converter/consulta/exportacion.h"
#include "converter/consulta/lectura_directa.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"
#include "shared/core/lector_lineas_bloques.h"

namespace {

const std::string& Carpeta() {
  static const std::string c = [] {
    char plantilla[] = "/tmp/conv-consulta-fuzz-XXXXXX";
    return std::string(::mkdtemp(plantilla)) + "/";
  }();
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tam) {
  const std::string entrada(reinterpret_cast<const char*>(datos), tam);
  const size_t a = entrada.find('\0');
  const size_t b = a == std::string::npos ? std::string::npos : entrada.find('\0', a + 1);
  const std::string seccion = entrada.substr(0, a);
  const std::string fichero = a == std::string::npos ? "" : entrada.substr(a + 1, b - a - 1);
  const std::string sql = b == std::string::npos ? "" : entrada.substr(b + 1);
  const std::string& d = Carpeta();
  uf::EscribeFichero(d + "Schema.ini", "[T.txt]\r\n" + seccion);
  uf::EscribeFichero(d + "T.txt", fichero);
  try {
    conv::Conexion con(conv::CadenaConexion(d));
    {
      conv::Consulta q(con, sql.empty() ? "SELECT * FROM T#txt" : sql);
      std::ostringstream csv;
      conv::EscribeCsv(q, csv);
    }
    if (!sql.empty()) return 0;
    // The rows as the driver cuts them, by the rules every file is cut by; the first skipped.
    std::vector<std::string_view> lineas;
    uf::LectorLineasBloques::DeTexto(fichero).Recorre([&](std::string_view l) { lineas.push_back(l); });
    if (!lineas.empty()) lineas.erase(lineas.begin());
    conv::LecturaDirecta tabla(conv::LeeDefinicion(d, "T.txt"), lineas);
    std::ostringstream directo, motor;
    conv::EscribeCsvDirecto(tabla, directo);
    conv::Consulta q(con, "SELECT * FROM T#txt");
    conv::EscribeCsv(q, motor);
    if (directo.str() != motor.str()) std::abort();
    // The same read from the file in pieces and batches of a few bytes, on two threads, so that
    // breaks, long lines and a NUL fall across every border; the bytes looked at 64 and 32 at a
    // time where the processor can, and 16 at a time.
    for (const size_t bloque : {size_t{1}, size_t{7}, size_t{4096}}) {
      conv::LecturaDirecta deFichero(conv::LeeDefinicion(d, "T.txt"), true, bloque);
      for (const unsigned ancho : {64u, 32u, 16u}) {
        std::ostringstream porTrozos;
        conv::EscribeCsvDirecto(deFichero, porTrozos, conv::RepartoCsv{2, 1 + tam % 40, ancho});
        if (porTrozos.str() != motor.str()) std::abort();
      }
    }
  } catch (const uf::ErrorSistema&) {
  }
  return 0;
}
