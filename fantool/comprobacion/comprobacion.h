#pragma once
// The liquidation check: recomputes a liquidation's concepts and totals from the workers' own
// elements and lays them out, in a 99-column report, under the totals the file presents. The
// two blocks are only placed one after the other; no difference is computed.
//
// Arithmetic is in euros as doubles: every product and quotient that is rounded to cents, and
// every sum of several amounts, is formed in long double and stored as a double.

#include <string>

#include "fantool/comprobacion/lineas_informe.h"
#include "fantool/comprobacion/recorrido.h"
#include "fantool/core/lineas.h"
#include "shared/core/formato.h"
#include "shared/core/lector_lineas_bloques.h"

namespace fan {

// One check object per window or tool; its TablaPresentada is emptied at the start of every check.
class Comprobacion {
 public:
  // With "depuracion" (the window's Debug box ticked), every contribution computed for a worker
  // is first shown through its dialogs.
  explicit Comprobacion(uf::Separadores sep, uf::Dialogos* depuracion = nullptr);

  // The whole report, every line ending in "\r\n", in Windows-1252 bytes. Throws uf::ErrorSistema
  // when a field that must be a whole number is not (no report then).
  std::string CompruebaLiquidacion(const ListaFAN& lista);
  // The same over lines handed one by one (a file read block by block).
  std::string CompruebaLiquidacion(const FuenteLineas& fuente);
  // The same over the lines "lector" has still to give, each handed straight to the scan: the
  // command line's way, with no call through a function object per line.
  std::string CompruebaLiquidacion(uf::LectorLineasBloques& lector);

  const TablaPresentada& Tabla() const { return tabla_; }

 private:
  const DepuracionCuota* Depuracion() const { return depuracion_.dialogos ? &depuracion_ : nullptr; }
  // The report from the totals of a finished scan and the presented lines in tabla_.
  std::string Informe(const TotalesRecorrido& t) const;

  uf::Separadores sep_;
  DepuracionCuota depuracion_;
  TablaPresentada tabla_;
};

// The report as the window's list holds it after a check: one item per line, without the breaks
// (an empty line stays an empty item; the final break adds none). Its Guarda() writes the report
// file: every line followed by CRLF, atomically.
ListaFAN LineasInforme(const std::string& informe);

}  // namespace fan
