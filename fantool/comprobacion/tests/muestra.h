#pragma once
// FAN lines for the check's tests: a line is its segment code with fields laid at their positions.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/core/fichero.h"

namespace prueba {

inline std::string LineaFAN(std::string_view segmento,
                            std::initializer_list<std::pair<size_t, std::string_view>> campos = {}) {
  std::string linea(segmento);
  for (const auto& [desde, texto] : campos) {
    if (linea.size() < desde - 1 + texto.size()) linea.resize(desde - 1 + texto.size(), ' ');
    linea.replace(desde - 1, texto.size(), texto);
  }
  return linea;
}

// EDL element: code at 4-7, amount in cents at 11-17.
inline std::string Elemento(std::string_view codigo, std::string_view centimos) {
  return LineaFAN("EDL", {{4, codigo}, {8, "001"}, {11, centimos}});
}

// Total line: code at 4-7, base at 11-21, cuota at 31-41 (eleven digits each, in cents).
inline std::string Total(std::string_view codigo, std::string_view base, std::string_view cuota,
                         std::string_view segmento = "EDT") {
  return LineaFAN(segmento, {{4, codigo}, {11, base}, {22, "T"}, {31, cuota}});
}

// Worker data: contract type at 36-38, occupation letter at 45.
inline std::string Datos(std::string_view tipoContrato, std::string_view ocupacion = " ") {
  return LineaFAN("DAT", {{7, "01"}, {36, tipoContrato}, {45, ocupacion}, {69, " "}});
}

// Company data with its activity code at 61-70.
inline std::string Empresa(std::string_view cnae) {
  return LineaFAN("RZS", {{4, "EMPRESA DE PRUEBA SL"}, {61, cnae}});
}

// One company, one worker (contract type 100, activity "01": rates 1.50 and 1.10) whose only
// element is BA00 = 1000.00, and the totals CA01 (1000.00, 283.00), TT10 (-, 283.00) and CA30
// (-, 26.00), the TT10 line first.
inline std::vector<std::string> LineasMuestra() {
  return {
      LineaFAN("EMP", {{4, "281234567890123"}, {54, "2011"}, {58, "01"}, {60, "01"}, {62, "L00"}}),
      Empresa("  01      "),
      LineaFAN("TRA", {{4, "281234567890"}, {20, "12345678Z     "}}),
      LineaFAN("AYN", {{4, "APELLIDO NOMBRE"}}),
      Datos("100"),
      Elemento("BA00", "0100000"),
      LineaFAN("TCT", {{9, "000001"}}),
      Total("TT10", "00000000000", "00000028300"),
      Total("CA01", "00000100000", "00000028300"),
      Total("CA30", "00000000000", "00000002600"),
  };
}

// The report of LineasMuestra() on a Spanish system, as stored beside this header (LF line ends),
// with every line ending in CRLF as the check writes it.
inline std::string InformeMuestra() {
  const auto ruta = std::filesystem::path(ONDRILO_DATOS_COMPROBACION) / "informe_muestra.txt";
  std::string texto;
  for (const char c : uf::LeeFichero(ruta.string())) {
    if (c == '\n') texto += '\r';
    texto += c;
  }
  return texto;
}

}  // namespace prueba
