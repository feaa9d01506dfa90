#pragma once
// The two accessors of the first EMP line of a FAN line list or file.

#include <string>

#include "fantool/core/fichero_fan.h"
#include "fantool/core/lineas.h"

namespace fan {

// Positions 62-64 of the first "EMP" line ("L02", "L03"); empty without one.
std::string LeeTipoLiquidacion(const ListaFAN& lista);

// Positions 54-57 of the first "EMP" line ("2008", "2011"); empty without one.
std::string LeeAnioLiquidacion(const ListaFAN& lista);

// The same read from the file, stopping at its first EMP line.
std::string LeeTipoLiquidacion(const FicheroFAN& fichero);
std::string LeeAnioLiquidacion(const FicheroFAN& fichero);

}  // namespace fan
