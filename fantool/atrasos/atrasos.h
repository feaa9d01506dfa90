#pragma once
// The arrears split as the window's button and the command-line tool start it: checks that the
// loaded liquidation qualifies (type L02 or L03 of the year 2008 or 2011, positions 62-64 and 54-57
// of the first EMP line), that its DAT lines after the first TRA line fall in both half-years, and
// writes the two result files beside the input.

#include <string>
#include <utility>

#include "fantool/core/fichero_fan.h"
#include "fantool/core/lineas.h"
#include "fantool/cotizacion/cuota.h"

namespace fan {

enum class EstadoAtrasos {
  kTipoIncorrecto,  // not an L02 or L03 liquidation; "texto" is the message
  kAnioIncorrecto,  // neither 2008 nor 2011; "texto" is the message
  kUnSemestre,      // data of one half-year only: nothing written, "texto" empty
  kSobrescribe,     // a result name is the input file: nothing written; "texto" is the message
  kDividido,        // both files written; "texto" is the closing text
};

struct ResultadoAtrasos {
  EstadoAtrasos estado = EstadoAtrasos::kUnSemestre;
  std::string texto;     // Windows-1252, shown with Aviso for the refusals
  std::string fichero1;  // January to June ("98"), the system's path bytes
  std::string fichero2;  // July to December ("99")
};

// The whole operation for the FAN file at "ruta" whose lines are "lista" (as loaded; the file is
// not read again). Throws uf::ErrorSistema when a field that must be a number is not, when a total
// does not fit its field, or "Cannot create file %s"; nothing is left half-written.
// "depuracion" as for CalculaCuota: the window passes it while its Debug box is ticked.
//
// Both results are written, each to a temporary file in its folder, and closed before either is
// renamed into place (the January to June file first). Both files are replaced or neither: when
// the second rename fails, the first file gets its previous content back (or is removed when
// there was none).
ResultadoAtrasos AtrasosPartidos(const ListaFAN& lista, const std::string& ruta,
                                 const DepuracionCuota* depuracion = nullptr);
// The same over the file at fichero.Ruta(), read as it goes: a pass for the half-years, then the
// split, which holds only the current worker's lines.
ResultadoAtrasos AtrasosPartidos(const FicheroFAN& fichero, const DepuracionCuota* depuracion = nullptr);

// Whether DAT lines after the first TRA line fall in both January-June and July-December (months
// at positions 7-8, which must convert; other months count for neither).
bool HayDosSemestres(const ListaFAN& lista);

// The result names: the 12th and 11th characters from the end of the path become "98" and "99".
// When those two characters are not both inside the file name, "98" and "99" go in front of it.
std::pair<std::string, std::string> NombresAtrasos(const std::string& ruta);

// The information shown after a split from the window: the closing text and the two file names,
// one per line, in Windows-1252.
std::string InformeAtrasos(const ResultadoAtrasos& resultado);

}  // namespace fan
