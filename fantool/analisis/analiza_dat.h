#pragma once
// Analyze DAT: counts companies, workers and DAT segments and finds DAT segments repeated for the
// same worker of the same company.
//
// The duplicate key of a DAT line (ClaveDAT), compared ignoring letter case (Windows-1252):
//
//   piece                        from
//   company key (15)             positions 4-18 of the latest EMP line
//   worker key (12)              positions 4-15 of the latest TRA line
//   positions 1-17 (17)          the DAT line
//   positions 22-69 (48)         the DAT line
//
// A short line gives a shorter piece; the pieces are joined as they are. Positions 18-21 and 70 on
// take no part.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fantool/core/fichero_fan.h"
#include "fantool/core/lineas.h"

namespace fan {

// What the counting pass finds: EMP, TRA and DAT lines, and DAT lines whose key was already in the
// set.
struct ResultadoDAT {
  uint64_t empresas = 0, trabajadores = 0, segmentos = 0, duplicados = 0;

  // Whether the report speaks of duplicates: only then is an output name asked for and the
  // records to sum searched. Without TRA lines the report is kSinTrabajadores whatever the DAT
  // lines hold.
  bool ConDuplicados() const { return trabajadores > 0 && duplicados > 0; }

  bool operator==(const ResultadoDAT&) const = default;
};

// The counting pass.
ResultadoDAT AnalizaDAT(const ListaFAN& lista);

// The report of the counts: "\r\nEl fichero contiene: ..." ending either with the duplicate count
// after "ERROR !!!" or with "El fichero FAN es correcto."; kSinTrabajadores without TRA lines.
std::string InformeDAT(const ResultadoDAT& resultado);

// The search for records to sum, run after a report with duplicates. For each duplicate DAT line L
// and each earlier accepted DAT line A of the current worker block (accepted since the latest AYN
// line) whose positions 1-17 and 22-69 equal L's exactly, calls "muestra" with
// "Estos son los registros a sumar:\r\n" + L + "\r\n" + the first 70 characters of A, in file order.
void BuscaRegistrosASumar(const ListaFAN& lista, const std::function<void(const std::string&)>& muestra);

// Analyze DAT followed, when it finds duplicates (ConDuplicados), by the search for records to
// sum, as the command-line tool runs them: "cuentas" gets the counts, and then "muestra" each text
// of BuscaRegistrosASumar in order. One pass over the list when the file allows it.
void AnalizaDATConRegistros(const ListaFAN& lista, const std::function<void(const ResultadoDAT&)>& cuentas,
                            const std::function<void(const std::string&)>& muestra);
// The same over the file, in one pass: only positions and hashes of the keys are kept, and a
// line is read again when two hashes meet or for a box's text.
void AnalizaDATConRegistros(const FicheroFAN& fichero,
                            const std::function<void(const ResultadoDAT&)>& cuentas,
                            const std::function<void(const std::string&)>& muestra);

}  // namespace fan
