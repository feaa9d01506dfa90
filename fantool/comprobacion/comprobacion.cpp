/*
 * Runs a liquidation check. Each CompruebaLiquidacion overload feeds every line of its source to a
 * scan that is given tabla_, and Informe then turns the finished scan's totals into the report
 * text. Informe prints whatever tabla_ holds when the scan ends, so it must come after the scan.
 * The report has three blocks: the presented lines, then the bases, concepts and totals recomputed
 * by calculo.cpp, then the other contributions regrouped by contract group.
 */
#include "fantool/comprobacion/comprobacion.h"

#include "fantool/comprobacion/calculo.h"
#include "fantool/cotizacion/cuota.h"
#include "shared/core/redondeo.h"

namespace fan {

namespace {

using Extendido = long double;

// The long double value is narrowed to a double before uf::Redondea2 rounds it to cents.
double R2(Extendido valor) { return uf::Redondea2(static_cast<double>(valor)); }

// Each of the three header lines gets its own CRLF, like every other report line.
void AnadeCabecera(std::string& out, std::string_view a, std::string_view b, std::string_view c) {
  for (std::string_view l : {a, b, c}) {
    out += l;
    out += "\r\n";
  }
}

}  // namespace

// depuracion_ pairs the dialogs with the separators. Depuracion() hands it to the scan only when
// dialogs were given.
Comprobacion::Comprobacion(uf::Separadores sep, uf::Dialogos* depuracion)
    : sep_(sep), depuracion_{depuracion, sep} {}

std::string Comprobacion::CompruebaLiquidacion(const ListaFAN& lista) {
  // A new Recorrido is built for each call, so no sums carry over from an earlier check made with
  // the same object.
  Recorrido recorrido(tabla_, sep_, Depuracion());
  for (const std::string_view linea : lista) recorrido.Linea(linea);
  return Informe(recorrido.Totales());
}

std::string Comprobacion::CompruebaLiquidacion(const FuenteLineas& fuente) {
  // RecorreLiquidacion runs the same scan over a source that pushes its lines itself and returns
  // the finished totals.
  return Informe(RecorreLiquidacion(fuente, tabla_, sep_, Depuracion()));
}

std::string Comprobacion::CompruebaLiquidacion(uf::LectorLineasBloques& lector) {
  Recorrido recorrido(tabla_, sep_, Depuracion());
  // Each line view is handed straight to the scan and is used only during that call.
  lector.Recorre([&recorrido](std::string_view linea) { recorrido.Linea(linea); });
  return Informe(recorrido.Totales());
}

std::string Comprobacion::Informe(const TotalesRecorrido& t) const {
  const Conceptos c = CalculaConceptos(t);
  const Totales tt = CalculaTotales(t, c);
  const auto& SB = t.SumaBases;
  // LineaCalculada returns an empty string when both amounts are zero, so all-zero rows drop out
  // of the report.
  const auto linea = [this](std::string_view etiqueta, double base, double cuota) {
    return LineaCalculada(etiqueta, base, cuota, sep_);
  };
  // Two-amount sums for the BA rows are formed in long double and stored as a double, as the
  // concepts are.
  const auto suma = [](double a, double b) { return static_cast<double>(Extendido(a) + b); };

  std::string out;
  AnadeCabecera(out, kCabeceraPresentado1, kCabeceraPresentado2, kCabeceraPresentado3);
  // Slots are numbered from 1. A slot whose amounts were both zero gives empty text and is
  // skipped, so the presented block has no blank lines inside it.
  for (int i = 1; i <= TablaPresentada::kHuecos; ++i) {
    if (tabla_[i].empty()) continue;
    out += tabla_[i];
    out += "\r\n";
  }
  // With the last slot's own CRLF, these two breaks leave two blank lines before the calculated
  // header.
  out += "\r\n\r\n";
  AnadeCabecera(out, kCabeceraCalculado1, kCabeceraCalculado2, kCabeceraCalculado3);

  // BA rows show only a base, with a zero cuota in the second column. A zero base makes the whole
  // row vanish.
  out += linea("BA01 Contingencias comunes (EDLBA00+EDLBA01)", suma(SB[0], SB[1]), 0);
  out += linea("BA02 AT y EP (EDLBA00+EDLBA02)", suma(SB[0], SB[2]), 0);
  out += linea("BA09 Importe horas complementariaS (EDLBA09)", SB[9], 0);
  out += linea("BA10 Horas extraordinarias de fuerza mayor (EDLBA10)", SB[10], 0);
  out += linea("BA11 Otras Horas extraordinarias (EDLBA11)", SB[11], 0);
  out += linea("BA21 Cotizaci\xF3n empr. cont. comunes (EDLBA20+EDLBA21)", suma(SB[20], SB[21]), 0);
  out += linea("BA22 Cotizaci\xF3n empr. ATyEP y Otras Cot", suma(SB[20], SB[22]), 0);
  out += linea("BA42 AT y EP sin cotizaci\xF3n de Otras Cotiz. (EDLBA42)", SB[42], 0);
  out += "\r\n";

  out += linea("CA01 Contingencias Comunes  .................................", c.CA01.base, c.CA01.cuota);
  out += linea("CA02 Cotizaci\xF3n empresarial contingencias comunes ...........", c.CA02.base, c.CA02.cuota);
  out += linea("CA22 Suma de compensaciones y reducciones ...................", c.CA22.base, c.CA22.cuota);
  out += linea("CA30 Total cuotas AT y EP ...................................", c.CA30.base, c.CA30.cuota);
  out += linea("CA31 Total cuotas ILT  ......................................", c.CA31.base, c.CA31.cuota);
  out += linea("CA32 Total cuotas IMS .......................................", c.CA32.base, c.CA32.cuota);
  out += linea("CA50 Otras cotizaciones (Desempleo, FOGASA y For Profesional)", c.CA50.base, c.CA50.cuota);
  out += linea("CA57 Otras cotizaciones (Desempleo, FOGASA y FP) Cuota Empres", c.CA57.base, c.CA57.cuota);
  out += linea("CA60 Suma de bonificaciones/Subvenciones y compensaciones ...", c.CA60.base, c.CA60.cuota);
  out += "\r\n";

  out += linea("TT10 Liquido contingencias Generales ........................", tt.TT10, 0);
  out += linea("TT20 Liquido accidentes de trabajo y enfermedad profesional .", tt.TT20, 0);
  out += linea("TT30 Liquido otras cotizaciones .............................", tt.TT30, 0);
  out += linea("TT91/92 A ingresar ..........................................", tt.TT91, 0);
  out += "\r\n";

  // The other contributions again, by contract group at the group's flat rate; type 421 counts as
  // temporary here, so these can differ from CA50, which sums the worker-by-worker amounts.
  struct GrupoOtras {
    const char* nombre;
    double tipo;
    double base;
  };
  // Each group's rate is the sum of three rates. For example, if they added up to 7.05, a base of
  // 2000.00 would give a cuota of R2(14100 / 100) = 141.00.
  const GrupoOtras grupos[] = {
      {"FIJOS", static_cast<double>(Extendido(TipoDesempleoFijos) + TipoFormacionProfesional + TipoFogasa),
       t.BaseFijos},
      {"EVENTUALES",
       static_cast<double>(Extendido(TipoDesempleoEventuales) + TipoFormacionProfesional + TipoFogasa),
       t.BaseEventuales},
      {"EVENTUALES TIEMPO PARCIAL",
       static_cast<double>(Extendido(TipoDesempleoEventualesParcial) + TipoFormacionProfesional + TipoFogasa),
       t.BaseEventualesParcial},
  };
  Extendido sumaBases = 0, sumaCuotas = 0;
  for (const auto& g : grupos) {
    // Each group's cuota is rounded on its own. The SUMAS row adds these rounded cuotas, which can
    // differ by cents from rounding a single product.
    const double cuota = R2(Extendido(g.tipo) * g.base / 100);
    out += linea(
        std::string("CA50 Otras cotizaciones ") + g.nombre + " [" + uf::FormateaImporte(g.tipo, sep_) + "]",
        g.base, cuota);
    sumaBases += g.base;
    sumaCuotas += cuota;
  }
  // The two sums are kept in long double across the groups and narrowed only here.
  out += linea("CA50 Otras cotizaciones SUMAS (hay excepciones!!)", static_cast<double>(sumaBases),
               static_cast<double>(sumaCuotas));
  return out;
}

// The report's CRLF breaks are cut the way a FAN file's breaks are.
ListaFAN LineasInforme(const std::string& informe) { return ListaFAN::DesdeBytes(informe); }

}  // namespace fan
