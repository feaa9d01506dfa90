#include "fantool/comprobacion/recorrido.h"

#include <cstdlib>

#include "fantool/comprobacion/relleno.h"
#include "fantool/core/campos.h"
#include "fantool/cotizacion/cuota.h"
#include "fantool/cotizacion/tarifa.h"
#include "shared/core/redondeo.h"

namespace fan {

namespace {

// a + b formed in extended precision and stored as a double.
void Suma(double& total, double importe) {
  total = static_cast<double>(static_cast<long double>(total) + importe);
}

// Carried from line to line: the company and the worker of the last RZS and DAT lines.
struct Actual {
  std::string codigoCnae;
  std::string codigoPrima;
  int tipoContrato = 0;
};

void LineaEDL(std::string_view linea, const Actual& actual, TotalesRecorrido& t,
              const DepuracionCuota* depuracion) {
  // The lenient reading, for the element sums and the bases by contract group.
  const long double euros = LeeEnteroOCero(Posiciones(linea, 11, 15));
  const long double centimos = LeeEnteroOCero(Posiciones(linea, 16, 17));
  const double importe = static_cast<double>(euros + centimos / 100.0L);

  const int numero = LeeEntero(Posiciones(linea, 6, 7));
  const std::string_view clase = Posiciones(linea, 4, 5);
  // Element numbers read from two characters can come out as -1..-9; the sums have no room for
  // them, so such a line adds to neither sum.
  if (numero >= 0) {
    if (clase == "BA")
      Suma(t.SumaBases[numero], importe);
    else if (clase == "CD")
      Suma(t.SumaDeducciones[numero], importe);
  }

  const std::string_view codigo = Posiciones(linea, 4, 7);
  const bool trabajador = codigo == "BA00" || codigo == "BA02";
  const bool empresa = codigo == "BA20" || codigo == "BA22";
  if (!trabajador && !empresa) return;

  const int64_t base = LeeEntero(Posiciones(linea, 11, 17));
  Suma(t.CuotaIT, CentimosAEuros(TarifaPrimas(actual.codigoPrima, 1, base)));
  Suma(t.CuotaIMS, CentimosAEuros(TarifaPrimas(actual.codigoPrima, 2, base)));
  if (trabajador) {
    Suma(t.CuotaOtras, CentimosAEuros(CalculaCuota(actual.tipoContrato, 8, base, depuracion)));
    // Type 421 has a rate of its own in CalculaCuota but counts as temporary for the bases.
    switch (GrupoDe(actual.tipoContrato)) {
      case GrupoContrato::kEventual:
      case GrupoContrato::k421:
        Suma(t.BaseEventuales, importe);
        break;
      case GrupoContrato::kEventualParcial:
        Suma(t.BaseEventualesParcial, importe);
        break;
      case GrupoContrato::kFijo:
        Suma(t.BaseFijos, importe);
        break;
    }
  } else {
    Suma(t.CuotaOtrasEmpresa, CentimosAEuros(CalculaCuota(actual.tipoContrato, 9, base, depuracion)));
  }
}

}  // namespace

double CentimosAEuros(int64_t centimos) {
  // Below 10^15 cents the 18-digit expansion of the quotient cuts back to exactly "centimos", so
  // Redondea2 returns the correctly rounded quotient: a plain division gives the same double.
  if (std::llabs(centimos) < 1000000000000000LL) return static_cast<double>(centimos) / 100.0;
  return uf::Redondea2(static_cast<double>(static_cast<long double>(centimos) / 100.0L));
}

TotalesRecorrido RecorreLiquidacion(const ListaFAN& lista, TablaPresentada& tabla, uf::Separadores sep,
                                    const DepuracionCuota* depuracion) {
  TotalesRecorrido t;
  Actual actual;
  tabla.Vacia();
  for (const std::string_view linea : lista) {
    const std::string_view segmento = Segmento(linea);
    if (segmento == "RZS") {
      actual.codigoCnae = RecortaBlancos(Posiciones(linea, 61, 70));
      t = TotalesRecorrido();
    } else if (segmento == "DAT") {
      const std::string_view ocupacion = RecortaBlancos(Posiciones(linea, 45, 45));
      actual.codigoPrima = ocupacion.empty() ? actual.codigoCnae : std::string(ocupacion);
      actual.tipoContrato = LeeEntero(Posiciones(linea, 36, 38));
    } else if (segmento == "EDL") {
      LineaEDL(linea, actual, t, depuracion);
    } else if (linea.substr(0, 2) == "ED") {
      if (const TotalPresentado* total = BuscaTotalPresentado(Posiciones(linea, 4, 7)))
        LineaPresentada(tabla, total->numeroLinea, total->casilla, total->etiqueta, linea, sep);
    }
  }
  return t;
}

}  // namespace fan
