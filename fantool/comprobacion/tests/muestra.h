#pragma once
// FAN lines for the check's tests, and the report of the sample liquidation.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fantool/core/campos.h"
#include "fantool/tests/lineas_fan.h"
#include "shared/core/fichero.h"

namespace prueba {

// EDL element: code at 4-7, amount in cents at 11-17.
inline std::string Elemento(std::string_view codigo, std::string_view centimos) {
  return LineaFAN("EDL")
      .Con(fan::campo::kEdlCodigoElemento, codigo)
      .En(8, "001")
      .Con(fan::campo::kImporteElemento, centimos);
}

// Total line: code at 4-7, base at 11-21, cuota at 31-41 (eleven digits each, in cents).
inline std::string Total(std::string_view codigo, std::string_view base, std::string_view cuota,
                         std::string_view segmento = "EDT") {
  using namespace fan::campo;
  return LineaFAN(segmento)
      .Con(kEdtCodigoElemento, codigo)
      .Con(kBaseTotal, base)
      .Con(kClaseTipo, "T")
      .Con(kCuotaTotal, cuota);
}

// Worker data: contract type at 36-38, occupation letter at 45.
inline std::string Datos(std::string_view tipoContrato, std::string_view ocupacion = " ") {
  using namespace fan::campo;
  return LineaFAN("DAT")
      .Con(kMesDatos, "01")
      .Con(kTipoContrato, tipoContrato)
      .Con(kCodigoOcupacion, ocupacion)
      .En(69, " ");
}

// Company data with its activity code at 61-70.
inline std::string Empresa(std::string_view cnae) {
  return LineaFAN("RZS").En(4, "EMPRESA DE PRUEBA SL").Con(fan::campo::kCodigoCnae, cnae);
}

// One company, one worker (contract type 100, activity "01": rates 1.50 and 1.10) whose only
// element is BA00 = 1000.00, and the totals CA01 (1000.00, 283.00), TT10 (-, 283.00) and CA30
// (-, 26.00), the TT10 line first.
inline std::vector<std::string> LineasMuestra() {
  using namespace fan::campo;
  return {
      LineaFAN("EMP")
          .Con(kClaveEmpresa, "281234567890123")
          .Con(kAnioLiquidacion, "2011")
          .Con(kMesDesde, "01")
          .Con(kMesHasta, "01")
          .Con(kTipoLiquidacion, "L00"),
      Empresa("  01      "),
      LineaFAN("TRA").Con(kClaveTrabajador, "281234567890").Con(kIdentificadorTrabajador, "12345678Z     "),
      LineaFAN("AYN").En(4, "APELLIDO NOMBRE"),
      Datos("100"),
      Elemento("BA00", "0100000"),
      LineaFAN("TCT").Con(kNumeroTrabajadores, "000001"),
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
