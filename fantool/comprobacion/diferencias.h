#pragma once
// The check's totals side by side: for every total that a FAN file presents and the check also
// computes, the presented amount, the computed amount and the difference, in whole cents.
//
// Compared, in report order (the presented code and which of its amounts):
//   CA01 base, cuota   CA02 base, cuota   CA22 cuota   TT10   CA31 cuota   CA32 cuota   CA30 cuota
//   CA50 base, cuota   CA57 base, cuota   CA60 cuota   TT20   TT30   TT91
// A TT total is presented in the cuota field of its line and computed as one amount. CD03, CA51
// and CA52 are presented but not computed, so they are not compared.
//
// Companies: the check starts its sums again at every RZS line, so the lines are cut into one
// block per company there (the lines before the second RZS line make the first block). Each block
// compares the totals presented within it with the figures computed from its own workers; a block
// that presents none of the compared totals gives no block. For a file of one company the figures
// are exactly those of the check's report.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fantool/comprobacion/recorrido.h"

namespace fan {

struct FilaDiferencia {
  std::string_view codigo;    // element code of the total, "CA01"
  std::string_view importe;   // "base" or "cuota"
  std::string_view concepto;  // the presented total's label without its trailing dots
  int64_t presentado = 0;     // cents, as the file presents it
  int64_t calculado = 0;      // cents, as the check computes it
  // Presented minus computed: what the file states beyond what its workers add up to.
  int64_t Diferencia() const { return presentado - calculado; }
  bool Marcada() const { return Diferencia() != 0; }
};

struct BloqueDiferencias {
  size_t primeraLinea = 1;  // 1-based number of the block's first line (its RZS line, but the first)
  std::string empresa;      // ClaveEmpresa of the company's EMP line, blanks removed (bytes)
  std::vector<FilaDiferencia> filas;  // the marked rows first, each group in report order
  size_t Marcadas() const;
};

// One pass over the lines, with the check's own scan and computation. Throws uf::ErrorSistema as
// the check does when a field that must be a whole number is not.
std::vector<BloqueDiferencias> CalculaDiferencias(const FuenteLineas& fuente);

// Cents as "1234.56" ("-0.05"): "." for decimals, no grouping.
std::string CentimosCSV(int64_t centimos);

// The table as CSV in UTF-8, LF line ends, a header row, one row per compared amount:
// empresa,linea,codigo,importe,concepto,presentado,calculado,diferencia
std::string DiferenciasCSV(const std::vector<BloqueDiferencias>& bloques);

}  // namespace fan
