// libFuzzer target for the text driver: a "Schema.ini" section, a data file and a statement made
// of the input bytes ("section \0 file \0 statement"). No input may crash the driver or the
// writers, and for "SELECT * FROM" the CSV written straight from the lines must be the engine's.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "converter/consulta/consulta.h"
#include "converter/consulta/driver.h"
#include "converter/consulta/lectura_directa.h"
#include "converter/consulta/exportacion.h"
#include "shared/core/error.h"
#include "shared/core/fichero.h"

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
    // The rows as the driver cuts them: lines at LF without a CR before it, the first skipped.
    std::vector<std::string_view> lineas;
    for (size_t i = 0; i < fichero.size();) {
      size_t fin = fichero.find('\n', i);
      const size_t siguiente = fin == std::string::npos ? fichero.size() : fin + 1;
      if (fin == std::string::npos) fin = fichero.size();
      if (fin > i && fichero[fin - 1] == '\r') --fin;
      lineas.push_back(std::string_view(fichero).substr(i, fin - i));
      i = siguiente;
    }
    if (!lineas.empty()) lineas.erase(lineas.begin());
    conv::LecturaDirecta tabla(conv::LeeDefinicion(d, "T.txt"), lineas);
    std::ostringstream directo, motor;
    conv::EscribeCsvDirecto(tabla, directo);
    conv::Consulta q(con, "SELECT * FROM T#txt");
    conv::EscribeCsv(q, motor);
    if (directo.str() != motor.str()) std::abort();
  } catch (const uf::ErrorSistema&) {
  }
  return 0;
}
