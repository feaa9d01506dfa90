#pragma once
// The "Schema.ini" section that describes a cleaned file to the text driver (driver.h).
//
// The file lies in the cleaned file's folder and holds one section per described file, named
// after the file without its folder. The section written for a cleaned file:
//
//   Key            Value
//   Format         FixedLength
//   MaxScanRows    0
//   DateTimeFormat DD/MM/YY
//   CharacterSet   OEM
//   Col<k>         "<name>" Double Width <width>   (numeric column k)
//                  "<name>" Char Width <width>     (any other column k)
//
// k = 1..n; <name> is the title line's text over the column's positions, trimmed of blanks and
// control characters, or "Campo<k>" when that is empty.

#include <string>
#include <utility>
#include <vector>

#include "converter/consulta/tabla_texto.h"
#include "converter/core/listado_limpio.h"

namespace conv {

// "Schema.ini" in the folder of "fichero".
std::string RutaEsquema(const std::string& fichero);

// The name of column k (1..n): the one set by hand (r.NombresColumna), else the title line over
// its positions, trimmed, or "Campo<k>".
std::string NombreColumna(const ListadoLimpio& r, int k);

// The section's keys and values, in the order they are written.
std::vector<std::pair<std::string, std::string>> SeccionEsquema(const ListadoLimpio& r);

// The description of r.fichero that its section gives the driver (LeeDefinicion of what
// EscribeEsquema writes), made from "r" itself: CP850, the columns one after the other with their
// widths, numeric as r says, named as NombreColumna decoded to UTF-8 and trimmed of blanks.
DefinicionTabla DefinicionDeListado(const ListadoLimpio& r);

// Throws uf::ErrorSistema with a Spanish message when the name of "fichero" (without its folder)
// cannot be a section of "Schema.ini": a name holding "]", CR or LF, or starting with a blank or a
// tab (an ini file trims it), would describe another file or none.
void CompruebaNombreDescribible(const std::string& fichero);

// Erases the section of r.fichero in its folder's "Schema.ini" (created when missing) and writes
// it again, after every other section, which stays byte for byte. Atomic, and under an advisory
// lock on the folder (flock) so that loads in one folder at once keep each other's sections.
// Throws uf::ErrorSistema: CompruebaNombreDescribible's refusal, before "Schema.ini" is touched,
// or "Unable to write to <Schema.ini path>".
void EscribeEsquema(const ListadoLimpio& r);

}  // namespace conv
