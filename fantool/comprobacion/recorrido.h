#pragma once
// The first half of a check: one pass over the FAN line list that collects the presented totals
// into TablaPresentada and sums the workers' elements.
//
// Fields read (1-based positions):
//
//   segment    positions  name             reading
//   RZS        61-70      CodigoCnae       text, blanks removed at both ends
//   DAT        36-38      TipoContrato     whole number; must convert
//   DAT        45         CodigoOcupacion  one byte, blanks removed
//   EDL        4-5        ClaseElemento    "BA" or "CD"; other classes are not summed
//   EDL        6-7        NumeroElemento   whole number; must convert (negative: not summed)
//   EDL        4-7        CodigoElemento   "BA00", "BA02", "BA20", "BA22" feed the contributions
//   EDL        11-15      ImporteElemento  whole euros, 0 when it does not convert
//   EDL        16-17      ImporteElemento  cents, 0 when it does not convert
//   EDL        11-17      ImporteElemento  cents, must convert (the four elements above only)
//   other ED   4-7        CodigoElemento   one of the presented totals, else ignored
//
// "Must convert" fields that do not hold a whole number stop the pass with uf::ErrorSistema
// "'<field>' is not a valid integer value". A blank is any byte up to and including the space.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "fantool/comprobacion/lineas_informe.h"
#include "fantool/core/lineas.h"
#include "fantool/cotizacion/cuota.h"
#include "shared/core/formato.h"

namespace fan {

// Running totals of one check, in euros. Each RZS line sets them back to zero.
struct TotalesRecorrido {
  std::array<double, 100> SumaBases{};        // EDL class "BA", by element number
  std::array<double, 100> SumaDeducciones{};  // EDL class "CD", by element number
  double CuotaIT = 0;                         // TarifaPrimas kind 1 over BA00, BA02, BA20, BA22
  double CuotaIMS = 0;                        // TarifaPrimas kind 2 over the same
  double CuotaOtras = 0;                      // CalculaCuota kind 8 over BA00 and BA02
  double CuotaOtrasEmpresa = 0;               // CalculaCuota kind 9 over BA20 and BA22
  double BaseFijos = 0;                       // BA00 and BA02 of any other contract type
  double BaseEventuales = 0;                  // BA00 and BA02 of types 401, 402, 408, 421, 450
  double BaseEventualesParcial = 0;           // BA00 and BA02 of types 501, 502, 508, 550
};

// A FAN line list handed over line by line: the source calls its argument once for each line, in
// list order. A file too large to hold whole can be streamed through it.
using FuenteLineas = std::function<void(const std::function<void(std::string_view)>&)>;

// The lines of "lista", as a source. "lista" must outlive the result.
FuenteLineas DeLista(const ListaFAN& lista);

// The scan fed one line at a time, for callers that look at the lines too (the differences
// table). "tabla" is emptied on construction and must outlive the object.
class Recorrido {
 public:
  Recorrido(TablaPresentada& tabla, uf::Separadores sep, const DepuracionCuota* depuracion = nullptr);
  ~Recorrido();
  Recorrido(const Recorrido&) = delete;
  Recorrido& operator=(const Recorrido&) = delete;

  void Linea(std::string_view linea);
  const TotalesRecorrido& Totales() const { return totales_; }

  struct Actual;  // the company and worker carried from line to line

 private:
  TablaPresentada& tabla_;
  uf::Separadores sep_;
  const DepuracionCuota* depuracion_;
  std::unique_ptr<Actual> actual_;
  TotalesRecorrido totales_;
};

// The presented total a line stands for: a line that begins "ED" but not "EDL" whose positions
// 4-7 are one of the known codes; nullptr for any other line.
const TotalPresentado* TotalDeLinea(std::string_view linea);

// Walks the lines once. "tabla" is emptied first and then receives the presented lines. With
// "depuracion", CalculaCuota shows each contribution it computes, in list order.
TotalesRecorrido RecorreLiquidacion(const FuenteLineas& fuente, TablaPresentada& tabla, uf::Separadores sep,
                                    const DepuracionCuota* depuracion = nullptr);

// Whole cents as euros: Redondea2(cents / 100), the quotient formed in extended precision.
double CentimosAEuros(int64_t centimos);

}  // namespace fan
