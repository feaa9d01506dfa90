#pragma once
// Multiple periods: the distinct month patterns of the workers.
//
//   segment  positions  field     reading
//   DAT      7-8        MesDatos  whole number; 1-12 marks that month, other values are skipped

#include <string>

#include "fantool/core/fichero_fan.h"
#include "fantool/core/lineas.h"

namespace fan {

// Every distinct twelve-character pattern ("X" at each month a worker has a DAT line for, a blank
// elsewhere), sorted with the blank before "X", each followed by "\r\n"; empty without workers.
// DAT lines before the first TRA line are not read. A month that is not a whole number throws
// uf::ErrorSistema("'<month>' is not a valid integer value").
std::string AnalizaPeriodos(const ListaFAN& lista);
// The same in one pass over the file.
std::string AnalizaPeriodos(const FicheroFAN& fichero);

}  // namespace fan
